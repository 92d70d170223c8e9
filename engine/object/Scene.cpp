/*
 * Carries a scene's objects from creation to freeing and calls component hooks as their state
 * changes. Refresh walks a subtree, wakes, enables or disables its components, and queues first
 * starts for RunPendingStarts. A started, enabled, ticking component then sits in the sorted
 * update list that RunUpdates walks, and SyncUpdating keeps that list in step with the flags.
 * Destroy only marks and queues; RunDestroys later calls the closing hooks and frees the memory.
 * Flags change before the matching hook runs, because a hook may call back into the scene.
 */
#include "engine/object/Scene.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

std::string TypeName(const Component& c) {
    int status = 0;
    char* d = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    // Falls back to the mangled name when demangling fails. The demangled buffer comes from
    // malloc, hence the free below, which accepts null.
    std::string name = status == 0 && d ? d : typeid(c).name();
    std::free(d);
    return name;
}

// A component's failure is logged with its type and the hook, and the frame
// goes on: one broken behaviour must not stop the game.
template <class F>
void Call(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::ErrorF("{}.{} failed on \"{}\": {}", TypeName(c), hook, c.gameObject().Name(),
                    e.what());
    } catch (...) {
        Log::ErrorF("{}.{} failed on \"{}\"", TypeName(c), hook, c.gameObject().Name());
    }
}

// Parents come before their children in the list, so hooks run from the top of a tree downwards.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* c : root.transform().Children())
        CollectSubtree(c->gameObject(), out);
}

}  // namespace

Scene::Scene() = default;

Scene::~Scene() {
    // Teardown: every live object gets its OnDisable and OnDestroy, then goes.
    std::vector<GameObject*> trees;
    // Copied out first, because FreeObjects erases from the root list.
    for (Transform* r : roots)
        trees.push_back(&r->gameObject());
    for (GameObject* o : trees)
        MarkDestroying(*o);
    FreeObjects(trees);
    objects.clear();
    assetRoots.clear();
    assets.clear();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    // The constructor is private and open to Scene as a friend; make_unique could not reach it.
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), false));
    GameObject* raw = object.get();
    raw->AttachTransform(std::make_unique<Transform>());
    objects.push_back(std::move(object));
    roots.push_back(&raw->transform());
    if (parent)
        raw->transform().SetParent(parent, false);
    return raw;
}

GameObject* Scene::CreateAssetObject(std::string name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), true));
    GameObject* raw = object.get();
    raw->AttachTransform(std::make_unique<Transform>());
    assets.push_back(std::move(object));
    assetRoots.push_back(&raw->transform());
    if (parent)
        raw->transform().SetParent(parent, false);
    return raw;
}

void Scene::Suspend(GameObject& root) {
    root.suspended = true;
}

void Scene::Resume(GameObject& root) {
    // Suspension is a flag, not a count: one Resume ends it however many times Suspend was called.
    if (!root.suspended)
        return;
    root.suspended = false;
    Refresh(root);
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (path.front() == '/')
            path.remove_prefix(1);
        // "A/B/C" looks for a root "A" and then "B/C" below it; "/A" has no slash left and means
        // the root itself. Roots sharing a name are tried in turn until one yields an active
        // object.
        const auto slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        for (Transform* r : roots) {
            GameObject& o = r->gameObject();
            if (o.Name() != rootName || o.destroying)
                continue;
            Transform* t = slash == std::string_view::npos ? r : r->Find(path.substr(slash + 1));
            if (t && t->gameObject().ActiveInHierarchy())
                return &t->gameObject();
        }
        return nullptr;
    }
    for (const auto& o : objects) {
        if (!o->destroying && o->Name() == nameOrPath && o->ActiveInHierarchy())
            return o.get();
    }
    return nullptr;
}

void Scene::Register(Component* c, bool ticks) {
    if (!ticks)
        return;
    ticking.push_back(c);
    c->tickOrder = ++tickSerial;
    // Room for every ticking component, so that a component enabled in play
    // never grows the update list.
    updating.reserve(ticking.capacity());
}

void Scene::Unregister(Component* c) {
    if (c->ticks) {
        auto it = std::find(ticking.begin(), ticking.end(), c);
        if (it != ticking.end()) {
            *it = nullptr;
            tickingHoles = true;
        }
        // Cleared before the sync, which then sees a component that no longer ticks and drops it
        // from the update list.
        c->ticks = false;
        SyncUpdating(*c);
    }
    if (c->startQueued) {
        // The component may wait in the queue or in the batch RunPendingStarts is walking. Entries
        // are nulled rather than erased so that the walk's index stays right.
        std::replace(pendingStart.begin(), pendingStart.end(), c, static_cast<Component*>(nullptr));
        std::replace(startScratch.begin(), startScratch.end(), c, static_cast<Component*>(nullptr));
        c->startQueued = false;
    }
    if (Engine* e = Engine::TryCurrent())
        e->Routines().StopAll(c);
}

void Scene::Wake(Component& c) {
    // Set before the hook, so a Refresh started from inside Awake does not wake the component a
    // second time.
    c.awoken = true;
    Call(c, "Awake", [&] { c.Awake(); });
}

void Scene::Disable(Component& c) {
    // Cleared first, so the component is already out of the update list when OnDisable runs, and a
    // nested call does not notify it twice.
    c.enabledNotified = false;
    SyncUpdating(c);
    Call(c, "OnDisable", [&] { c.OnDisable(); });
}

void Scene::SyncUpdating(Component& c) {
    const bool wanted = c.ticks && c.enabledNotified && c.started && !c.destroying;
    if (wanted == c.updating)
        return;
    c.updating = wanted;
    // Orders are unique and the list is sorted, so this finds either the insertion point or the
    // component itself. With orders 2, 5, 9 in the list, 7 goes in before 9, and removing 5 lands
    // on 5.
    const auto at = std::lower_bound(
        updating.begin(), updating.end(), c.tickOrder,
        [](const Component* other, std::uint64_t order) { return other->tickOrder < order; });
    if (wanted)
        updating.insert(at, &c);
    else
        updating.erase(at);
    updatingChanged = true;
}

void Scene::Refresh(GameObject& root) {
    // A nested Refresh, started by a hook, takes the next list: the outer one walks list 0, the
    // inner one list 1. Adding to the end of a deque leaves references to its elements valid, so
    // the outer `subtree` survives.
    if (refreshDepth == refreshLists.size())
        refreshLists.emplace_back();
    std::vector<GameObject*>& subtree = refreshLists[refreshDepth];
    subtree.clear();
    CollectSubtree(root, subtree);
    ++refreshDepth;
    struct Leave {
        std::size_t& depth;
        ~Leave() { --depth; }
    } leave{refreshDepth};
    for (GameObject* o : subtree) {
        if (o->asset)
            continue;
        const bool active = o->ActiveInHierarchy();
        // Index loop: a hook may add components to its own object.
        for (std::size_t i = 0; i < o->components.size(); ++i) {
            // Refers to the component, not to the vector's entry, so it stays valid when a hook
            // makes the vector grow.
            Component& c = *o->components[i];
            if (c.destroying)
                continue;
            if (active) {
                if (!c.awoken)
                    Wake(c);
                // The active state is asked again because Awake, or an earlier component's hook,
                // may have deactivated the object or destroyed this component.
                if (c.enabled && !c.enabledNotified && o->ActiveInHierarchy() && !c.destroying) {
                    c.enabledNotified = true;
                    SyncUpdating(c);
                    Call(c, "OnEnable", [&] { c.OnEnable(); });
                    // Start runs once in a component's life. One that is switched off and on again
                    // before the start pass is still queued and gets no second entry.
                    if (!c.started && !c.startQueued) {
                        c.startQueued = true;
                        pendingStart.push_back(&c);
                    }
                }
                // Handles a component switched off while its object stays active. Unlike the
                // inactive branch below, this one does not stop its routines.
                if (!c.enabled && c.enabledNotified)
                    Disable(c);
            } else {
                if (c.enabledNotified)
                    Disable(c);
                if (Engine* e = Engine::TryCurrent())
                    e->Routines().StopAll(&c);
            }
        }
    }
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->destroying)
        return;
    if (object->asset) {
        Log::WarningF("Destroy of template \"{}\" ignored", object->Name());
        return;
    }
    // The whole subtree is marked at once, so Find skips it and its updates cease, but only the
    // top object is queued.
    MarkDestroying(*object);
    destroyObjects.push_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroying)
        return;
    if (auto* t = dynamic_cast<Transform*>(component)) {
        Log::WarningF("a transform cannot be destroyed alone (\"{}\")", t->gameObject().Name());
        return;
    }
    // The component stays in its object's list until the destroy pass; lookups skip it by this
    // flag.
    component->destroying = true;
    SyncUpdating(*component);
    destroyComponents.push_back(component);
}

void Scene::MarkDestroying(GameObject& object) {
    object.destroying = true;
    for (auto& c : object.components) {
        c->destroying = true;
        SyncUpdating(*c);
    }
    for (Transform* child : object.transform().Children())
        MarkDestroying(child->gameObject());
}

void Scene::DontDestroyOnLoad(GameObject* object) {
    if (!object)
        return;
    // The mark goes on the root because ClearNonPersistent looks only at roots, so keeping a child
    // keeps its whole tree.
    GameObject& root = object->transform().Root()->gameObject();
    root.persistent = true;
}

void Scene::ClearNonPersistent() {
    std::vector<GameObject*> doomed;
    for (Transform* r : roots) {
        if (!r->gameObject().persistent)
            doomed.push_back(&r->gameObject());
    }
    for (GameObject* o : doomed)
        MarkDestroying(*o);
    FreeObjects(doomed);
}

void Scene::FreeObject(GameObject* object) {
    FreeObjects({object});
}

void Scene::FreeObjects(const std::vector<GameObject*>& trees) {
    std::vector<GameObject*> subtree;
    for (GameObject* tree : trees)
        CollectSubtree(*tree, subtree);
    // The closing hooks run for the whole batch before any object in it is freed, so a hook can
    // still reach the others. A component that never woke gets no OnDestroy.
    for (GameObject* o : subtree) {
        for (auto& c : o->components) {
            if (c->enabledNotified)
                Disable(*c);
            if (c->awoken)
                Call(*c, "OnDestroy", [&] { c->OnDestroy(); });
            Unregister(c.get());
        }
    }
    for (GameObject* tree : trees) {
        Transform& t = tree->transform();
        if (t.parent) {
            t.Detach();
            t.parent = nullptr;
        } else {
            tree->freeing = true;
        }
    }
    // Must come before the objects are erased: the root list holds raw pointers into them, and
    // this test reads through those pointers.
    std::erase_if(roots, [](Transform* r) { return r->gameObject().freeing; });
    for (GameObject* o : subtree) {
        // Objects are freed in list order, not tree order, so links to children are dropped first.
        o->transform().children.clear();
        o->freeing = true;
    }
    std::erase_if(objects, [](const std::unique_ptr<GameObject>& o) { return o->freeing; });
}

void Scene::RunPendingStarts() {
    if (pendingStart.empty())
        return;
    // A component enabled by a Start hook lands in the emptied queue and waits for the next call.
    // The batch is a member so that Unregister can null entries in it.
    std::swap(pendingStart, startScratch);
    for (std::size_t i = 0; i < startScratch.size(); ++i) {
        Component* c = startScratch[i];
        if (!c)
            continue;
        c->startQueued = false;
        if (c->started)
            continue;
        if (!c->IsActiveAndEnabled())
            continue;  // queued again by its next OnEnable
        // Set before the hook, so a Start that throws is logged, is not retried, and the component
        // still gets its updates.
        c->started = true;
        SyncUpdating(*c);
        Call(*c, "Start", [&] { c->Start(); });
    }
    startScratch.clear();
}

void Scene::RunUpdates() {
    inUpdatePass = true;
    // The list holds exactly the components whose flags say they update:
    // the scene calls OnEnable the moment a component becomes active and
    // enabled and OnDisable the moment it stops, and a component being
    // destroyed leaves at once. Updates may change it: the pass goes on
    // after the one it just called, in tick order, so a component enabled
    // further on is called in this pass and one disabled is not, and those
    // registered during the pass wait for the next.
    const std::uint64_t last = tickSerial;
    std::size_t i = 0;
    while (i < updating.size()) {
        Component* c = updating[i];
        // Copied before the call, since the component may have left the list by the time its place
        // is looked up.
        const std::uint64_t order = c->tickOrder;
        if (order > last)
            break;
        updatingChanged = false;
        Call(*c, "Update", [&] { c->Update(); });
        if (!updatingChanged) {
            ++i;
            continue;
        }
        // Finds the first order after the one just called. If the list is 3, 7, 9 and the update
        // of 7 removes both 3 and 7, the result is index 0, where 9 now sits; a plain increment
        // would skip it.
        i = static_cast<std::size_t>(std::upper_bound(updating.begin(), updating.end(), order,
                                                      [](std::uint64_t o, const Component* other) {
                                                          return o < other->tickOrder;
                                                      }) -
                                     updating.begin());
    }
    inUpdatePass = false;
    if (tickingHoles) {
        std::erase(ticking, nullptr);
        tickingHoles = false;
    }
}

void Scene::RunDestroys() {
    // Hooks may destroy more, so the lists are swapped out before each round and the rounds go on
    // until nothing new is queued.
    while (!destroyComponents.empty() || !destroyObjects.empty()) {
        if (!destroyComponents.empty()) {
            std::vector<Component*> list;
            list.swap(destroyComponents);
            for (Component* c : list) {
                GameObject* o = c->owner;
                if (o->destroying)
                    continue;  // goes with its object
                if (c->enabledNotified)
                    Disable(*c);
                if (c->awoken)
                    Call(*c, "OnDestroy", [&] { c->OnDestroy(); });
                Unregister(c);
                // This frees the component, so Unregister has to clear the tick, update and start
                // lists of it first.
                std::erase_if(o->components,
                              [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
            }
        }
        if (!destroyObjects.empty()) {
            std::vector<GameObject*> list;
            list.swap(destroyObjects);
            for (GameObject* o : list) {
                // A child whose parent is also going is freed with the parent.
                Transform* p = o->transform().Parent();
                if (p && p->gameObject().destroying &&
                    std::find(list.begin(), list.end(), &p->gameObject()) != list.end())
                    continue;
                bool ancestorQueued = false;
                // With A over B over C, Destroy(C) then Destroy(A) queues both. B is not in the
                // list, but the walk reaches A, so C is left to go with it. In the other order C
                // is already marked and is not queued.
                for (Transform* a = p; a; a = a->Parent()) {
                    if (std::find(list.begin(), list.end(), &a->gameObject()) != list.end()) {
                        ancestorQueued = true;
                        break;
                    }
                }
                if (!ancestorQueued)
                    FreeObject(o);
            }
        }
    }
}

template <class F>
void Scene::Broadcast(const char* hook, F&& f) {
    // Indexed loops, because a hook may create objects or add components; the ones appended are
    // reached in the same broadcast. Disabled components are told too, as long as they have woken
    // and their object is active.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        GameObject& o = *objects[i];
        if (o.destroying || !o.ActiveInHierarchy())
            continue;
        for (std::size_t k = 0; k < o.components.size(); ++k) {
            Component& c = *o.components[k];
            if (c.awoken && !c.destroying)
                Call(c, hook, [&] { f(c); });
        }
    }
}

void Scene::BroadcastFocus(bool focused) {
    Broadcast("OnApplicationFocus", [&](Component& c) { c.OnApplicationFocus(focused); });
}

void Scene::BroadcastPause(bool paused) {
    Broadcast("OnApplicationPause", [&](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::BroadcastQuit() {
    Broadcast("OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
}

std::size_t Scene::TickCount() const {
    // Counts registered components whether or not they are updating now.
    return static_cast<std::size_t>(
        std::count_if(ticking.begin(), ticking.end(), [](Component* c) { return c; }));
}

}  // namespace engine
