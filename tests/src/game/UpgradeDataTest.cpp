/*
 * Checks upgrades 0 to 2 of a booted game: cost and effect by level, the purchase that turns
 * diamonds into a level, the limits of the range and the hint that something can be bought. Tests
 * set Level and Diamond directly and then call the purchase or query methods. A purchase is judged
 * by everything it touches: balance, level, Upgrade message and buffered values.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "GameBootFixture.h"
#include "game/GameMgr.h"
#include "persistence/LocalDataBuffer.h"

namespace island {
namespace {

class UpgradeDataTest : public GameBootTest {
  protected:
    void SetUp() override {
        GameBootTest::SetUp();
        Boot();
    }
    GameMgr& Game() { return *GameMgr::Instance(); }
    // Dereferences the lookup unchecked, so `id` must belong to an existing upgrade.
    NormalUpgradeData& Upgrade(int id) { return *Game().GetUpgradeData(id); }
};

TEST_F(UpgradeDataTest, CostsAndEffectsFollowTheirLevels) {
    struct Case {
        int id, level, cost;
        float property;
    };
    // Both values are linear in the level. Costs are 40 + 40, 25 + 45 and 300 + 600 per level, so
    // upgrade 1 at level 49 costs 25 + 45 * 49 = 2230. A cost is still returned at level 10 of
    // upgrade 2, where nothing more can be bought.
    const Case cases[] = {
        {0, 0, 40, 1.0f},  {0, 1, 80, 1.02f}, {0, 49, 2000, 1.98f}, {0, 50, 2040, 2.0f},
        {1, 0, 25, 1.5f},  {1, 1, 70, 1.54f}, {1, 49, 2230, 3.46f}, {1, 50, 2275, 3.5f},
        {2, 0, 300, 1.0f}, {2, 1, 900, 2.0f}, {2, 9, 5700, 10.0f},  {2, 10, 6300, 11.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "upgrade " << c.id << " level " << c.level);
        Upgrade(c.id).Level.SetValue(c.level);
        EXPECT_EQ(Upgrade(c.id).GetCost(), c.cost);
        EXPECT_NEAR(Upgrade(c.id).GetProperty(), c.property, 1e-5f);
    }
    // The worker count is the whole part of the effect.
    Upgrade(2).Level.SetValue(3);
    EXPECT_EQ(static_cast<int>(Upgrade(2).GetProperty()), 4);
}

TEST_F(UpgradeDataTest, BuyingPaysThePriceOfTheNextLevelAndAnnouncesTheUpgrade) {
    MessageLog upgrades(SendType::Upgrade);
    Upgrade(0).Level.SetValue(1);
    Game().Diamond->SetValue(100);
    EXPECT_TRUE(Upgrade(0).TryLevelUp());
    EXPECT_EQ(Game().Diamond->Value(), 20);  // 80, the price before the level rose
    EXPECT_EQ(Upgrade(0).Level.Value(), 2);
    ASSERT_EQ(upgrades.Count(), 1u);
    EXPECT_EQ(upgrades.First<UpgradeData*>(0), &Upgrade(0));
    EXPECT_EQ(LocalDataBuffer::Ints().at("UpgradeLevel0"), 2);
    EXPECT_EQ(LocalDataBuffer::Ints().at("Game_Diamond"), 20);

    // 20 diamonds do not pay for 120.
    EXPECT_FALSE(Upgrade(0).CanLevelUp());
    // Level 2 costs 40 + 40 * 2 = 120. A refused purchase must leave balance, level and message
    // count alone.
    EXPECT_FALSE(Upgrade(0).TryLevelUp());
    EXPECT_EQ(Game().Diamond->Value(), 20);
    EXPECT_EQ(Upgrade(0).Level.Value(), 2);
    EXPECT_EQ(upgrades.Count(), 1u);
}

TEST_F(UpgradeDataTest, AnUpgradeAtItsTopCannotBeBoughtOrRaised) {
    MessageLog upgrades(SendType::Upgrade);
    Upgrade(2).Level.SetValue(10);
    // Far above the price of 6300, so only the top level can be the reason for the refusal.
    Game().Diamond->SetValue(1000000);
    EXPECT_TRUE(Upgrade(2).IsMaxLevel());
    EXPECT_FALSE(Upgrade(2).CanLevelUp());
    EXPECT_FALSE(Upgrade(2).TryLevelUp());
    // Called directly, past TryLevelUp, it still neither raises the level nor sends a message.
    Upgrade(2).LevelUp();
    EXPECT_EQ(Upgrade(2).Level.Value(), 10);
    EXPECT_EQ(Game().Diamond->Value(), 1000000);
    EXPECT_EQ(upgrades.Count(), 0u);
}

TEST_F(UpgradeDataTest, StoredLevelsOutsideTheRangeAreBroughtBackIntoIt) {
    Upgrade(2).Level.SetValue(12);
    Upgrade(1).Level.SetValue(-3);
    Upgrade(0).Level.SetValue(50);
    Restart(At("2026-12-22 13:00:00"));
    EXPECT_EQ(Upgrade(2).Level.Value(), 10);
    // The corrected level is written back too, not just held in memory.
    EXPECT_EQ(LocalDataBuffer::Ints().at("UpgradeLevel2"), 10);
    EXPECT_EQ(Upgrade(1).Level.Value(), 0);
    EXPECT_EQ(Upgrade(1).GetCost(), 25);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "upgrade 1 is negative"));
    EXPECT_EQ(Upgrade(0).Level.Value(), 50);
}

TEST_F(UpgradeDataTest, TheUpgradeHintCountsOnlyTheWaveAndSpeedUpgrades) {
    Game().Diamond->SetValue(300);
    EXPECT_TRUE(Game().HasUpgradeItem());
    Upgrade(0).Level.SetValue(50);
    EXPECT_TRUE(Game().HasUpgradeItem());  // speed still affordable
    Upgrade(1).Level.SetValue(50);
    // 300 diamonds pay exactly for upgrade 2, so the missing hint below is not a matter of price.
    EXPECT_TRUE(Upgrade(2).CanLevelUp());
    EXPECT_FALSE(Game().HasUpgradeItem());
    Upgrade(1).Level.SetValue(0);
    Game().Diamond->SetValue(24);
    EXPECT_FALSE(Game().HasUpgradeItem());
    // Exactly the price of upgrade 1 at level 0; having just enough counts as affordable.
    Game().Diamond->SetValue(25);
    EXPECT_TRUE(Game().HasUpgradeItem());
}

}  // namespace
}  // namespace island
