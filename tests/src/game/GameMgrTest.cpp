/*
 * Checks the player's economy as GameMgr keeps it: stock, level, experience and upgrade levels,
 * from the starting values through spending and levelling up to the report text. Most tests boot
 * the headless game, set values directly, call one rule and read the values back, while a
 * MessageLog counts what the rule announces. Tests of saved data go through Restart, which quits
 * the run so that the next boot reads the same folder.
 */
#include <climits>

#include <gtest/gtest.h>

#include "GameBootFixture.h"
#include "game/GameMgr.h"
#include "game/GameReport.h"
#include "game/GuideMgr.h"
#include "persistence/LocalDataBuffer.h"

namespace island {
namespace {

class GameMgrTest : public GameBootTest {
  protected:
    // Looked up at each call and not kept, because Restart ends the run that a stored pointer
    // would belong to.
    GameMgr& Game() { return *GameMgr::Instance(); }
    // Overwrites the three spendable resources, so no stock is carried over from one table row to
    // the next; diamonds are left as they are.
    void SetResources(int wood, int stone, int sand) {
        Game().Wood->SetValue(wood);
        Game().Stone->SetValue(stone);
        Game().Sand->SetValue(sand);
    }
};

TEST_F(GameMgrTest, AFirstStartBeginsWithTheStartingStockAtLevelOne) {
    Boot();
    EXPECT_EQ(Game().Wood->Value(), 10);
    EXPECT_EQ(Game().Stone->Value(), 10);
    EXPECT_EQ(Game().Sand->Value(), 5);
    EXPECT_EQ(Game().Diamond->Value(), 0);
    EXPECT_EQ(Game().Level->Value(), 1);
    EXPECT_EQ(Game().Exp->Value(), 0);
    EXPECT_TRUE(Game().IsFishMode->Value());
    // The raised level is saved; nothing else was written.
    EXPECT_EQ(LocalDataBuffer::Ints().at("GameLevel"), 1);
    EXPECT_FALSE(LocalDataBuffer::Ints().contains("Game_Wood"));
    ASSERT_EQ(Game().Upgrades().size(), 3u);
    for (int id = 0; id < 3; ++id) {
        ASSERT_NE(Game().GetUpgradeData(id), nullptr);
        EXPECT_EQ(Game().GetUpgradeData(id)->UpgradeId, id);
        EXPECT_EQ(Game().GetUpgradeData(id)->Level.Value(), 0);
    }
    // Ids run from 0 to 2, so 3 is the first one past the end and gives null.
    EXPECT_EQ(Game().GetUpgradeData(3), nullptr);
}

TEST_F(GameMgrTest, ALaterStartKeepsTheStoredEconomyAndTheFishSwitchComesBackOn) {
    Boot();
    Game().Wood->SetValue(123);
    Game().Diamond->SetValue(45);
    Game().Level->SetValue(4);
    Game().Exp->SetValue(77);
    Game().IsFishMode->SetValue(false);
    Game().GetUpgradeData(1)->Level.SetValue(6);
    Restart(At("2026-12-22 13:00:00"));
    EXPECT_EQ(Game().Wood->Value(), 123);
    // Stone was not set in the first run, so it comes back as the starting 10 while its neighbours
    // show their stored values.
    EXPECT_EQ(Game().Stone->Value(), 10);
    EXPECT_EQ(Game().Diamond->Value(), 45);
    EXPECT_EQ(Game().Level->Value(), 4);
    EXPECT_EQ(Game().Exp->Value(), 77);
    // The switch was turned off before the restart; the boot turns it on again whatever the last
    // run left.
    EXPECT_TRUE(Game().IsFishMode->Value());
    EXPECT_EQ(Game().GetUpgradeData(1)->Level.Value(), 6);
}

TEST_F(GameMgrTest, AStoredLevelBelowOneStartsAtOne) {
    struct Case {
        int stored;
        int level;
        bool warned;
    };
    // A stored 0 is raised to 1 silently, 7 is kept, and the negative -4 is raised to 1 with a
    // warning in the log.
    for (const Case c : {Case{0, 1, false}, Case{7, 7, false}, Case{-4, 1, true}}) {
        SCOPED_TRACE(c.stored);
        Boot();
        Game().Level->SetValue(c.stored);
        Restart(At("2026-12-22 13:00:00"));
        EXPECT_EQ(Game().Level->Value(), c.level);
        EXPECT_EQ(engine::Log::Contains(engine::LogLevel::Warning, "stored level"), c.warned);
        // The next case needs an empty folder, or it would boot on this one's level. The log is
        // cleared after the shutdown inside FreshStore, so a warning from this case can't count
        // for the next.
        FreshStore();
        engine::Log::ClearMemory();
    }
}

TEST_F(GameMgrTest, ConsumeTakesOnlyAmountsThatArePositiveAndCoveredAndAlwaysAnnounces) {
    struct Case {
        int own[3];
        int take[3];
        int left[3];
    };
    // Each resource is judged by itself: in the first row 5 of 10 wood is paid although the 20
    // sand is not covered. A negative amount such as -3 is ignored, since subtracting it would add
    // stock.
    const Case cases[] = {
        {{10, 10, 10}, {5, 0, 20}, {5, 10, 10}},    // sand not covered, stone 0
        {{10, 10, 10}, {10, 10, 10}, {0, 0, 0}},    // exactly covered
        {{10, 10, 10}, {-3, 11, 0}, {10, 10, 10}},  // nothing taken
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    Boot();
    // Registered once the game is up; as a local it also unregisters before TearDown shuts the
    // game down.
    MessageLog consumed(SendType::ConsumeResource);
    for (const Case& c : cases) {
        SetResources(c.own[0], c.own[1], c.own[2]);
        consumed.Clear();
        Game().ConsumeResource(c.take[0], c.take[1], c.take[2]);
        EXPECT_EQ(Game().Wood->Value(), c.left[0]);
        EXPECT_EQ(Game().Stone->Value(), c.left[1]);
        EXPECT_EQ(Game().Sand->Value(), c.left[2]);
        // One message per call, also in the rows where nothing was taken, so listeners can't read
        // it as proof of a payment.
        EXPECT_EQ(consumed.Count(), 1u);
    }
}

TEST_F(GameMgrTest, ExperienceNeedGrowsByFortyALevel) {
    Boot();
    struct Case {
        int level;
        int need;
    };
    // The need is 120 + 40 * level: 160 at level 1, 200 at level 2, 520 at level 10. At INT_MAX
    // the sum would overflow, so the result is held at INT_MAX.
    for (const Case c : {Case{1, 160}, Case{2, 200}, Case{10, 520}, Case{INT_MAX, INT_MAX}}) {
        Game().Level->SetValue(c.level);
        EXPECT_EQ(Game().ExpNeed(), c.need) << c.level;
    }
}

TEST_F(GameMgrTest, LevelUpNeedsTheFullNeedAndDropsTheExcess) {
    struct Case {
        int level, exp;
        int levelAfter, expAfter;
    };
    // At level 1 the need is 160: 159 changes nothing and 160 levels up. With 250 the 90 left over
    // are lost, so experience ends at 0 and not at 90.
    const Case cases[] = {
        {1, 159, 1, 159}, {1, 160, 2, 0}, {1, 250, 2, 0}, {10, 519, 10, 519}, {10, 520, 11, 0},
    };
    Boot();
    MessageLog levelUps(SendType::LevelUp);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << "/" << c.exp);
        Game().Level->SetValue(c.level);
        Game().Exp->SetValue(c.exp);
        levelUps.Clear();
        Game().TryLevelUp();
        EXPECT_EQ(Game().Level->Value(), c.levelAfter);
        EXPECT_EQ(Game().Exp->Value(), c.expAfter);
        EXPECT_EQ(levelUps.Count(), c.levelAfter > c.level ? 1u : 0u);
    }
}

TEST_F(GameMgrTest, ExperienceGathersWithoutLevellingUpByItself) {
    Boot();
    MessageLog levelUps(SendType::LevelUp);
    Game().AddExp(5);
    // The total of 1005 is far above the 160 needed at level 1, yet the level stays until
    // TryLevelUp is called; CanLevelUp only tells that it would succeed.
    Game().AddExp(1000);
    EXPECT_EQ(Game().Exp->Value(), 1005);
    EXPECT_EQ(Game().Level->Value(), 1);
    EXPECT_TRUE(Game().CanLevelUp());
    EXPECT_EQ(levelUps.Count(), 0u);
    Game().AddExp(INT_MAX);  // a broken save must not wrap into a negative count
    EXPECT_EQ(Game().Exp->Value(), INT_MAX);
}

TEST_F(GameMgrTest, EachResourceTypeMapsToItsValue) {
    Boot();
    EXPECT_EQ(Game().GetRes(EnumResType::Wood), Game().Wood.get());
    EXPECT_EQ(Game().GetRes(EnumResType::Stone), Game().Stone.get());
    EXPECT_EQ(Game().GetRes(EnumResType::Sand), Game().Sand.get());
    EXPECT_EQ(Game().GetRes(EnumResType::Diamond), Game().Diamond.get());
    // A value outside the enumeration gives null, so a caller with an unchecked type has to test
    // the pointer.
    EXPECT_EQ(Game().GetRes(static_cast<EnumResType>(7)), nullptr);
}

TEST_F(GameMgrTest, TheReportShowsTheEconomyAndUpgrades) {
    Boot();
    Game().Diamond->SetValue(50);
    Game().GetUpgradeData(0)->Level.SetValue(1);
    const auto economy = EconomyReport();
    // Comparing the dumped text pins the order of the keys and the number format as well as the
    // values.
    EXPECT_EQ(economy.dump(), R"({"wood":10,"stone":10,"sand":5,"diamond":50,"level":1,"exp":0,)"
                              R"("expNeed":160,"canLevelUp":false,"fishMode":true})");
    const auto upgrades = UpgradesReport();
    ASSERT_EQ(upgrades.size(), 3u);
    EXPECT_EQ(upgrades[0].dump(), R"({"id":0,"level":1,"maxLevel":50,"cost":80,"property":1.02})");
    EXPECT_EQ(upgrades[2].dump(), R"({"id":2,"level":0,"maxLevel":10,"cost":300,"property":1.0})");
}

}  // namespace
}  // namespace island
