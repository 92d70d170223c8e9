#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

// The engine's own component types, by the names the JSON files use.
void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterRenderComponents(registry);
    RegisterPhysicsComponents(registry);
}

}  // namespace engine
