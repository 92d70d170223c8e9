#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/GameObject.h"

namespace engine {

// Owns every GameObject: the live ones (roots in sibling order) and the
// templates loaded from resources (kept apart, never awake). Drives the
// component lifecycle: pending starts, the update pass in creation order,
// application notifications and the deferred destroy pass.
class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // A template object: outside the lifecycle, for Instantiate to copy.
    GameObject* CreateAssetObject(std::string name, Transform* parent = nullptr);

    // Builds a tree without waking it: lifecycle calls wait until Resume.
    void Suspend(GameObject& root);
    void Resume(GameObject& root);

    const std::vector<Transform*>& Roots() const { return roots; }
    GameObject* Find(std::string_view nameOrPath) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;

    // Marks for destruction; freed in the destroy pass at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Survives a scene load.
    void DontDestroyOnLoad(GameObject* object);
    // Destroys every object not marked persistent (at once, outside any pass).
    void ClearNonPersistent();

    // Frame phases.
    void RunPendingStarts();
    void RunUpdates();
    void RunDestroys();
    void BroadcastFocus(bool focused);
    void BroadcastPause(bool paused);
    void BroadcastQuit();

    std::size_t ObjectCount() const { return objects.size(); }
    std::size_t TickCount() const;

  private:
    friend class GameObject;
    friend class Transform;
    friend class Component;

    void Register(Component* c, bool ticks);
    void Unregister(Component* c);
    // Brings components in line with the active state of the subtree.
    void Refresh(GameObject& root);
    void Wake(Component& c);
    void Disable(Component& c);
    // Puts a ticking component in the update list or takes it out, as its
    // flags now say it should be: active and enabled (OnEnable ran and
    // OnDisable has not), started, and not being destroyed.
    void SyncUpdating(Component& c);
    void MarkDestroying(GameObject& object);
    void FreeObject(GameObject* object);
    // Frees whole trees at once, in one pass over the object list, so
    // unloading a scene of many objects takes linear time. None of `trees`
    // may lie inside another.
    void FreeObjects(const std::vector<GameObject*>& trees);
    template <class F>
    void Broadcast(const char* hook, F&& f);

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<std::unique_ptr<GameObject>> assets;
    std::vector<Transform*> roots;
    std::vector<Transform*> assetRoots;
    std::vector<Component*> ticking;  // creation order; null entries compacted after a pass
    // The ticking components the update pass calls, by tickOrder. Most of the
    // tick list at a time is pooled objects and closed windows sitting
    // inactive; the pass walks only these.
    std::vector<Component*> updating;
    std::uint64_t tickSerial = 0;  // tickOrder of the last component registered
    bool updatingChanged = false;  // the list changed under the running pass
    std::vector<Component*> pendingStart;
    // Subtree lists reused by Refresh, one per nesting level (a hook may
    // activate objects while a refresh runs), so showing and hiding pooled
    // objects does not allocate once warmed up.
    std::deque<std::vector<GameObject*>> refreshLists;
    std::size_t refreshDepth = 0;
    std::vector<Component*> startScratch;
    std::vector<GameObject*> destroyObjects;
    std::vector<Component*> destroyComponents;
    bool inUpdatePass = false;
    bool tickingHoles = false;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (const auto& o : objects) {
        if (o->destroying || (!includeInactive && !o->ActiveInHierarchy()))
            continue;
        if (auto* t = o->GetComponent<T>())
            return t;
    }
    return nullptr;
}

template <class T>
void Scene::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (const auto& o : objects) {
        if (o->destroying || (!includeInactive && !o->ActiveInHierarchy()))
            continue;
        o->GetComponents<T>(out);
    }
}

}  // namespace engine
