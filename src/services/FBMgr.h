#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Singleton.h"
#include "engine/sdk/AppEvents.h"

namespace island {

// The game's app events through the social SDK. The SDK initialises a moment
// after the boot; what the game logs before that waits in two queues and is
// sent once it is ready: first every event without parameters, then every
// event with parameters, each group in the order logged. A failed
// initialisation leaves the events queued for the rest of the run.
class FBMgr : public Singleton<FBMgr> {
  public:
    using Params = engine::sdk::AppEventParams;
    using Value = engine::sdk::AppEventValue;

    // Starts the SDK (or reports an activation when it is already up).
    void Init();
    // The SDK's completion callback.
    void InitCallback();
    // The SDK's visibility callback: the game's clock stops while the SDK
    // covers the game and runs again at normal speed when it is shown.
    void OnHideGame(bool isGameShown);

    // Sends the event, or queues it (with a copy of its parameters as they
    // are now) while the SDK is not ready. Null parameters: an event without.
    void TrackEvent(const std::string& eventName, const Params* parameters = nullptr);
    // Sends what was queued: events without parameters first, then those
    // with; both queues end empty.
    void TrackStoredEvent();

    // "level_complete" with "level" and, when given, "score".
    void LevelComplete(Value level, std::optional<Value> score = std::nullopt);
    void LevelComplete(const Params& parameters);
    // "level_failed" likewise; the game never fails a level.
    void LevelFailed(Value level, std::optional<Value> score = std::nullopt);
    void LevelFailed(const Params& parameters);
    // "upgrade_purchase" with "upgrade", "upgrade_level" and "cost", in that order.
    void UpgradePurchase(const std::string& upgrade, int upgradeLevel, int cost);
    // An event with one parameter `param` = `obj` when both are given, else
    // without parameters.
    void Log_FB_Event(const std::string& eventName, std::optional<Value> obj,
                      std::optional<std::string> param);

    const std::vector<std::string>& StoredEvents() const { return storedEvent; }
    const std::vector<std::pair<std::string, Params>>& StoredComplexEvents() const {
        return storedComplexEvent;
    }

  private:
    static bool SdkReady();
    // The scratch map holding "level" and, when given, "score".
    static const Params& LevelPayload(Value level, std::optional<Value> score);

    std::vector<std::string> storedEvent;                            // queued, without parameters
    std::vector<std::pair<std::string, Params>> storedComplexEvent;  // queued, with their own copy
    // Scratch map for the parameters of the events built here; a queued
    // event keeps a copy, so reusing it changes nothing already logged.
    static inline Params _CustomEventPayload;
};

}  // namespace island
