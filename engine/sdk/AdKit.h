#pragma once

#include <cstdint>
#include <string>

#include "engine/object/Delegate.h"

namespace engine::sdk {

// What an ad network pays for a rewarded ad watched to the end.
struct AdReward {
    std::string label;  // the network's name for it ("Reward")
    int amount = 0;
    // "2 Reward": how it reads in a log line.
    std::string ToString() const;
};

// Why a rewarded ad could not be shown (the failed callback's code).
enum AdError : int {
    NoFill = 204,          // the network has no ad ready
    AlreadyShowing = 409,  // another ad is on screen
};

// One rewarded-ad request: where it is offered, to whom, and who hears what
// becomes of it. Callers keep one request and reuse it; the kit copies it
// when an ad is shown, so changing it afterwards changes nothing for that ad.
struct RewardedAdRequest {
    using UnitHandler = Delegate<void(const std::string& adUnitId)>;
    using FailedHandler = Delegate<void(const std::string& adUnitId, int errorCode)>;
    using RewardHandler = Delegate<void(const std::string& adUnitId, const AdReward& reward)>;

    std::string placement;       // the game's name for the spot ("WelcomeBack")
    int level = 0;               // the player's level, sent along for the network's reports
    bool sendAnalytics = false;  // whether the kit reports the ad to its own analytics
    UnitHandler onDisplayed;     // the ad is on screen
    UnitHandler onClicked;       // the player tapped it
    UnitHandler onHidden;        // the ad left the screen, watched or not
    FailedHandler onFailedToDisplay;
    RewardHandler onRewardReceived;  // at most once per ad, before onHidden
};

// What the kit has done since the game started (the state report's `ads`).
struct AdCounts {
    std::uint64_t shown = 0;     // rewarded ads displayed
    std::uint64_t rewarded = 0;  // rewards paid
    std::uint64_t clicked = 0;
    std::uint64_t failed = 0;  // show requests that ended in the failed callback
    std::uint64_t bannersShown = 0;
};

// The ad kit over an ad-mediation SDK: rewarded ads and a banner. Every
// callback arrives on the main thread, from inside a frame, never from
// inside the call that caused it.
class AdKit {
  public:
    virtual ~AdKit() = default;

    // The current engine's kit; null without an engine or without a kit.
    static AdKit* Current();

    virtual bool IsRewardedAdReady() const = 0;
    // Shows a rewarded ad for `request`. `level` is an older way to pass the
    // player's level: -1 leaves the request's own.
    virtual void ShowRewardedAd(const RewardedAdRequest& request, int level = -1) = 0;

    virtual bool IsBannerReady() const = 0;
    virtual bool IsBannerShowing() const = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;

    const AdCounts& Counts() const { return counts; }

  protected:
    AdCounts counts;
};

}  // namespace engine::sdk
