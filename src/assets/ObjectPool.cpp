/*
 * Serves instances of named prefabs out of lists of recycled ones, and instantiates only when a
 * list has no live object left. Each Get overload ends in the six-argument one, which asks
 * TakePooled first and LoadTemplate second. Recycle closes the loop: it files an object under its
 * current name, and Get sets that name so that the next request looks in the same list. Init has
 * to come before calls that use the pool's root as parent. Sprites and materials take a separate
 * path through two static maps, which hold results, failed ones included.
 */
#include "assets/ObjectPool.h"

#include <algorithm>
#include <memory>

#include "assets/LocalAssetMgr.h"
#include "core/StaticState.h"
#include "core/Timer.h"
#include "core/TimerUpdate.h"
#include "core/UtilityText.h"
#include "engine/log/Log.h"
#include "engine/object/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"

namespace island {
namespace {

// The process-wide caches; dropped only by the test harness between games.
std::unordered_map<std::string, engine::SpritePtr>* sprites = nullptr;
std::unordered_map<std::string, engine::MaterialPtr>* materials = nullptr;

}  // namespace

// Built on first use. The registered callback deletes the map and nulls the pointer, so a later
// call builds a fresh one and registers again; a reference kept across that reset would dangle.
std::unordered_map<std::string, engine::SpritePtr>& ObjectPool::sptDic() {
    if (!sprites) {
        sprites = new std::unordered_map<std::string, engine::SpritePtr>();
        StaticState::Register([] {
            delete sprites;
            sprites = nullptr;
        });
    }
    return *sprites;
}

std::unordered_map<std::string, engine::MaterialPtr>& ObjectPool::materialDic() {
    if (!materials) {
        materials = new std::unordered_map<std::string, engine::MaterialPtr>();
        StaticState::Register([] {
            delete materials;
            materials = nullptr;
        });
    }
    return *materials;
}

void ObjectPool::Init() {
    if (poolTrans)
        return;
    poolTrans = &engine::GameObject::Create("Pool")->transform();
}

engine::GameObject* ObjectPool::Get(std::string_view path, std::string_view prefabName,
                                    engine::Transform* parentTrans, bool useOriginTran) {
    return Get(path, prefabName, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f), parentTrans,
               useOriginTran);
}

engine::GameObject* ObjectPool::Get(std::string_view path, std::string_view prefabName,
                                    bool useOriginTran) {
    return Get(path, prefabName, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f), GetTrans(),
               useOriginTran);
}

engine::GameObject* ObjectPool::Get(std::string_view path, std::string_view prefabName,
                                    const glm::vec3& position, const glm::quat& rotation) {
    return Get(path, prefabName, position, rotation, GetTrans(), false);
}

engine::GameObject* ObjectPool::Get(std::string_view path, std::string_view prefabName,
                                    const glm::vec3& position, const glm::quat& rotation,
                                    engine::Transform* parentTrans, bool useOriginTran) {
    // 1. Instances are filed under the template name + "(Clone)", built in a
    // kept buffer: most names are too long to fit in a string of their own.
    std::string& key = keyScratch;
    key.assign(prefabName);
    key.append("(Clone)");
    engine::GameObject* o = TakePooled(key);
    if (o) {
        // 2. The oldest recycled instance, moved under the parent.
        o->transform().SetParent(parentTrans, true);
        // Names the object again, so that one renamed while it waited in the list still goes back
        // to this list on its next Recycle.
        o->SetName(key);
        if (!useOriginTran) {
            o->transform().SetPosition(position);
            o->transform().SetRotation(rotation);
        }
    } else {
        // 3. A new instance of the template, loaded on first use.
        engine::GameObject* prefab = LoadTemplate(path, prefabName);
        if (!prefab)
            return nullptr;
        o = useOriginTran ? engine::Instantiate(*prefab, parentTrans)
                          : engine::Instantiate(*prefab, position, rotation, parentTrans);
        if (!o)
            return nullptr;
        ++instancesMade;
        // Stored only now, after the instantiation worked, and under the bare name. LoadTemplate
        // has already removed a dead entry, so try_emplace either fills the gap or leaves a live
        // template alone.
        goDic.try_emplace(std::string(prefabName), prefab);
        // Room for it in its list now (one more than the instances made
        // before it), so recycling it later never grows the list.
        ObjectList& list = poolDic[key];
        // Counts by capacity, not size: with three instances out the list is empty, and reserving
        // size + 1 would ask for room for one only.
        list.reserve(list.capacity() + 1);
        o->SetName(key);
    }
    // 4.
    o->SetActive(true);
    return o;
}

// Dead references are dropped on the way: from [destroyed, A, B] it gives A and leaves [B]. An
// emptied list stays in the map and keeps its capacity for later Recycle calls.
engine::GameObject* ObjectPool::TakePooled(const std::string& key) {
    auto it = poolDic.find(key);
    if (it == poolDic.end())
        return nullptr;
    ObjectList& list = it->second;
    while (!list.empty()) {
        engine::GameObject* o = list.front().Get();
        // Erased before the test, so the object handed out is off the list and cannot be given to
        // a second caller.
        list.erase(list.begin());
        if (o && !o->IsBeingDestroyed())
            return o;
    }
    return nullptr;
}

engine::GameObject* ObjectPool::LoadTemplate(std::string_view path, std::string_view prefabName) {
    if (auto it = goDic.find(std::string(prefabName)); it != goDic.end()) {
        if (engine::GameObject* t = it->second.Get())
            return t;
        goDic.erase(it);
    }
    const std::string resource =
        path.empty() ? std::string(prefabName) : std::string(path) + "/" + std::string(prefabName);
    return LocalAssetMgr::Instance().Load_Prefab(resource);
}

engine::GameObject* ObjectPool::Recycle(engine::GameObject* o, bool isResetParent) {
    if (!o)
        return o;
    ObjectList& list = poolDic[o->Name()];
    const engine::Ref<engine::GameObject> ref(o);
    // A second Recycle of a waiting object must not add it twice, or two later Gets would share
    // one instance.
    if (std::find(list.begin(), list.end(), ref) == list.end())
        list.push_back(ref);
    if (isResetParent)
        o->transform().SetParent(GetTrans(), true);
    o->SetActive(false);
    return o;
}

engine::GameObject* ObjectPool::RecycleAfter(engine::GameObject* o, float delay) {
    if (delay <= 0.f)
        return Recycle(o, true);
    if (!o)
        return o;
    // The object may be gone by the time the timer ends: then nothing happens.
    const engine::Ref<engine::GameObject> ref(o);
    TimerUpdate::Instance()->AddTimer(Timer::Make(
        delay, Timer::Handler([ref] { ObjectPool::Instance().Recycle(ref.Get(), true); })));
    return o;
}

// The root, the sprite and material caches and instancesMade stay. An object still in use can be
// recycled afterwards: it starts a new list and is reused from there.
void ObjectPool::Clear() {
    poolDic.clear();
    goDic.clear();
}

engine::SpritePtr ObjectPool::GetSprite(std::string_view path, std::string_view spriteName) {
    static std::string key;  // kept: a cached sprite is found without the heap
    key.assign(path);
    key.append(spriteName);
    auto& cache = sptDic();
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    engine::SpritePtr sprite = LocalAssetMgr::Instance().Load_UISprite(path, spriteName);
    cache.emplace(key, sprite);
    return sprite;
}

engine::MaterialPtr ObjectPool::GetMaterial(std::string_view materialName) {
    // The same string is cache key and resource path: "Water" gives "Material/Water".
    const std::string key = Utility::Text::Format("Material/{0}", materialName);
    auto& cache = materialDic();
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    engine::MaterialPtr material = engine::Engine::Current().GetResources().LoadMaterial(key);
    if (!material)
        engine::Log::Error("Failed Load_Material from " + key);
    cache.emplace(key, material);
    return material;
}

}  // namespace island
