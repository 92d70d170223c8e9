/*
 * Brings a stored upgrade level into range, prices the next level and raises it, either paid from
 * the diamond balance or free. TryLevelUp charges the player and leaves the raise to LevelUp,
 * which also announces it.
 */
#include "game/UpgradeData.h"

#include "core/Send.h"
#include "core/UtilityText.h"
#include "engine/log/Log.h"
#include "game/GameMgr.h"
#include "game/IntMath.h"

namespace island {

UpgradeData::UpgradeData(int upgradeId, int cost, int add, int maxLevel)
    : baseCost(cost),
      levelAdd(add),
      MaxLevel(maxLevel),
      UpgradeId(upgradeId),
      Level(Utility::Text::Format("UpgradeLevel{0}", upgradeId), 0) {
    // With a MaxLevel of 10, a stored 12 is set back to 10.
    if (Level.Value() > MaxLevel) {
        Level.SetValue(MaxLevel);
    } else if (Level.Value() < 0) {
        // A negative level would price the next one below zero and pay the
        // player for buying it.
        engine::Log::WarningF("the stored level {} of upgrade {} is negative; it counts as 0",
                              Level.Value(), UpgradeId);
        Level.SetValue(0);
    }
}

int UpgradeData::GetCost() const {
    return LinearClamped(baseCost, levelAdd, Level.Value());
}

bool UpgradeData::CanLevelUp() const {
    return Level.Value() < MaxLevel && GameMgr::Instance()->Diamond->Value() >= GetCost();
}

bool UpgradeData::TryLevelUp() {
    if (!CanLevelUp())
        return false;
    LocalBindIntValue& diamond = *GameMgr::Instance()->Diamond;
    // The charge comes before LevelUp because GetCost reads the current level; after the raise it
    // would return the price of the level after this one.
    diamond.SetValue(diamond.Value() - GetCost());
    LevelUp();
    return true;
}

void UpgradeData::LevelUp() {
    if (Level.Value() >= MaxLevel)
        return;
    Level.SetValue(Level.Value() + 1);
    // Sent after the level is set, so a receiver that reads it through the pointer sees the new
    // one.
    Send::SendWith(SendType::Upgrade, this);
}

NormalUpgradeData::NormalUpgradeData(int upgradeId, int cost, int add, int maxLevel,
                                     float baseProperty, float addProperty)
    : UpgradeData(upgradeId, cost, add, maxLevel),
      baseProperty(baseProperty),
      addProperty(addProperty) {}

}  // namespace island
