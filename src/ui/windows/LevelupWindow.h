#pragma once

#include "ui/windows/RewardPopup.h"

namespace island {

// Opened by the HUD's level-up button. It pays 5 x level + 15 diamonds, three
// times that through a rewarded ad; collecting it also raises the level.
class LevelupWindow : public RewardPopup<LevelupWindow> {
  public:
    static constexpr int AdTimes = 3;

    engine::Button* btnNo = nullptr;  // take the base amount

    void InitCtrl() override;
    // The amount for the level before the level-up; the ad cover checked.
    void OnPreOpen() override;
    void RefreshAd();
    void OnBtnAd();
    void OnBtnNo();
    void SuccessAd();
    // Pays `times` x the amount, closes, then levels up (when still allowed).
    void Collect(int times);
};

}  // namespace island
