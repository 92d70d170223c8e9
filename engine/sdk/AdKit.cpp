/*
 * Formats a reward as amount then label, and finds the running engine's ad kit.
 */
#include "engine/sdk/AdKit.h"

#include "engine/runtime/Engine.h"

namespace engine::sdk {

std::string AdReward::ToString() const {
    return std::to_string(amount) + " " + label;
}

AdKit* AdKit::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetSystem<AdKit>() : nullptr;
}

}  // namespace engine::sdk
