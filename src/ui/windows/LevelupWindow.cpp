/*
 * Pays diamonds for a level-up and then raises the level. OnPreOpen fixes the amount from the
 * current level, and both buttons end in Collect: the plain one directly with factor 1, the ad one
 * through SuccessAd with AdTimes.
 */
#include "ui/windows/LevelupWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameMgr.h"
#include "game/IntMath.h"
#include "services/AdManager.h"
#include "ui/util/Util.h"

namespace island {

void LevelupWindow::InitCtrl() {
    using D = engine::Delegate<void()>;
    btnAd =
        reward_popup::WireButton(gameObject(), "box/BtnAd", D::Bind<&LevelupWindow::OnBtnAd>(this));
    btnNo =
        reward_popup::WireButton(gameObject(), "box/BtnNo", D::Bind<&LevelupWindow::OnBtnNo>(this));
    txtGet = Util::GetChildControl<engine::Text>(this, "box/TxtGet");
    if (auto* cover = Util::GetChildControl<engine::Transform>(this, "box/BtnAd/bg_None"))
        goNone = &cover->gameObject();
}

void LevelupWindow::OnPreOpen() {
    // 15 + 5 x level: level 3 gives 30, or 90 through the ad.
    reward = LinearClamped(15, 5, reward_popup::PlayerLevel());
    reward_popup::ShowAmount(txtGet, reward);
    RefreshAd();
}

void LevelupWindow::RefreshAd() {
    reward_popup::RefreshCover(goNone);
}

void LevelupWindow::OnBtnAd() {
    // Pressing the button only requests the ad; payment waits for the SuccessAd callback.
    AdManager::Instance().ShowRewardAD(ADType::LevelUp,
                                       AdManager::Handler::Bind<&LevelupWindow::SuccessAd>(this));
}

void LevelupWindow::OnBtnNo() {
    Collect(1);
}

void LevelupWindow::SuccessAd() {
    Collect(AdTimes);
}

void LevelupWindow::Collect(int times) {
    // One payment per opening: a reward that arrives after the pop-up was
    // collected pays nothing and levels nothing.
    if (!hasOpen)
        return;
    PayOut(reward_popup::Times(times, reward));
    CloseWindow();
    // The level rises only after payment, and the amount was already fixed at opening, so
    // levelling up cannot change it. The diamonds stay paid even if TryLevelUp does nothing.
    if (GameMgr::HasInstance() && GameMgr::Instance()->IsInit())
        GameMgr::Instance()->TryLevelUp();
    AdManager::Instance().ShowInterAD();
}

}  // namespace island
