#pragma once

#include <string>

#include "core/Singleton.h"
#include "engine/sdk/Attribution.h"

namespace island {

// The game's attribution: starts the attribution SDK with the app's token
// (a setting of the build) in production, log level info.
class AdjustMgr : public Singleton<AdjustMgr> {
  public:
    // The scene object that carries the SDK's component.
    static constexpr const char* SdkObjectName = "Attribution";

    // Builds the configuration, puts the SDK's component on a scene object
    // kept across scene loads, and starts the SDK.
    void Init();
    // Sends an event identified by its token; the game sends none.
    void Log_Event(const std::string& eventID);

    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}

    // The configuration Init starts the SDK with.
    static engine::sdk::AttributionConfig Config();
};

}  // namespace island
