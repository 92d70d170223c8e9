#pragma once

namespace engine {

class ComponentRegistry;

// Registers the UI's transform kind and widgets with their template fields
// (see docs/ui.md for the field names).
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
