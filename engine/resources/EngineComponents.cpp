#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"

namespace engine {

// The engine's own component types, by the names the JSON files use.
void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterUiComponents(registry);
}

}  // namespace engine
