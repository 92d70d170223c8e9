#pragma once

namespace island {

class BuildObj;

// The analytics of the HUD's build cards: what a card reports after a
// purchase it made.
class BuildPurchaseEvents {
  public:
    static constexpr const char* Land = "Land";
    static constexpr const char* Building = "Building";
    static constexpr const char* Survivors = "Survivors";

    // After `unlocked` was unlocked: "upgrade_purchase" with "Land" for a land
    // tile and "Building" for anything else, the number of unlocked objects of
    // that kind in the current world (this one included) and its sand cost.
    static void Unlocked(const BuildObj& unlocked);
    // After the survivor upgrade was bought: its new level and the diamonds paid.
    static void SurvivorsBought(int newLevel, int cost);
};

}  // namespace island
