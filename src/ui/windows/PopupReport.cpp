/*
 * Reports the state of the four reward pop-ups as one JSON object keyed by type name. Put looks
 * each window up in the manager's list and applies the same clamped multiplication the pop-ups use
 * for paying, so the factors passed in PopupsReport must match their buttons.
 */
#include "ui/windows/PopupReport.h"

#include "core/TypeName.h"
#include "ui/WindowMgr.h"
#include "ui/windows/CashWindow.h"
#include "ui/windows/DiamondBoxWindow.h"
#include "ui/windows/LevelupWindow.h"
#include "ui/windows/WelcomeBackWindow.h"

namespace island {
namespace {

// `collectTimes` and `adTimes`: what the other button and a watched ad pay,
// in base amounts.
template <class T>
void Put(nlohmann::ordered_json& out, int collectTimes, int adTimes) {
    const std::string name = TypeNameOf<T>();
    const T* window = nullptr;
    const auto& all = WindowMgr::Instance().allList;
    if (auto it = all.find(name); it != all.end())
        window = dynamic_cast<const T*>(it->second.Get());
    // A window that is absent or of another type leaves every amount at 0.
    const int reward = window ? window->reward : 0;
    out[name] = {{"open", window && window->hasOpen},
                 {"reward", reward},
                 {"collect", reward_popup::Times(collectTimes, reward)},
                 {"ad", reward_popup::Times(adTimes, reward)},
                 {"paid", window ? window->paid : 0}};
}

}  // namespace

nlohmann::ordered_json PopupsReport() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    Put<LevelupWindow>(out, 1, LevelupWindow::AdTimes);
    // Here the other button pays nothing and the ad pays the base amount once: a reward of 30
    // reports collect 0 and ad 30.
    Put<CashWindow>(out, 0, 1);
    Put<DiamondBoxWindow>(out, 1, DiamondBoxWindow::AdTimes);
    Put<WelcomeBackWindow>(out, 1, WelcomeBackWindow::AdTimes);
    return out;
}

}  // namespace island
