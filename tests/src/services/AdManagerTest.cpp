/*
 * Runs AdManager against the local ad kit and checks when a reward is granted, how the
 * interstitial cool-down behaves and where the cheat switch is stored. SetUp sets the kit's
 * timings, calls Init and steps until a rewarded ad should be ready. The tests then ask for ads
 * through the manager, let frames pass with Step and read the outcome from their own handler
 * counters, the kit's counts and the log.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/sdk/LocalAdKit.h"
#include "persistence/LocalSave.h"
#include "services/AdManager.h"
#include "support/GameFixture.h"

namespace island {
namespace {

// The local kit with ads that load at once and play for one second.
class AdManagerTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        kit = engine::sdk::LocalAdKit::Current();
        ASSERT_NE(kit, nullptr);
        kit->Settings().loadSeconds = 0.f;
        kit->Settings().adSeconds = 1.f;
        ads().Init();
        Step(70);  // the ad loading since boot is ready
    }
    AdManager& ads() { return AdManager::Instance(); }
    engine::sdk::LocalAdKit* kit = nullptr;
};

TEST_F(AdManagerTest, AWatchedAdGrantsTheLastHandlerOnceAndRestartsTheCoolDown) {
    int first = 0;
    int second = 0;
    ASSERT_TRUE(ads().IsRewardADReady());
    ads().ShowRewardAD(ADType::LevelUp, [&] { ++first; });
    ads().ShowRewardAD(ADType::WelcomeBack, [&] { ++second; });  // the second tap wins
    // 120 frames are two seconds at 60 a second, so the one-second ad has ended and its reward and
    // close have been reported.
    Step(120);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(ads().HasRewardCallBack());
    EXPECT_EQ(kit->Counts().rewarded, 1u);
    EXPECT_TRUE(
        engine::Log::Contains(engine::LogLevel::Info, "Displayed Rewarded Ad :: Ad Unit ID = "));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Received Reward :: Reward = "));
    EXPECT_TRUE(
        engine::Log::Contains(engine::LogLevel::Info, "Closed Rewarded Ad :: Ad Unit ID = "));

    // A reward that arrives twice for one show grants once.
    ads().RewardUser("local-rewarded", {"Reward", 1});
    // Paying the first reward dropped the handler, so this repeated call finds nothing to run.
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(ads().IsInterTimeReady());
    EXPECT_FLOAT_EQ(ads().CurInterTime(), 0.f);
}

TEST_F(AdManagerTest, WithoutAnAdNothingShowsButTheHandlerIsKeptForTheNextReward) {
    kit->SetFill(false);
    Step(2);
    EXPECT_FALSE(ads().IsRewardADReady());
    int granted = 0;
    ads().ShowRewardAD(ADType::Cash, [&] { ++granted; });
    Step(120);
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(kit->Counts().shown, 0u);
    EXPECT_EQ(ads().CurrentAdType(), ADType::Cash);
    EXPECT_TRUE(ads().HasRewardCallBack());
}

TEST_F(AdManagerTest, AnAdClosedEarlyGrantsNothing) {
    int granted = 0;
    ads().ShowRewardAD(ADType::DiamondBox, [&] { ++granted; });
    // Two frames are enough to bring the ad up but far short of its one second, so Close comes
    // before the reward is earned.
    Step(2);
    ASSERT_TRUE(kit->IsShowing());
    kit->Close();
    Step(120);
    EXPECT_EQ(granted, 0);
}

TEST_F(AdManagerTest, TheInterstitialCoolDownIsReadyAfter45SecondsOfGameTimeAndStays) {
    // The limit is passed well clear on both sides, 44 seconds here and 46 after the next loop, so
    // rounding in the summed frame times cannot decide the result.
    for (int i = 0; i < 44 * 60; ++i) {
        Step();
        ads().Update();
    }
    EXPECT_FALSE(ads().IsInterTimeReady());
    for (int i = 0; i < 2 * 60; ++i) {
        Step();
        ads().Update();
    }
    EXPECT_TRUE(ads().IsInterTimeReady());
    ads().ShowInterAD();
    for (int i = 0; i < 60; ++i)
        ads().Update();
    EXPECT_TRUE(ads().IsInterTimeReady()) << "no interstitial is shown, so nothing resets";
    ads().ResetInter();
    EXPECT_FALSE(ads().IsInterTimeReady());
}

TEST_F(AdManagerTest, TheCheatSwitchGoesStraightToTheStore) {
    EXPECT_FALSE(ads().IsCheatAD());
    ads().SetIsCheatAD(true);
    EXPECT_TRUE(LocalSave::GetBool(AdManager::CHEAT_SHOW_AD, false));
    EXPECT_FALSE(kit->IsBannerShowing());
}

}  // namespace
}  // namespace island
