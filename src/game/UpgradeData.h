#pragma once

#include "persistence/LocalBindValue.h"

namespace island {

// One upgrade bought with diamonds. Its level is persisted under
// "UpgradeLevel{id}"; each purchase sends the message Upgrade with this
// upgrade (payload [0] is an UpgradeData*).
class UpgradeData {
  public:
    UpgradeData(int upgradeId, int cost, int add, int maxLevel);
    UpgradeData(const UpgradeData&) = delete;
    UpgradeData& operator=(const UpgradeData&) = delete;

    int baseCost;   // diamonds for the first level
    int levelAdd;   // extra diamonds per level already bought
    int MaxLevel;   // highest level
    int UpgradeId;  // 0, 1 or 2
    LocalBindIntValue Level;

    bool IsMaxLevel() const { return Level.Value() >= MaxLevel; }
    // The price of the next level.
    int GetCost() const;
    // Not at the top, and the player has the diamonds for the next level.
    bool CanLevelUp() const;
    // Pays for and takes the next level; false (and nothing changes) when
    // CanLevelUp does not hold.
    bool TryLevelUp();
    // One level more, unpaid; nothing at the top.
    void LevelUp();
};

// An upgrade whose effect grows by a fixed step per level.
class NormalUpgradeData : public UpgradeData {
  public:
    NormalUpgradeData(int upgradeId, int cost, int add, int maxLevel, float baseProperty,
                      float addProperty);

    float baseProperty;  // effect at level 0
    float addProperty;   // effect added per level

    float GetProperty() const {
        return baseProperty + addProperty * static_cast<float>(Level.Value());
    }
};

}  // namespace island
