/*
 * Fills the developer overlay with panels that show and change the running game: its resources,
 * ads, analytics and clock. AddGamePanels only registers callbacks; the work happens when the
 * overlay calls them. They look up the economy and the SDK objects afresh on each call and cope
 * with their absence, so the panels can be added before those exist. The one piece of state kept
 * here is sdkCoversGame, which backs a checkbox.
 */
#include "DevPanels.h"

#include <fmt/format.h>

#include "boot/StateReport.h"
#include "engine/backend/sdl/DevTools.h"
#include "engine/log/Log.h"
#include "engine/runtime/Time.h"
#include "engine/sdk/LocalAdKit.h"
#include "engine/sdk/LocalAppEvents.h"
#include "engine/sdk/LocalAttribution.h"
#include "game/EnumResType.h"
#include "game/GameMgr.h"
#include "game/IntMath.h"

namespace island::app {

namespace {

// Gives null until the economy exists and has finished its setup, so callers must test the result.
// HasInstance is asked first, so that Instance is not called while there is none.
GameMgr* ReadyEconomy() {
    if (GameMgr::HasInstance() && GameMgr::Instance()->IsInit())
        return GameMgr::Instance();
    return nullptr;
}

void Add(EnumResType type, int amount) {
    GameMgr* game = ReadyEconomy();
    if (!game) {
        engine::Log::Warning("dev overlay: the economy is not set up yet; nothing added");
        return;
    }
    // SetValue takes the new total, not the change, so the current value is read first. A type for
    // which GetRes gives null is skipped without a message.
    if (LocalBindIntValue* value = game->GetRes(type))
        value->SetValue(AddClamped(value->Value(), amount));
}

std::string Economy() {
    GameMgr* game = ReadyEconomy();
    if (!game)
        return "the economy is not set up yet";
    return fmt::format("wood {}, stone {}, sand {}, diamonds {}; level {}", game->Wood->Value(),
                       game->Stone->Value(), game->Sand->Value(), game->Diamond->Value(),
                       game->Level->Value());
}

std::string AdStatus() {
    engine::sdk::LocalAdKit* kit = engine::sdk::LocalAdKit::Current();
    if (!kit)
        return "no local ad network";
    // The order of the tests matters: a showing ad is reported before readiness or fill, and
    // ShowingRequest is dereferenced only once IsShowing holds. "loading" is what remains when
    // fill is on but no ad is ready yet.
    std::string rewarded = "loading";
    if (kit->IsShowing())
        rewarded = fmt::format("showing \"{}\", {:.0f} s left", kit->ShowingRequest()->placement,
                               kit->SecondsLeft());
    else if (kit->IsRewardedAdReady())
        rewarded = "ready";
    else if (!kit->Fill())
        rewarded = "no fill";
    const auto& c = kit->Counts();
    return fmt::format("rewarded: {}; shown {}, rewarded {}, failed {}", rewarded, c.shown,
                       c.rewarded, c.failed);
}

void ShowTestAd() {
    engine::sdk::LocalAdKit* kit = engine::sdk::LocalAdKit::Current();
    if (!kit)
        return;
    engine::sdk::RewardedAdRequest request;
    request.placement = "DevOverlay";
    // Without a ready economy the request keeps its default level, so a test ad can be asked for
    // early in the boot.
    if (GameMgr* game = ReadyEconomy())
        request.level = game->Level->Value();
    // Both callbacks capture nothing, so they may run after this function has returned. They only
    // log: a reward from a test ad adds nothing to the player's resources here.
    request.onFailedToDisplay = [](const std::string& unit, int code) {
        engine::Log::InfoF("dev overlay: test ad on {} failed with {}", unit, code);
    };
    request.onRewardReceived = [](const std::string& unit, const engine::sdk::AdReward& reward) {
        engine::Log::InfoF("dev overlay: test ad on {} paid {}", unit, reward.ToString());
    };
    kit->ShowRewardedAd(request);
}

std::string AnalyticsStatus() {
    // The two SDKs are reported independently. The first text is replaced when app events exist,
    // while attribution is appended to whichever text stands, as in "no app-events SDK;
    // attribution: started, 3 sessions".
    std::string text = "no app-events SDK";
    if (const engine::sdk::AppEvents* events = engine::sdk::AppEvents::Current())
        text = fmt::format("app events: {}, {} logged",
                           events->IsInitialized() ? "ready" : "starting", events->Counts().logged);
    if (const engine::sdk::Attribution* attribution = engine::sdk::Attribution::Current())
        text += fmt::format("; attribution: {}, {} sessions",
                            attribution->IsStarted() ? "started" : "off",
                            attribution->Counts().sessions);
    return text;
}

// Whether the local app-events SDK was told to cover the game (its screens
// over the game stop the game's clock).
bool sdkCoversGame = false;

}  // namespace

void AddGamePanels(engine::sdl::DevTools& tools) {
    tools.AddPanel("Resources")
        .Text(Economy)
        .Button("+100 wood", [] { Add(EnumResType::Wood, 100); })
        .Button(
            "+100 stone", [] { Add(EnumResType::Stone, 100); }, true)
        .Button(
            "+100 sand", [] { Add(EnumResType::Sand, 100); }, true)
        .Button("+1000 each",
                [] {
                    // Diamonds are left out of "each". Before the economy is ready, one press logs
                    // the warning three times, once per type.
                    for (EnumResType t : {EnumResType::Wood, EnumResType::Stone, EnumResType::Sand})
                        Add(t, 1000);
                })
        .Button("+10 diamonds", [] { Add(EnumResType::Diamond, 10); })
        .Button(
            "+100 diamonds", [] { Add(EnumResType::Diamond, 100); }, true);

    tools.AddPanel("Ads")
        .Checkbox(
            "Ad fill",
            [] {
                // With no ad network the box reads as unticked, and ticking it changes nothing.
                auto* kit = engine::sdk::LocalAdKit::Current();
                return kit && kit->Fill();
            },
            [](bool fill) {
                if (auto* kit = engine::sdk::LocalAdKit::Current())
                    kit->SetFill(fill);
            })
        .Button("Show a test ad", ShowTestAd, true)
        .Text(AdStatus);

    tools.AddPanel("Analytics")
        .Checkbox(
            "SDK covers the game", [] { return sdkCoversGame; },
            [](bool covers) {
                // The flag changes only together with a call to the SDK, so the box can't show a
                // cover that was never passed on. The sense is inverted: a ticked box means the
                // game is not shown.
                if (auto* events = engine::sdk::LocalAppEvents::Current()) {
                    sdkCoversGame = covers;
                    events->SetGameShown(!covers);
                }
            })
        .Text(AnalyticsStatus);

    // The buttons below copy this lambda with [=], since the local is gone by the time they are
    // pressed. The slider reads the scale back from Time, so it also follows the buttons.
    auto setScale = [](float scale) { engine::Time::SetTimeScale(scale); };
    tools.AddPanel("Time")
        .Slider(
            "Time scale", 0.f, 10.f, [] { return engine::Time::TimeScale(); }, setScale, "%.1fx")
        .Button("Stop", [=] { setScale(0.f); })
        .Button(
            "1x", [=] { setScale(1.f); }, true)
        .Button(
            "2x", [=] { setScale(2.f); }, true)
        .Button(
            "5x", [=] { setScale(5.f); }, true)
        .Text([] {
            return fmt::format("game time {:.1f} s, frame {}", engine::Time::TimeSinceStart(),
                               engine::Time::FrameCount());
        });

    // The report is built anew whenever the provider is called, so it describes the game at that
    // moment, not at registration.
    tools.SetStateProvider([] { return BuildStateReport(); });
}

}  // namespace island::app
