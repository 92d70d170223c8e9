/*
 * Sends app events, or holds them until the SDK is ready. The event builders all end in
 * TrackEvent, which either logs at once or appends to one of two queues; InitCallback empties
 * these through TrackStoredEvent once the SDK is up. The builders for level and upgrade events
 * share one static scratch map, so each must fill it and pass it on before another builder runs.
 */
#include "services/FBMgr.h"

#include "engine/log/Log.h"
#include "engine/runtime/Time.h"
#include "services/Key.h"

namespace island {

namespace {

using engine::sdk::AppEvents;

// The SDK holds these for the whole run; they find the manager anew each
// time, so a callback never reaches a manager that is gone.
void InitCallbackThunk() {
    FBMgr::Instance().InitCallback();
}

void OnHideGameThunk(bool isGameShown) {
    FBMgr::Instance().OnHideGame(isGameShown);
}

}  // namespace

bool FBMgr::SdkReady() {
    const AppEvents* sdk = AppEvents::Current();
    return sdk && sdk->IsInitialized();
}

void FBMgr::Init() {
    AppEvents* sdk = AppEvents::Current();
    if (!sdk) {
        engine::Log::Error("FBMgr: there is no app-events SDK; events stay queued");
        return;
    }
    if (sdk->IsInitialized()) {
        sdk->ActivateApp();
        return;
    }
    sdk->Init(AppEvents::InitHandler::Bind<&InitCallbackThunk>(),
              AppEvents::VisibilityHandler::Bind<&OnHideGameThunk>());
}

void FBMgr::InitCallback() {
    AppEvents* sdk = AppEvents::Current();
    // Completion does not mean success, so readiness is tested again before anything is sent.
    if (!sdk || !sdk->IsInitialized()) {
        engine::Log::Error("FBMgr: the app-events SDK failed to initialise; events stay queued");
        return;
    }
    // The activation is reported before the queued events go out.
    sdk->ActivateApp();
    TrackStoredEvent();
}

void FBMgr::OnHideGame(bool isGameShown) {
    engine::Time::SetTimeScale(isGameShown ? 1.f : 0.f);
}

void FBMgr::TrackEvent(const std::string& eventName, const Params* parameters) {
    if (SdkReady()) {
        static const Params none;  // an event without parameters, without a copy
        AppEvents::Current()->LogAppEvent(eventName, std::nullopt, parameters ? *parameters : none);
        return;
    }
    // The pointer decides, not the content: an empty but non-null map goes to the queue with
    // parameters.
    if (parameters)
        storedComplexEvent.emplace_back(eventName, *parameters);
    else
        storedEvent.push_back(eventName);
}

void FBMgr::TrackStoredEvent() {
    // Taken out first: sending may queue again if the SDK went away meanwhile.
    std::vector<std::string> plain;
    plain.swap(storedEvent);
    std::vector<std::pair<std::string, Params>> complex;
    complex.swap(storedComplexEvent);
    // Both loops walk local vectors, so a TrackEvent that queues again appends to the members
    // without disturbing the iteration; that event waits for the next flush.
    for (const std::string& name : plain)
        TrackEvent(name);
    for (const auto& [name, parameters] : complex)
        TrackEvent(name, &parameters);
}

const FBMgr::Params& FBMgr::LevelPayload(Value level, std::optional<Value> score) {
    // Clearing matters because the map is shared: after an UpgradePurchase it still holds
    // "upgrade", "upgrade_level" and "cost", which would otherwise travel with the level event.
    _CustomEventPayload.clear();
    _CustomEventPayload[Key::Param::level] = std::move(level);
    if (score)
        _CustomEventPayload[Key::Param::score] = std::move(*score);
    // This refers to the scratch map itself, so its content holds only until the next builder
    // call.
    return _CustomEventPayload;
}

void FBMgr::LevelComplete(Value level, std::optional<Value> score) {
    LevelComplete(LevelPayload(std::move(level), std::move(score)));
}

void FBMgr::LevelComplete(const Params& parameters) {
    TrackEvent(Key::level_complete, &parameters);
}

void FBMgr::LevelFailed(Value level, std::optional<Value> score) {
    LevelFailed(LevelPayload(std::move(level), std::move(score)));
}

void FBMgr::LevelFailed(const Params& parameters) {
    TrackEvent(Key::level_fail, &parameters);
}

void FBMgr::UpgradePurchase(const std::string& upgrade, int upgradeLevel, int cost) {
    _CustomEventPayload.clear();
    _CustomEventPayload[Key::Param::upgrade] = upgrade;
    _CustomEventPayload[Key::Param::upgrade_level] = std::int64_t{upgradeLevel};
    _CustomEventPayload[Key::Param::cost] = std::int64_t{cost};
    TrackEvent(Key::upgrade_purchase, &_CustomEventPayload);
}

void FBMgr::Log_FB_Event(const std::string& eventName, std::optional<Value> obj,
                         std::optional<std::string> param) {
    // One without the other is not sent: a value without a name leaves just the bare event. The
    // pair goes into a local map, so the scratch map stays untouched.
    if (obj && param) {
        const Params parameters{{std::move(*param), std::move(*obj)}};
        TrackEvent(eventName, &parameters);
    } else {
        TrackEvent(eventName);
    }
}

}  // namespace island
