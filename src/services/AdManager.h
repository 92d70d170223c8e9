#pragma once

#include <string>

#include "core/Singleton.h"
#include "engine/object/Delegate.h"
#include "engine/sdk/AdKit.h"
#include "services/ADType.h"

namespace island {

// The game's one door to advertising. A window asks whether a rewarded ad
// is ready, hands over its placement and what to grant, and the grant runs
// once when the network reports the ad watched to the end. Interstitials
// only keep a cool-down (none is ever shown); the banner is never asked for.
class AdManager : public Singleton<AdManager> {
  public:
    using Handler = engine::Delegate<void()>;

    static constexpr const char* CHEAT_SHOW_AD = "CHEAT_SHOW_AD";  // direct store key

    // Reads the cheat switch and sets up the one rewarded request.
    void Init();
    // Once a frame from the boot component.
    void Update();
    void UpdateInter();
    void UpdateBanner() {}

    bool IsRewardADReady() const;
    // Keeps `handler` for the next reward (even when nothing can be shown),
    // then shows an ad for `adType` if one is ready.
    void ShowRewardAD(ADType adType, Handler handler);
    // The network's reward callback: grants the kept handler once.
    void RewardUser(const std::string& adUnitId, const engine::sdk::AdReward& reward);

    void ShowInterAD() {}
    void ResetInter();
    bool IsInterTimeReady() const { return isInterTimeReady; }
    float CurInterTime() const { return curInterTime; }

    void ShowBanner();
    void HideBanner();

    bool IsCheatAD() const { return m_isCheatAD; }
    void SetIsCheatAD(bool value);

    ADType CurrentAdType() const { return adType; }
    bool HasRewardCallBack() const { return static_cast<bool>(rewardCallBack); }

  private:
    engine::sdk::RewardedAdRequest _ShowRewardedAdRequest;  // reused for every rewarded ad
    float interTime = 45.f;    // seconds of game time between interstitials
    float curInterTime = 0.f;  // game time gathered towards the cool-down
    bool isInterTimeReady = false;
    Handler rewardCallBack;        // what the current rewarded ad grants
    ADType adType = ADType::None;  // placement of the current rewarded ad
    bool m_isCheatAD = false;      // "CHEAT_SHOW_AD" from the store

    void OnDisplayed(const std::string& adUnitId);
    void OnClicked(const std::string& adUnitId);
    void OnHidden(const std::string& adUnitId);
    void OnFailedToDisplay(const std::string& adUnitId, int errorCode);
};

}  // namespace island
