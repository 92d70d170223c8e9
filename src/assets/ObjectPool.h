#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/Singleton.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/Material.h"
#include "engine/resources/Sprite.h"

namespace island {

// Scene objects by template name, reused rather than made and destroyed:
// Get hands out an instance recycled earlier (first recycled, first reused)
// before it instantiates a new one, and Recycle files an object back under
// its name. Sprites and materials are cached here for the whole run.
//
// Rules:
// - Templates and pool lists are keyed by the bare template name; the folder
//   of a request only matters for the first load of that name.
// - An instance is named <template>(Clone) and filed under its current name,
//   so pooled objects must not be renamed.
// - An object is held at most once in its list.
// - A template that fails to load is not remembered (the next request tries
//   again); a sprite or material that fails is cached as null for the run.
// - An instance destroyed while it waits in a list is skipped by Get.
class ObjectPool : public Singleton<ObjectPool> {
  public:
    // Short lists: taking the front shifts a few references and never
    // touches the heap, unlike a deque's block turnover.
    using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

    // Template name -> loaded template. Filled on first request, never refreshed.
    std::unordered_map<std::string, engine::Ref<engine::GameObject>> goDic;
    // Instance name -> inactive instances ready for reuse, oldest first.
    std::unordered_map<std::string, ObjectList> poolDic;
    std::string keyScratch;  // Get's key, kept so a warm pool builds it without the heap
    // New instances ever made: the pool grows when more of a kind are out at
    // once than ever before; a warm pool's frames leave this unchanged.
    std::uint64_t instancesMade = 0;
    // The node of the pool's root object "Pool"; set by Init.
    engine::Ref<engine::Transform> poolTrans;

    // Sprites by atlas path + sprite name; materials by resource path. Both
    // live for the whole process and outlive Clear.
    static std::unordered_map<std::string, engine::SpritePtr>& sptDic();
    static std::unordered_map<std::string, engine::MaterialPtr>& materialDic();

    // Makes the pool's root object; a second call keeps the first root.
    void Init();

    // The full form: an instance at a world pose under `parentTrans`. With
    // `useOriginTran` a reused instance keeps the world pose it was recycled
    // with, and a new one the template's local pose under the parent. Null
    // when the template cannot be loaded.
    engine::GameObject* Get(std::string_view path, std::string_view prefabName,
                            const glm::vec3& position, const glm::quat& rotation,
                            engine::Transform* parentTrans, bool useOriginTran);
    // At the origin under `parentTrans`.
    engine::GameObject* Get(std::string_view path, std::string_view prefabName,
                            engine::Transform* parentTrans, bool useOriginTran);
    // At the origin under the pool's root.
    engine::GameObject* Get(std::string_view path, std::string_view prefabName,
                            bool useOriginTran = false);
    // At a world pose under the pool's root.
    engine::GameObject* Get(std::string_view path, std::string_view prefabName,
                            const glm::vec3& position, const glm::quat& rotation);

    engine::Transform* GetTrans() const { return poolTrans.Get(); }

    // Files the object under its name and deactivates it; with
    // `isResetParent` it moves under the pool's root (world pose kept).
    // Null is returned as is.
    engine::GameObject* Recycle(engine::GameObject* o, bool isResetParent = true);
    // After `delay` seconds of game time (a one-shot Timer), or at once when
    // `delay` <= 0; the object stays active until then.
    template <class T>
    requires(std::is_arithmetic_v<T> &&
             !std::same_as<T, bool>) engine::GameObject* Recycle(engine::GameObject* o, T delay) {
        return RecycleAfter(o, static_cast<float>(delay));
    }

    // Forgets every list and template; nothing is destroyed, and instances
    // waiting under the root are no longer reused.
    void Clear();

    static engine::SpritePtr GetSprite(std::string_view path, std::string_view spriteName);
    static engine::MaterialPtr GetMaterial(std::string_view materialName);

  private:
    friend class Singleton<ObjectPool>;
    ObjectPool() = default;

    engine::GameObject* RecycleAfter(engine::GameObject* o, float delay);
    engine::GameObject* TakePooled(const std::string& key);
    engine::GameObject* LoadTemplate(std::string_view path, std::string_view prefabName);
};

}  // namespace island
