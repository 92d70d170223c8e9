#pragma once

#include "core/BaseSend.h"
#include "engine/object/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace island {

class NormalUpgradeData;

// One upgrade on the upgrade screen: the price of its next level, the level
// ("Lv.1" for the first), a grey cover while it cannot be bought, and for the
// worker-speed upgrade the tutorial hint that points at its button.
class UpgradeItem : public engine::Component {
  public:
    static constexpr int GuideUpgradeId = 1;  // the item that carries the tutorial hint

    NormalUpgradeData* upgradeData = nullptr;  // null for an index without an upgrade
    engine::Button* btnUpgrade = nullptr;      // "BtnUpgrade"
    engine::Text* txtCount = nullptr;          // "BtnUpgrade/txtCount": the price
    engine::Text* txtLevel = nullptr;          // "txtLevel"
    engine::GameObject* goNone = nullptr;      // "BtnUpgrade/None": the grey cover
    engine::GameObject* goGuide = nullptr;     // "BtnUpgrade/Guide": the tutorial hint

    UpgradeItem() = default;
    UpgradeItem(const UpgradeItem& other);  // a copy is initialised on its own

    void Init(int upgradeId);
    void OnOpen();
    void OnClose();
    void OnBtnUpgrade();
    void RefreshBtn();
    void OnGuideStateChange(Payload objs);

    void OnDestroy() override;

  private:
    void OnDiamondChange(int value);
    void OnLevelChange(int level);

    int upgradeId = -1;
    bool listening = false;  // on the diamonds and the upgrade's level
};

}  // namespace island
