/*
 * Offers a box of diamonds that can be collected once, either at the base amount or multiplied
 * after a rewarded ad. TryOpen is the way in, since it sets the amount after opening the window.
 * Both outcomes meet in Collect, which pays, closes and then calls ShowInterAD.
 */
#include "ui/windows/DiamondBoxWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/IntMath.h"
#include "services/AdManager.h"
#include "ui/WindowMgr.h"
#include "ui/util/Util.h"

namespace island {

void DiamondBoxWindow::InitCtrl() {
    using D = engine::Delegate<void()>;
    btnAd = reward_popup::WireButton(gameObject(), "Bg/Btn_coin",
                                     D::Bind<&DiamondBoxWindow::OnBtnCollect>(this));
    btnClose = reward_popup::WireButton(gameObject(), "Bg/BtnNo",
                                        D::Bind<&DiamondBoxWindow::OnBtnClose>(this));
    txtGet = Util::GetChildControl<engine::Text>(this, "Bg/TxtGet");
    if (auto* cover = Util::GetChildControl<engine::Transform>(this, "Bg/Btn_coin/bg_None"))
        goNone = &cover->gameObject();
}

void DiamondBoxWindow::TryOpen() {
    WindowMgr::Instance().OpenWindow<DiamondBoxWindow>();
    // Level 4 gives 10 + 2 x 4 = 18.
    reward = LinearClamped(10, 2, reward_popup::PlayerLevel());
    reward_popup::ShowAmount(txtGet, reward);
}

void DiamondBoxWindow::OnOpen() {
    RefreshAdBtn();
}

void DiamondBoxWindow::RefreshAdBtn() {
    reward_popup::RefreshCover(goNone);
}

void DiamondBoxWindow::OnBtnCollect() {
    // The press itself pays nothing and leaves the window open; the payment waits for SuccessAd.
    AdManager::Instance().ShowRewardAD(
        ADType::DiamondBox, AdManager::Handler::Bind<&DiamondBoxWindow::SuccessAd>(this));
}

void DiamondBoxWindow::OnBtnClose() {
    Collect(1);
}

void DiamondBoxWindow::SuccessAd() {
    Collect(AdTimes);
}

void DiamondBoxWindow::Collect(int times) {
    // One payment per opening: a reward that arrives after the box was
    // collected pays nothing.
    if (!hasOpen)
        return;
    // For a reward of 18 the close button pays 18 and the ad pays 90.
    PayOut(reward_popup::Times(times, reward));
    CloseWindow();
    AdManager::Instance().ShowInterAD();
}

void DiamondBoxWindow::OnRewardAdLoad(Payload) {
    RefreshAdBtn();
}

}  // namespace island
