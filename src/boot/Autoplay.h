#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/object/Component.h"
#include "engine/ui/EventData.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace island {

class BaseWindow;
class BuildItem;
class BuildObj;
class NormalUpgradeData;
class ResObj;
class World;

// A steady player for headless runs, tests and benchmarks. Once every
// simulated second, in this order, it: presses the land card when its offer
// is affordable, then the build card; presses the survivors card; opens the
// upgrade screen and buys worker speed, then wave speed, each when
// affordable, and closes the screen; presses the level-up button and
// collects the pop-up; taps the diamond boxes waiting at the shore and
// collects their pop-ups. It plays as a person does: every press is a
// finger's tap at the control's point on the screen, through the UI's event
// system (a box's tap goes through the touch surface to the box), and only
// what is on top at that point takes it. A pop-up is collected with its ad
// button when a rewarded ad is ready (the autoplay waits for the ad to end),
// otherwise with its plain button. It does not fish and leaves the speed
// offer and the flying bonus alone; the bonus flies over the HUD, and when a
// tap meant for a card meets it on the way, the next round first collects
// (or declines) the bonus's pop-up as any player would.
//
// A round's taps land one after another, two frames each (the finger goes
// down, then up), so a round spans a few frames after it starts.
//
// Add it to any object of a booted game; it waits for the boot to finish.
// It keeps a log of its purchases, with their prices, for the balance checks.
class Autoplay : public engine::Component {
  public:
    static constexpr float Interval = 1.f;    // seconds of simulated time between rounds
    static constexpr int FingerId = 7;        // the finger the autoplay taps with
    static constexpr float PressWait = 2.f;   // unscaled seconds a control may stay covered
    static constexpr float PopupWait = 30.f;  // unscaled seconds an ad may keep a pop-up open

    enum class Kind : std::int32_t { Land, Build, Survivors, WorkerSpeed, WaveSpeed };

    struct Purchase {
        double time = 0;  // simulated seconds since the game started
        Kind kind = Kind::Land;
        int id = -1;    // the object's id in its world; the upgrade's new level
        int stage = 0;  // the object's stage; 0 for upgrades
        int wood = 0, stone = 0, sand = 0, diamonds = 0;  // what it cost
    };

    // The live autoplay of the running game, if any.
    static Autoplay* Current();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Starts a round of choices now (the component starts one once a
    // second); its taps land in the frames that follow. Nothing while a
    // round is under way.
    void Act();
    // A round is under way.
    bool Busy() const { return step != Step::Done; }

    const std::vector<Purchase>& Purchases() const { return purchases; }
    int LevelUps() const { return levelUps; }
    int BoxesTapped() const { return boxesTapped; }
    int Taps() const { return taps; }       // fingers put on the screen
    int AdsWatched() const { return ads; }  // ad buttons pressed

    // What it did, for the state report: counts, purchases, when each stage
    // and the land were complete, what the whole island costs and what was
    // spent.
    nlohmann::ordered_json Report() const;

  private:
    enum class Step {
        CollectCash,  // a flying bonus tapped by chance (it flies over the HUD)
        Land,
        Build,
        Survivors,
        OpenUpgrades,
        WorkerSpeed,
        WaveSpeed,
        CloseUpgrades,
        LevelUp,
        CollectLevelUp,
        Boxes,
        CollectBox,
        Speed,  // the speed-boost offer, while it is shown and an ad is ready
        Fly,    // the flying bonus; its cash pop-up is collected at the next round
        Done
    };
    enum class Outcome { Pressed, Wait, Next };

    // What the tap in flight should have done, checked once it has landed.
    struct Pending {
        Step step = Step::Done;
        BuildObj* offer = nullptr;             // Land, Build
        NormalUpgradeData* upgrade = nullptr;  // Survivors, WorkerSpeed, WaveSpeed
        int level = 0;                         // the upgrade's level before the tap
        int cost = 0;                          // its price before the tap
    };

    bool Ready();
    void Run();
    Outcome Begin(Step s);
    void Settle();
    Outcome PressCard(BuildItem* card, Step s);
    Outcome PressUpgrade(int upgradeId, Step s);
    Outcome Collect(const BaseWindow* popup, engine::Button* adButton, engine::Button* plainButton);
    static bool Opening(const BaseWindow* window);
    Outcome TapNextBox();
    // A tap on `button` when it is what a finger there would press; Wait
    // while something covers it (up to PressWait), Next when it cannot be.
    Outcome Press(engine::Button* button);
    // Whether the top of the UI at `point` is `target` or inside it.
    bool OnTop(glm::vec2 point, const engine::GameObject& target);
    void Tap(glm::vec2 point);
    bool TapLanded() const;

    World* world = nullptr;
    float timer = 0.f;                        // simulated seconds towards the next round
    Step step = Step::Done;                   // the round's current step
    bool tapping = false;                     // a tap is on its way through the input
    Pending pending;                          // what that tap is for
    float waited = 0.f;                       // unscaled seconds the current step has waited
    bool adPressed = false;                   // the open pop-up's ad button was pressed
    int levelBefore = -1;                     // the level when the level-up button was pressed
    std::vector<ResObj*> boxScratch;          // the boxes waiting when the round reached them
    std::size_t nextBox = 0;                  // the next of them to tap
    std::vector<engine::RaycastResult> hits;  // reused by every look at the screen
    std::vector<Purchase> purchases;
    int levelUps = 0;
    int boxesTapped = 0;
    int taps = 0;
    int ads = 0;
};

const char* ToString(Autoplay::Kind kind);

// The "autoplay" section of the state report; null without an autoplay.
nlohmann::ordered_json AutoplayReport();

}  // namespace island
