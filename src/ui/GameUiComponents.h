#pragma once

namespace engine {
class ComponentRegistry;
}

namespace island {

// Registers the window framework, the game's windows and the UI widgets and
// effects with their template fields (see docs/windows.md).
void RegisterGameUiComponents(engine::ComponentRegistry& registry);

}  // namespace island
