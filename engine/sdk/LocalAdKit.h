#pragma once

#include <string>
#include <vector>

#include "engine/runtime/EngineSystem.h"
#include "engine/sdk/AdKit.h"

namespace engine::sdk {

// How the local ad network behaves. Times are real (unscaled) seconds: an
// ad plays at the speed of the wall clock whatever the game's time scale.
struct LocalAdSettings {
    bool fill = true;         // whether the network has ads to give
    float loadSeconds = 1.f;  // to load an ad: at start, and after each one shown
    float adSeconds = 5.f;    // an ad plays this long before it pays
    std::string rewardedUnitId = "local-rewarded";
    std::string bannerUnitId = "local-banner";
    AdReward reward{"Reward", 1};
};

// A stand-in for an ad network on the desktop and in headless runs. A
// rewarded ad, once shown, is displayed on the next frame, plays for
// `adSeconds` and then pays its reward and is hidden; closed early it is
// hidden without a reward. Showing without fill, or while an ad is already
// on screen, fails. Everything it reports is delivered from Advance (after
// the frame's updates), one ad at a time:
//   displayed -> [clicked...] -> reward received -> hidden   (watched to the end)
//   displayed -> [clicked...] -> hidden                      (closed early)
//   failed to display                                        (no fill, busy)
class LocalAdKit : public AdKit, public EngineSystem {
  public:
    explicit LocalAdKit(LocalAdSettings settings = {});

    // The engine's local kit; null when the engine has another kind or none.
    static LocalAdKit* Current();

    bool IsRewardedAdReady() const override;
    void ShowRewardedAd(const RewardedAdRequest& request, int level = -1) override;
    bool IsBannerReady() const override;
    bool IsBannerShowing() const override { return bannerShowing; }
    void ShowBanner() override;
    void HideBanner() override;

    // The fill switch (the developer overlay's checkbox). Without fill no ad
    // becomes ready; an ad already on screen plays on.
    bool Fill() const { return settings.fill; }
    void SetFill(bool fill) { settings.fill = fill; }
    LocalAdSettings& Settings() { return settings; }
    // The time an ad takes to load (negative counts as 0). A load under way,
    // the first one included, starts over with the new time.
    void SetLoadSeconds(float seconds);

    // The ad on screen, if any (the window backend draws it).
    bool IsShowing() const { return state == State::Showing; }
    const RewardedAdRequest* ShowingRequest() const;
    float SecondsLeft() const;  // of the ad on screen; 0 when none
    // What the player can do to the ad on screen; nothing without one.
    void Click();
    void Close();  // before the end: hidden without a reward

    Phase GetPhase() const override { return Phase::AfterUpdate; }
    void Advance(const TimeState& time) override;

  private:
    enum class State { Loading, Ready, Showing };
    struct Failure {
        RewardedAdRequest request;
        int code;
    };

    void Finish(bool rewarded);

    LocalAdSettings settings;
    State state = State::Loading;
    float loadLeft = 0.f;           // seconds until the next ad is loaded
    float played = 0.f;             // seconds the ad on screen has played
    bool displayed = false;         // the displayed callback of the ad on screen has run
    bool closeAsked = false;        // the player closed it; hidden on the next Advance
    int clicksPending = 0;          // clicks not yet reported
    RewardedAdRequest showing;      // the request of the ad on screen
    std::vector<Failure> failures;  // to report on the next Advance
    float bannerLoadLeft = 0.f;
    bool bannerShowing = false;
};

}  // namespace engine::sdk
