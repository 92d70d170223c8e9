#pragma once

#include "core/Send.h"
#include "ui/windows/RewardPopup.h"

namespace island {

// Opened by tapping a floating diamond box. It pays 2 x level + 10 diamonds,
// five times that through a rewarded ad.
class DiamondBoxWindow : public RewardPopup<DiamondBoxWindow> {
  public:
    static constexpr int AdTimes = 5;

    engine::Button* btnClose = nullptr;  // take the base amount

    void InitCtrl() override;
    void OnOpen() override;
    // Opens the pop-up (nothing when it is open already), then computes and
    // shows the amount for the current level.
    void TryOpen();
    void RefreshAdBtn();
    void OnBtnCollect();
    void OnBtnClose();
    void SuccessAd();
    // Pays `times` x the amount and closes.
    void Collect(int times);
    // Only refreshes the ad cover; nothing subscribes it.
    void OnRewardAdLoad(Payload objs);
};

}  // namespace island
