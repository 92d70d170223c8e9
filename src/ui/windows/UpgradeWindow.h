#pragma once

#include <vector>

#include "ui/BaseWindowWrapper.h"

namespace engine {
class Button;
}

namespace island {

class UpgradeItem;

// The pop-up where diamonds buy the wave and worker-speed upgrades: one item
// per child of "box/Items" (child i offers upgrade i), each with its price,
// its level and a button greyed while the upgrade cannot be bought. The
// items stay up to date while the window is closed.
class UpgradeWindow : public BaseWindowWrapper<UpgradeWindow> {
  public:
    engine::Button* btnClose = nullptr;  // "box/btnClose"
    std::vector<UpgradeItem*> itemList;  // in child order of "box/Items"

    UpgradeWindow() = default;
    UpgradeWindow(const UpgradeWindow& other);  // a copy finds its own items

    void InitCtrl() override;
    void OnOpen() override;
    void OnClose() override;
    void OnBtnClose();
};

}  // namespace island
