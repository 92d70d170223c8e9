#pragma once

namespace engine {

class ComponentRegistry;

// BoxCollider, SphereCollider and CapsuleCollider with their template fields
// (see docs/physics.md).
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
