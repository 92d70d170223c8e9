#pragma once

namespace engine {
class ComponentRegistry;
}

namespace island {

// The camera rig with its JSON fields.
void RegisterViewComponents(engine::ComponentRegistry& registry);

}  // namespace island
