#pragma once

#include <cstdint>

#include <string>
#include <string_view>

#include "engine/object/Object.h"
#include "engine/runtime/Routine.h"

namespace engine {

class GameObject;
class Transform;
class CloneMap;

// A behaviour attached to a GameObject, which owns it.
//
// Lifecycle, in the order the engine calls it:
//   Awake      once, when the component first becomes alive in an active
//              hierarchy (at once when added to an active object; when a
//              template or scene is loaded, after every field of the tree has
//              been read);
//   OnEnable   each time it becomes enabled and active in hierarchy (right
//              after Awake the first time);
//   Start      once, before its first Update: in the pending-start phase of
//              the first frame at which it is active and enabled;
//   Update     once a frame, in creation order; only components that
//              override Update join the tick list;
//   OnDisable  each time it stops being enabled and active in hierarchy;
//   OnDestroy  once, when it is freed at the end of the frame of its Destroy
//              (only if it had been awake).
// Hierarchy changes walk parent first, then children in sibling order.
// The application notifications go to every awake component whose object is
// active in hierarchy.
class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other);  // copies fields for Instantiate, not the owner
    ~Component() override;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const { return *ownTransform; }

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;
    bool IsAwake() const { return awoken; }
    bool IsBeingDestroyed() const { return destroying; }

    template <class T>
    T* GetComponent() const;

    // Routines run on this component: they stop when it is destroyed or its
    // object is deactivated. The first step runs at once.
    RoutineHandle StartRoutine(Routine routine, std::string_view name = {});
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutine(const Routine& routine);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    // Fixes references to objects of the original tree after Instantiate.
    virtual void RemapReferences(const CloneMap&) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

  private:
    friend class GameObject;
    friend class Scene;

    GameObject* owner = nullptr;
    Transform* ownTransform = nullptr;  // the owner's, kept in step by the owner
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledNotified = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued = false;
    bool destroying = false;
    bool ticks = false;           // overrides Update, so it sits in the tick list
    bool updating = false;        // in the scene's list of those the update pass calls
    std::uint64_t tickOrder = 0;  // its place in the tick list (registration order)
};

}  // namespace engine
