#pragma once

namespace engine {
class ComponentRegistry;
}

namespace island {

// The island's component types (worlds, build objects, markers, the scene
// and ground managers, boats) with their JSON fields.
void RegisterWorldComponents(engine::ComponentRegistry& registry);

}  // namespace island
