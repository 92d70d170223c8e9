#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "core/BaseSend.h"
#include "core/Timer.h"
#include "engine/tween/Tween.h"
#include "ui/BaseWindowWrapper.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace island {

class BezierUiFlyProxy;
class BuildItem;
class BuildObj;

// The main screen over the island, open for the whole game: the resource
// counters, the level with its bar and level-up button, the three build
// cards, the upgrade and fishing buttons, the two timed ad offers (a speed
// boost every 40 s, a flying bonus every 60 s) and the first tutorial hints.
// Every diamond the game pays out arrives through GetDiamond: icons fly to
// the counter and the balance rises 1.2 s after the award.
class GameWindow : public BaseWindowWrapper<GameWindow> {
  public:
    static constexpr float SpeedOfferInterval = 40.f;  // seconds of game time between offers
    static constexpr float SpeedOfferShown = 10.f;     // the offer hides itself after this
    static constexpr int SpeedBoostSeconds = 30;       // what a watched ad grants
    static constexpr float FlyInterval = 60.f;         // seconds between flying bonuses
    static constexpr float FlySeconds = 20.f;          // one flight along the way points
    static constexpr int FlySubdivisions = 10;         // per segment of the curve
    static constexpr float DiamondArrival = 1.2f;      // award to balance, seconds

    engine::Button* btnBuild = nullptr;    // "building/building/button": does nothing
    engine::Button* btnClose = nullptr;    // "building/close": hides the build panel
    engine::Button* btnUpgrade = nullptr;  // "Upgrade": the upgrade screen
    engine::Button* btnFish = nullptr;     // "fishing": fishing mode on and off
    engine::Button* btnSpeed = nullptr;    // "BtnSpeed": the speed-boost ad offer
    engine::Button* btnFly = nullptr;      // "BtnFly": the flying bonus
    engine::Button* btnLevelUp = nullptr;  // "Level/UPGRADE": the level-up pop-up
    engine::Text* txtWood = nullptr;       // the counters, "Res/txt..."
    engine::Text* txtSand = nullptr;
    engine::Text* txtStone = nullptr;
    engine::Text* txtDiamond = nullptr;
    engine::Text* txtTittle = nullptr;    // build panel title
    engine::Text* txtContent = nullptr;   // build panel description
    engine::Text* txtWoodNeed = nullptr;  // build panel costs
    engine::Text* txtSandNeed = nullptr;
    engine::Text* txtStoneNeed = nullptr;
    engine::Text* txtLevel = nullptr;       // "Level/txtLevel"
    engine::GameObject* goBuild = nullptr;  // the build panel, hidden at creation
    engine::GameObject* goSand = nullptr;   // build panel cost lines
    engine::GameObject* goWood = nullptr;
    engine::GameObject* goStone = nullptr;
    engine::GameObject* goUpgradeTip = nullptr;       // an upgrade is affordable
    engine::GameObject* goNotBuild = nullptr;         // covers the panel's button while locked
    engine::GameObject* goBtnBuildGuide = nullptr;    // tutorial hint on the land card
    engine::GameObject* goBtnUpgradeGuide = nullptr;  // tutorial hint on the upgrade button
    engine::GameObject* goFishMode = nullptr;         // shown while fishing mode is on
    BuildObj* targetBuildObj = nullptr;               // shown in the build panel
    engine::Image* imgIcon = nullptr;                 // build panel icon
    std::unique_ptr<BezierUiFlyProxy> diamondProxy;   // made at the first opening
    engine::RectTransform* rectCanvas = nullptr;      // the canvas the HUD sits on
    engine::RectTransform* rectFlyPos = nullptr;      // where a flight over the world starts
    BuildItem* land = nullptr;
    BuildItem* build = nullptr;
    BuildItem* survivors = nullptr;
    std::vector<glm::vec3> paths;      // the flying bonus's way points (world), from "Pos"
    float btnTimer = 0.f;              // seconds towards the next speed offer
    float flyTimer = 0.f;              // seconds towards the next flying bonus
    engine::Image* imgFill = nullptr;  // the experience bar
    engine::Text* txtExp = nullptr;    // "experience/needed" on the bar
    engine::Tween tweenerFly;          // the bonus button's flight

    GameWindow();
    GameWindow(const GameWindow& other);  // a copy binds on its own creation
    ~GameWindow() override;

    // ---- window hooks ----
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;
    void OnDestroy() override;

    // ---- buttons ----
    void OnBtnLevelUp();
    void OnBtnFly();
    void OnBtnSpeed();
    void OnBtnFish();
    void OnBtnUpgrade();
    void OnBtnClose();
    void OnBtnBuild() {}

    // ---- messages ----
    void OnUpgrade(Payload objs);
    void OnGuideStateChange(Payload objs);
    void OnBuildUnlock(Payload objs);

    // Awards `count` diamonds, flying from the middle of the screen (the
    // pop-ups and the diamond reward balance).
    void GetDiamond(int count);
    // Awards `count` diamonds, flying from over a point of the island (an
    // unlocked object, a caught fish).
    void GetDiamond(const glm::vec3& worldPos, int count);

    // GetDiamond on the HUD; without a HUD (its template missing) the
    // diamonds still arrive 1.2 s later, with an error logged, so none is lost.
    static void GiveDiamond(int count);
    static void GiveDiamond(const glm::vec3& worldPos, int count);

    // The build panel: one object's picture, description and costs.
    void OpenBuildUi(BuildObj* build);
    void RefreshNeed();

    // Internal steps of the ad offers.
    void SuccessAd();
    void ShowBtn();
    void ShowFly();

  private:
    std::shared_ptr<Timer> speedOfferTimer;  // hides the speed offer; made at the first offer

    void OnWoodChange(int value);
    void OnStoneChange(int value);
    void OnSandChange(int value);
    void OnDiamondChange(int value);
    void OnLevelChange(int value);
    void OnFishModeChange(bool value);
    void OnExpChange(int value);
    void ShowExpText();
    void HideSpeedOffer();
    void ReadPaths();
    void Award(const glm::vec3& from, int count);
    static void Pay(int count);
    static void PayWithoutHud(int count);
    void Bind(bool listen);

    bool bound = false;  // the listeners on the economy's values are in place
};

}  // namespace island
