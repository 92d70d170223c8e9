#pragma once

#include <string>

namespace island::app {

// `--popup NAME` of `island sim` and `island screenshot`: once the game has
// booted, the pop-up of that class opens the way the game opens it
// (LevelupWindow, CashWindow and UpgradeWindow as their HUD buttons do,
// DiamondBoxWindow as a tap on a floating box does, WelcomeBackWindow by
// weighing the time away, so it opens only on a return to a save after two
// minutes or more).
//
// Empty when `name` is a pop-up, else the message for the command line.
std::string CheckPopupName(const std::string& name);
// Opens it; false, with the reason, when it did not open.
bool OpenPopup(const std::string& name, std::string& whyNot);

}  // namespace island::app
