/*
 * Finds the current engine's attribution SDK and passes application pause and resume on to it;
 * without an SDK the notification is dropped.
 */
#include "engine/sdk/Attribution.h"

#include "engine/runtime/Engine.h"

namespace engine::sdk {

Attribution* Attribution::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetSystem<Attribution>() : nullptr;
}

void AttributionLifecycle::OnApplicationPause(bool paused) {
    Attribution* sdk = Attribution::Current();
    if (!sdk)
        return;
    if (paused)
        sdk->OnPause();
    else
        sdk->OnResume();
}

}  // namespace engine::sdk
