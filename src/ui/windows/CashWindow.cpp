/*
 * Sets the bonus amount as the window opens and pays it only from the ad callback; accepting and
 * declining both close through OnBtnNo.
 */
#include "ui/windows/CashWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/IntMath.h"
#include "services/AdManager.h"
#include "ui/util/Util.h"

namespace island {

void CashWindow::InitCtrl() {
    using D = engine::Delegate<void()>;
    btnAd =
        reward_popup::WireButton(gameObject(), "box/BtnAd", D::Bind<&CashWindow::OnBtnAd>(this));
    btnNo =
        reward_popup::WireButton(gameObject(), "box/BtnNo", D::Bind<&CashWindow::OnBtnNo>(this));
    txtGet = Util::GetChildControl<engine::Text>(this, "box/TxtGet");
    if (auto* cover = Util::GetChildControl<engine::Transform>(this, "box/BtnAd/bg_None"))
        goNone = &cover->gameObject();
}

void CashWindow::OnPreOpen() {
    // Level 4 gives 50 + 15 x 4 = 110. The amount is kept, so the payment matches the text shown.
    reward = LinearClamped(50, 15, reward_popup::PlayerLevel());
    reward_popup::ShowAmount(txtGet, reward);
    RefreshAd();
}

void CashWindow::RefreshAd() {
    reward_popup::RefreshCover(goNone);
}

void CashWindow::OnBtnAd() {
    AdManager::Instance().ShowRewardAD(ADType::Cash,
                                       AdManager::Handler::Bind<&CashWindow::SuccessAd>(this));
}

void CashWindow::OnBtnNo() {
    CloseWindow();
    AdManager::Instance().ShowInterAD();
}

void CashWindow::SuccessAd() {
    // One payment per opening: a reward that arrives after the bonus was
    // declined pays nothing.
    if (!hasOpen)
        return;
    // Closing before paying makes a second callback stop at the check above. It also means
    // ShowInterAD is called on this path too.
    OnBtnNo();
    PayOut(reward);
}

}  // namespace island
