/*
 * Starts the attribution SDK and forwards events to it. Init puts the lifecycle component on a
 * persistent object before it starts the SDK, and Log_Event looks the SDK up on each call.
 */
#include "services/AdjustMgr.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"

// The build gives the token (see the top CMakeLists.txt); it is not kept in the code.
#ifndef ISLAND_ATTRIBUTION_TOKEN
#error "ISLAND_ATTRIBUTION_TOKEN must be defined by the build"
#endif

namespace island {

engine::sdk::AttributionConfig AdjustMgr::Config() {
    engine::sdk::AttributionConfig config;
    config.appToken = ISLAND_ATTRIBUTION_TOKEN;
    config.environment = engine::sdk::AttributionEnvironment::Production;
    config.allowSuppressLogLevel = true;
    config.logLevel = engine::sdk::AttributionLogLevel::Info;
    return config;
}

void AdjustMgr::Init() {
    const engine::sdk::AttributionConfig config = Config();
    engine::GameObject* holder = engine::GameObject::Create(SdkObjectName);
    holder->AddComponent<engine::sdk::AttributionLifecycle>();
    // Without this the next scene load would destroy the holder and the lifecycle component with
    // it. The object stays even when no SDK is found below.
    holder->GetScene().DontDestroyOnLoad(holder);
    engine::sdk::Attribution* sdk = engine::sdk::Attribution::Current();
    if (!sdk) {
        engine::Log::Error("AdjustMgr: there is no attribution SDK; attribution is off");
        return;
    }
    sdk->Start(config);
}

void AdjustMgr::Log_Event(const std::string& eventID) {
    // Without an SDK the event is dropped; nothing is queued, unlike in FBMgr.
    if (engine::sdk::Attribution* sdk = engine::sdk::Attribution::Current())
        sdk->TrackEvent(eventID);
}

}  // namespace island
