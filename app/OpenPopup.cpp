/*
 * Checks a pop-up's name and opens that pop-up in a booted game. OpenPopup picks one of three
 * routes by name, then judges them all by one test: the window exists and its hasOpen is set.
 */
#include "OpenPopup.h"

#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"
#include "ui/windows/CashWindow.h"
#include "ui/windows/DiamondBoxWindow.h"
#include "ui/windows/LevelupWindow.h"
#include "ui/windows/WelcomeBackWindow.h"

namespace island::app {

namespace {
// CheckPopupName's message spells these names out again, so a change here must be made there too.
constexpr const char* kPopups[] = {"LevelupWindow", "CashWindow", "DiamondBoxWindow",
                                   "WelcomeBackWindow", "UpgradeWindow"};
}

std::string CheckPopupName(const std::string& name) {
    for (const char* p : kPopups) {
        if (name == p)
            return {};
    }
    return "pop-up must be one of LevelupWindow, CashWindow, DiamondBoxWindow, "
           "WelcomeBackWindow, UpgradeWindow";
}

bool OpenPopup(const std::string& name, std::string& whyNot) {
    BaseWindow* window = nullptr;
    if (name == "DiamondBoxWindow") {
        if (DiamondBoxWindow* box = DiamondBoxWindow::Instance())
            box->TryOpen();
        // What TryOpen decided is read from hasOpen below, so a box that stayed shut gets the
        // general message.
        window = DiamondBoxWindow::Instance();
    } else if (name == "WelcomeBackWindow") {
        // The boot has weighed the time away already; this is the same rule.
        window = WelcomeBackWindow::Instance();
        // A null window skips this reason and fails the shared test below instead.
        if (window && !window->hasOpen) {
            whyNot =
                "WelcomeBackWindow opens only on a return to a save (--data-dir) at least two "
                "minutes after it was left (--start-time), for an amount of 10 or more";
            return false;
        }
    } else {
        WindowMgr::Instance().OpenWindow(name);
        window = WindowMgr::Instance().GetWindow(name);
    }
    if (!window || !window->hasOpen) {
        whyNot = name + " did not open (see the log)";
        return false;
    }
    return true;
}

}  // namespace island::app
