/*
 * Finds the SDK by asking the current engine for its AppEvents system.
 */
#include "engine/sdk/AppEvents.h"

#include "engine/runtime/Engine.h"

namespace engine::sdk {

AppEvents* AppEvents::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetSystem<AppEvents>() : nullptr;
}

}  // namespace engine::sdk
