/*
 * Checks the JSON that BuildStateReport gathers from the running game: the starting state and what
 * a second run keeps of it, the ad counts, and diamonds split by source. Each test changes the
 * game through its managers or the local ad kit, lets simulated time pass and reads the report
 * again. The amount of time matters, because some results arrive only after a delay.
 */
#include <gtest/gtest.h>

#include "GameBootFixture.h"
#include "boot/StateReport.h"
#include "engine/sdk/LocalAdKit.h"
#include "game/BuildObj.h"
#include "game/GameMgr.h"
#include "game/RewardMgr.h"
#include "game/SceneMgr.h"
#include "game/World.h"

namespace island {
namespace {

using GameStateReportTest = GameBootTest;

// What `island sim --seconds 5 --json` shows on an empty data folder, then
// on the same folder again.
TEST_F(GameStateReportTest, AFreshFolderShowsTheStartingGameAndASecondRunKeepsIt) {
    Boot(At("2026-12-22 12:00:00"));
    RunFor(5.0);
    // Quitting stores the leave time, so it has to come before the report; five seconds after the
    // start gives 12:00:05.
    driver->Quit();
    auto state = BuildStateReport();
    EXPECT_EQ(state["economy"].dump(),
              R"({"wood":10,"stone":10,"sand":5,"diamond":0,"level":1,"exp":0,)"
              R"("expNeed":160,"canLevelUp":false,"fishMode":true})");
    ASSERT_EQ(state["upgrades"].size(), 3u);
    for (const auto& u : state["upgrades"])
        EXPECT_EQ(u["level"], 0);
    EXPECT_EQ(state["guide"]["ClickBuildBtn"], "Starting");
    EXPECT_EQ(state["rewards"]["freeSpinState"], "Ready");
    EXPECT_EQ(state["time"]["activeDays"], 1);
    EXPECT_EQ(state["time"]["leaveGameTime"], "2026-12-22 12:00:05");
    // These are set after the first Quit; Restart quits once more through Shutdown, and the values
    // must still reach the store.
    GameMgr::Instance()->Wood->SetValue(64);
    GameMgr::Instance()->GetUpgradeData(0)->Level.SetValue(2);

    Restart(At("2026-12-22 12:10:00"));
    RunFor(5.0);
    state = BuildStateReport();
    EXPECT_EQ(state["economy"]["wood"], 64);
    EXPECT_EQ(state["economy"]["level"], 1);
    EXPECT_EQ(state["upgrades"][0]["level"], 2);
    EXPECT_EQ(state["upgrades"][0]["cost"], 120);
    EXPECT_EQ(state["time"]["firstLoginTime"], "2026-12-22 12:00:00");
    // The counter moves when the summed frame times pass a second, which takes 61 frames here, and
    // drops the excess. Five counts would need 305 frames; a run has at most 302, so it counts 4,
    // and two runs give 8.
    EXPECT_EQ(state["time"]["gameTotalTime"], 8);
}

TEST_F(GameStateReportTest, TheAdsEntryCountsTheAdsShownAndTheRewardsPaid) {
    Boot();
    RunFor(2.0);
    EXPECT_EQ(BuildStateReport()["ads"].dump(), R"({"shown":0,"rewarded":0})");
    auto* kit = engine::sdk::LocalAdKit::Current();
    ASSERT_NE(kit, nullptr);
    // With no playing time an ad is over by the next frame, so a single Step is enough to see its
    // outcome.
    kit->Settings().adSeconds = 0.f;
    ASSERT_TRUE(kit->IsRewardedAdReady());
    kit->ShowRewardedAd({});
    Step(1);
    kit->SetFill(false);
    kit->ShowRewardedAd({});  // fails: counted as neither
    Step(1);
    EXPECT_EQ(BuildStateReport()["ads"].dump(), R"({"shown":1,"rewarded":1})");
}

TEST_F(GameStateReportTest, DiamondsAreCountedByTheirSourceWhenAwarded) {
    Boot();
    EXPECT_EQ(BuildStateReport()["diamondsBySource"].dump(), R"({"unlock":0,"fish":0,"popup":0})");
    GameMgr& g = *GameMgr::Instance();
    g.Wood->SetValue(100000);
    g.Stone->SetValue(100000);
    g.Sand->SetValue(100000);
    World& w = *SceneMgr::Instance()->CurWorld();
    ASSERT_TRUE(w.GetNextBuildObj(1, true)->TryUnlock());   // 5
    ASSERT_TRUE(w.GetNextBuildObj(1, false)->TryUnlock());  // 8
    RewardMgr::Instance().GetRewardData(RewardType::Diamond)->AddReward(3);
    RunFor(0.1);  // the unlocks' diamonds are awarded 0.2 s after the unlock
    // The direct reward counts at once, while the unlocks' 5 + 8 = 13 are still waiting at 0.1 s.
    // The next 0.2 s carry the time past their delay.
    EXPECT_EQ(BuildStateReport()["diamondsBySource"].dump(), R"({"unlock":0,"fish":0,"popup":3})");
    RunFor(0.2);
    EXPECT_EQ(BuildStateReport()["diamondsBySource"].dump(), R"({"unlock":13,"fish":0,"popup":3})");
    EXPECT_EQ(g.Diamond->Value(), 0);  // the flights are still on their way
    RunFor(1.3);
    // By 1.6 s after the unlocks the flights have landed, and the balance catches up with the
    // report: 13 + 3 = 16.
    EXPECT_EQ(g.Diamond->Value(), 16);
}

}  // namespace
}  // namespace island
