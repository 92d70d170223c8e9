#include "engine/resources/ComponentRegistry.h"

namespace engine {

// The engine's own component types, by the names the JSON files use.
void RegisterEngineComponents(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace engine
