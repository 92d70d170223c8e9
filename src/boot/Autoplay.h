#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/Component.h"

namespace island {

class BuildObj;
class ResObj;
class World;

// A steady player for headless runs, tests and benchmarks. Once every
// simulated second, in this order, it: unlocks the offered land tile when
// affordable, then the offered build object; buys the survivors upgrade,
// then the worker-speed and the wave-speed upgrade, each when affordable;
// levels up when it can; taps the diamond boxes waiting at the shore. It
// presses what the HUD's cards and pop-ups press, through the same game
// operations; it watches no ads and does not fish.
//
// Add it to any object of a booted game; it waits for the boot to finish.
// It keeps a log of its purchases, with their prices, for the balance checks.
class Autoplay : public engine::Component {
  public:
    static constexpr float Interval = 1.f;  // seconds of simulated time between rounds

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

    // One round of choices, now (the component calls it once a second).
    void Act();

    const std::vector<Purchase>& Purchases() const { return purchases; }
    int LevelUps() const { return levelUps; }
    int BoxesTapped() const { return boxesTapped; }

    // What it did, for the state report: counts, purchases, when each stage
    // and the land were complete, what the whole island costs and what was
    // spent.
    nlohmann::ordered_json Report() const;

  private:
    bool TryUnlock(BuildObj*& offer, bool isLand, Kind kind);
    void TryUpgrade(int upgradeId, Kind kind);
    void TryLevelUp();
    void TapDiamondBoxes();

    World* world = nullptr;
    BuildObj* landOffer = nullptr;   // what the land card offers
    BuildObj* buildOffer = nullptr;  // what the build card offers
    bool offersTaken = false;        // the cards have their first offers
    float timer = 0.f;               // simulated seconds towards the next round
    std::vector<Purchase> purchases;
    std::vector<ResObj*> boxScratch;  // the boxes waiting, copied before the taps
    int levelUps = 0;
    int boxesTapped = 0;
};

const char* ToString(Autoplay::Kind kind);

// The "autoplay" section of the state report; null without an autoplay.
nlohmann::ordered_json AutoplayReport();

}  // namespace island
