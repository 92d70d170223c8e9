/*
 * Passes a component's enabled changes to its scene and its routine calls to the current engine,
 * giving itself as the key when starting, stopping by name or stopping all.
 */
#include "engine/object/Component.h"

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Engine.h"

namespace engine {

// The awake and started flags keep their defaults, so a copy begins its own lifecycle.
Component::Component(const Component& other) : Object(other), enabled(other.enabled) {}

Component::~Component() = default;

bool Component::IsActiveAndEnabled() const {
    return enabled && owner && !destroying && owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled == value)
        return;
    enabled = value;
    // The flag is already set when the scene refreshes. Under an inactive owner the effective
    // state stays off, so there is nothing to refresh.
    if (owner && !owner->IsAsset() && owner->ActiveInHierarchy())
        owner->GetScene().Refresh(*owner);
}

RoutineHandle Component::StartRoutine(Routine routine, std::string_view name) {
    return Engine::Current().Routines().Start(std::move(routine), this, name);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (handle.Valid())
        Engine::Current().Routines().Stop(handle.State());
}

void Component::StopRoutine(const Routine& routine) {
    if (routine.Valid())
        Engine::Current().Routines().Stop(routine.State());
}

void Component::StopRoutine(std::string_view name) {
    Engine::Current().Routines().StopNamed(this, name);
}

void Component::StopAllRoutines() {
    Engine::Current().Routines().StopAll(this);
}

}  // namespace engine
