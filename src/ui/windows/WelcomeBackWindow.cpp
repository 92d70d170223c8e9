#include "ui/windows/WelcomeBackWindow.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/TimeMgr.h"
#include "services/AdManager.h"
#include "ui/WindowMgr.h"
#include "ui/util/Util.h"

namespace island {

void WelcomeBackWindow::InitCtrl() {
    using D = engine::Delegate<void()>;
    btnAd = reward_popup::WireButton(gameObject(), "Bg/Btn_coin",
                                     D::Bind<&WelcomeBackWindow::OnBtnCollect>(this));
    btnClose = reward_popup::WireButton(gameObject(), "Bg/BtnNo",
                                        D::Bind<&WelcomeBackWindow::OnBtnClose>(this));
    txtGet = Util::GetChildControl<engine::Text>(this, "Bg/TxtGet");
    if (auto* cover = Util::GetChildControl<engine::Transform>(this, "Bg/Btn_coin/bg_None"))
        goNone = &cover->gameObject();
}

int WelcomeBackWindow::RewardFor(double awaySeconds, int level) {
    if (!(awaySeconds > 0.0))
        return 0;
    // The level's factor in single precision, the product and quotient in
    // double, the quotient rounded to single before it is rounded up.
    const float full = 2.f * static_cast<float>(level) + 200.f;
    const double quotient = std::min(awaySeconds, MaxAwaySeconds) * full / MaxAwaySeconds;
    const double up = std::ceil(static_cast<double>(static_cast<float>(quotient)));
    if (up >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return std::max(0, static_cast<int>(up));
}

void WelcomeBackWindow::TryOpen() {
    if (!TimeMgr::HasInstance() || !TimeMgr::Instance()->IsInit())
        return;
    const TimeMgr& times = *TimeMgr::Instance();
    const double away =
        std::chrono::duration<double>(times.OpenGameTime() - times.LeaveGameTime()).count();
    // A first start has no leave time: the time away is negative.
    if (away < MinAwaySeconds)
        return;
    const int computed = RewardFor(away, reward_popup::PlayerLevel());
    if (hasOpen) {
        // Still open from an earlier return and not collected: what it shows
        // is what it pays, and a short second absence does not lower it.
        reward = std::max(reward, computed);
        reward_popup::ShowAmount(txtGet, reward);
        return;
    }
    reward = computed;
    if (reward < MinReward)
        return;
    WindowMgr::Instance().OpenWindow<WelcomeBackWindow>();
    reward_popup::ShowAmount(txtGet, reward);
}

void WelcomeBackWindow::OnOpen() {
    RefreshAdBtn();
}

void WelcomeBackWindow::RefreshAdBtn() {
    reward_popup::RefreshCover(goNone);
}

void WelcomeBackWindow::OnBtnCollect() {
    AdManager::Instance().ShowRewardAD(
        ADType::WelcomeBack, AdManager::Handler::Bind<&WelcomeBackWindow::SuccessAd>(this));
}

void WelcomeBackWindow::OnBtnClose() {
    Collect(1);
}

void WelcomeBackWindow::SuccessAd() {
    Collect(AdTimes);
    CloseWindow();  // closed already by the collection: nothing more happens
}

void WelcomeBackWindow::Collect(int times) {
    // One payment per opening: a reward that arrives after the pop-up was
    // collected pays nothing.
    if (!hasOpen)
        return;
    PayOut(reward_popup::Times(times, reward));
    CloseWindow();
}

void WelcomeBackWindow::OnRewardAdLoad(Payload) {
    RefreshAdBtn();
}

}  // namespace island
