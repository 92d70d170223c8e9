#pragma once

#include "ui/windows/RewardPopup.h"

namespace island {

// Opened by the HUD's flying bonus. It pays 15 x level + 50 diamonds, only
// through a rewarded ad; the other button declines.
class CashWindow : public RewardPopup<CashWindow> {
  public:
    engine::Button* btnNo = nullptr;  // decline: closes, pays nothing

    void InitCtrl() override;
    // The amount for the current level; the ad cover checked.
    void OnPreOpen() override;
    void RefreshAd();
    void OnBtnAd();
    void OnBtnNo();
    // Closes as declining does, then pays the amount.
    void SuccessAd();
};

}  // namespace island
