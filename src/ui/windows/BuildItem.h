#pragma once

#include <optional>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/EnumBuildType.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace island {

class BuildObj;
class NormalUpgradeData;

// One of the HUD's three build cards: the next land tile, the next build
// object, or the survivor upgrade. It shows what the offer costs against
// what the player owns (red short of it, green when covered), turns its
// background green while the offer can be taken, and buys it when pressed.
class BuildItem : public engine::Component {
  public:
    static constexpr const char* upgrade_purchase = "upgrade_purchase";  // its analytics event

    engine::Text* txtDiamondNeed = nullptr;  // "Gold/count"
    engine::Text* txtWoodNeed = nullptr;     // "Wood/count"
    engine::Text* txtSandNeed = nullptr;     // "Sand/count"
    engine::Text* txtStoneNeed = nullptr;    // "Stone/count"
    engine::GameObject* goSand = nullptr;    // the cost lines
    engine::GameObject* goWood = nullptr;
    engine::GameObject* goStone = nullptr;
    engine::GameObject* goDiamond = nullptr;
    engine::Image* imgBtn = nullptr;       // the card's background
    engine::Image* imgIcon = nullptr;      // "Icon": the kind of object offered
    engine::GameObject* goDone = nullptr;  // "Done": shown when nothing is left to offer
    BuildObj* targetBuildObj = nullptr;    // land and build cards
    NormalUpgradeData* SurvivousUpgradeData = nullptr;  // survivor card
    engine::Button* btnBuild = nullptr;                 // on the card itself

    BuildItem() = default;
    BuildItem(const BuildItem& other) : engine::Component(other) {}  // initialised on its own

    // Finds the controls, wires the card's button and follows the four
    // resources (the first refresh comes with SetData).
    void Init();
    void SetData(BuildObj* build, NormalUpgradeData* data);
    void RefreshNeed();
    void OnBtnBuild();

    void OnDestroy() override;

  private:
    void OnResChange(int value);
    void PlaceCostLines();
    void SetBackground(bool usable);

    bool listening = false;
    bool hasLineTop = false;                // lineTop read from the template
    float lineTop = 0.f;                    // anchored y of the first cost line's slot
    std::optional<EnumBuildType> iconType;  // the kind the icon shows, once set
};

}  // namespace island
