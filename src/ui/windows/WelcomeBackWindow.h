#pragma once

#include "core/Send.h"
#include "ui/windows/RewardPopup.h"

namespace island {

// Opened when the player comes back after at least two minutes away. It
// pays for the time away, up to two hours: a full two hours pays
// 2 x level + 200 diamonds, twice that through a rewarded ad.
class WelcomeBackWindow : public RewardPopup<WelcomeBackWindow> {
  public:
    static constexpr int AdTimes = 2;
    static constexpr double MinAwaySeconds = 120.0;   // shorter absences pay nothing
    static constexpr double MaxAwaySeconds = 7200.0;  // longer ones pay as two hours
    static constexpr int MinReward = 10;              // smaller amounts open nothing

    engine::Button* btnClose = nullptr;  // take the base amount

    void InitCtrl() override;
    void OnOpen() override;
    // Weighs the time between the last leave and the last open: from two
    // minutes away on, computes the amount, and opens the pop-up with it
    // when it is at least 10.
    void TryOpen();
    void RefreshAdBtn();
    void OnBtnCollect();
    void OnBtnClose();
    void SuccessAd();
    // Pays `times` x the amount and closes.
    void Collect(int times);
    // Only refreshes the ad cover; nothing subscribes it.
    void OnRewardAdLoad(Payload objs);

    // The amount for `awaySeconds` away at `level` (0 for a negative time).
    static int RewardFor(double awaySeconds, int level);
};

}  // namespace island
