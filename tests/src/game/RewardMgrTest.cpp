/*
 * Boots the game on a test clock and checks the reward balances: the speed boost, the free spins
 * and the diamonds. Tests change a balance through grants, spending or a direct set, then watch
 * its change events, the messages sent and the stored keys. Emptying the spins starts a countdown
 * whose state and start time are stored, and checks about a second apart compare that start with
 * the clock until one spin is granted. Running frames moves play and clock together, while
 * advancing the clock or restarting at another time moves the clock alone. A test has to boot
 * before it uses the accessors.
 */
#include <chrono>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "GameBootFixture.h"
#include "game/GameMgr.h"
#include "game/GameReport.h"
#include "game/RewardMgr.h"
#include "persistence/LocalDataBuffer.h"

namespace island {
namespace {

using namespace std::chrono_literals;

// The accessors look the balance up again on each call, so tests can go on using them after a
// restart without holding a reference from before it.
class RewardMgrTest : public GameBootTest {
  protected:
    RewardMgr& Rewards() { return RewardMgr::Instance(); }
    RewardData& Boost() { return *Rewards().GetRewardData(RewardType::DoubleSpeed); }
    RewardData& Spin() { return *Rewards().GetRewardData(RewardType::Spin); }
    // From an empty spin balance: grants one and spends it, which starts the
    // countdown at the clock's now.
    void SpendTheLastSpin() {
        Spin().AddReward(1);
        Spin().UseReward(1);
        ASSERT_EQ(Rewards().SpinState(), FreeSpinState::Counting);
    }
};

TEST_F(RewardMgrTest, TheBalancesStartEmptyInTheirOrder) {
    Boot();
    ASSERT_EQ(Rewards().Rewards().size(), 3u);
    EXPECT_EQ(Rewards().Rewards()[0]->Type, RewardType::DoubleSpeed);
    EXPECT_EQ(Rewards().Rewards()[0]->Category, RewardCategory::Time);
    EXPECT_EQ(Rewards().Rewards()[1]->Type, RewardType::Spin);
    EXPECT_EQ(Rewards().Rewards()[2]->Type, RewardType::Diamond);
    for (const auto& r : Rewards().Rewards())
        EXPECT_FALSE(r->IsReward());
    // A type outside the known ones gives null rather than a fallback balance.
    EXPECT_EQ(Rewards().GetRewardData(static_cast<RewardType>(9)), nullptr);
    EXPECT_EQ(Rewards().SpinState(), FreeSpinState::Ready);
    // No start time was stored yet: the first run stores its own.
    EXPECT_EQ(LocalDataBuffer::Strings().at("FreeSpinTimeKey"), "2026-12-22 12:00:00");
}

TEST_F(RewardMgrTest, ABoostRunsDownOneWholeSecondAtATimeWhileTheGamePlays) {
    Boot();
    std::vector<float> values;
    Boost().RewardValueChange.Add([&](float v) { values.push_back(v); });
    MessageLog stateChanges(SendType::RewardDataStateChange);
    Boost().AddReward(30);
    EXPECT_TRUE(Boost().IsReward());
    EXPECT_EQ(stateChanges.Count(), 1u);  // every grant announces
    RunFor(30.0);
    EXPECT_TRUE(Boost().IsReward());  // each step needs a little over a second
    RunFor(1.0);
    // The grant itself reports 30 and the thirty steps report 29 down to 0, which makes 31 values.
    ASSERT_EQ(values.size(), 31u);
    for (int i = 0; i <= 30; ++i)
        EXPECT_EQ(values[static_cast<std::size_t>(i)], static_cast<float>(30 - i));
    EXPECT_FALSE(Boost().IsReward());
    // The second message comes from the balance reaching zero, and it carries the balance's
    // address. The steps in between send none.
    ASSERT_EQ(stateChanges.Count(), 2u);
    EXPECT_EQ(stateChanges.First<RewardData*>(1), &Boost());
    RunFor(5.0);
    EXPECT_EQ(values.size(), 31u);  // an empty balance stays put
    EXPECT_EQ(Boost().RewardValue(), 0.f);
}

TEST_F(RewardMgrTest, ASecondGrantAddsToWhatIsLeftAndTheBalanceDoesNotRunOnTheClosedGame) {
    Boot();
    Boost().AddReward(30);
    // A step takes slightly more than a second, so 18.5 seconds hold 18 of them and 30 - 18 = 12
    // are left.
    RunFor(18.5);
    const float left = Boost().RewardValue();
    EXPECT_EQ(left, 12.f);
    Boost().AddReward(30);
    EXPECT_EQ(Boost().RewardValue(), left + 30.f);
    Boost().SetRewardValue(12.f);
    // Three hours pass with the game closed and the boost keeps its 12, unlike the spin countdown,
    // which goes by the clock.
    Restart(At("2026-12-22 15:00:00"));
    EXPECT_EQ(Boost().RewardValue(), 12.f);
}

TEST_F(RewardMgrTest, AGrantThatLeavesTheBalanceEmptyAnnouncesTwice) {
    Boot();
    MessageLog stateChanges(SendType::RewardDataStateChange);
    RewardData& diamonds = *Rewards().GetRewardData(RewardType::Diamond);
    // One message is for the grant and one for the balance being empty after it. A grant of 30
    // sends only the first.
    diamonds.AddReward(0);
    EXPECT_EQ(stateChanges.Count(), 2u);
}

TEST_F(RewardMgrTest, SpendingMoreThanTheBalanceLogsAndChangesNothing) {
    Boot();
    int used = 0;
    Spin().RewardUse.Add([&](int n) { used += n; });
    Spin().AddReward(2);
    Spin().UseReward(3);
    // The refusal is logged at info level, and the match includes the two spaces in the text.
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Use Fail! left:2  to use:3"));
    EXPECT_EQ(Spin().RewardValue(), 2.f);
    EXPECT_EQ(used, 0);
    // Two spins are still there, so the refused request must not start the countdown.
    EXPECT_EQ(Rewards().SpinState(), FreeSpinState::Ready);
    Spin().UseReward(2);
    EXPECT_EQ(Spin().RewardValue(), 0.f);
    EXPECT_EQ(used, 2);
}

TEST_F(RewardMgrTest, DiamondsGrantedAsARewardReachTheBalanceAfterTheFlight) {
    Boot();
    Rewards().GetRewardData(RewardType::Diamond)->AddReward(5);
    // Granted diamonds are added to the game's own balance somewhere between 1.1 and 1.3 seconds
    // later, so the check before that must still read 0.
    RunFor(1.1);
    EXPECT_EQ(GameMgr::Instance()->Diamond->Value(), 0);
    RunFor(0.2);
    EXPECT_EQ(GameMgr::Instance()->Diamond->Value(), 5);
}

TEST_F(RewardMgrTest, SpendingTheLastSpinStartsAThreeHourCountdownOnTheDeviceClock) {
    Boot();
    std::vector<double> lefts;
    Rewards().FreeSpinLeftTimeChange.Add([&](double s) { lefts.push_back(s); });
    SpendTheLastSpin();
    const engine::DateTime started = Rewards().SpinTime();
    // The stored 1 stands for the counting state. State and start time are both written at once,
    // so a restart can pick the countdown up.
    EXPECT_EQ(LocalDataBuffer::Ints().at("FreeSpinStateKey"), 1);
    EXPECT_EQ(LocalDataBuffer::Strings().at("FreeSpinTimeKey"), engine::FormatDateTime(started));
    EXPECT_NEAR(Rewards().GetFreeSpinLeftTime(), 10800.0, 0.01);

    RunFor(1.1);
    // Exactly one check fits into 1.1 seconds.
    ASSERT_EQ(lefts.size(), 1u);
    EXPECT_NEAR(lefts[0], 10800.0 - 1.0, 0.1);

    // Moves the clock without running frames. About 9 seconds are then left, so 5 more still count
    // and the next 10 pass the end.
    Clock().Advance(3h - 10s);
    RunFor(5.0);
    EXPECT_EQ(Rewards().SpinState(), FreeSpinState::Counting);
    EXPECT_GT(lefts.back(), 0.0);
    RunFor(10.0);
    EXPECT_EQ(Rewards().SpinState(), FreeSpinState::Ready);
    EXPECT_EQ(Spin().RewardValue(), 1.f);
    // The check that ends the wait still reports its time, so listeners see zero or less once.
    EXPECT_LE(lefts.back(), 0.0);
    const auto checks = lefts.size();
    RunFor(3.0);
    EXPECT_EQ(lefts.size(), checks);  // no checks while ready
}

TEST_F(RewardMgrTest, EmptyingTheSpinsAgainRestartsTheCountdownAndAGrantStopsIt) {
    Boot();
    SpendTheLastSpin();
    Clock().Advance(1h);
    // Setting an already empty balance to zero counts as emptying it again: the wait goes back
    // from 7200 to 10800 seconds.
    Spin().SetRewardValue(0.f);
    EXPECT_EQ(Rewards().SpinState(), FreeSpinState::Counting);
    EXPECT_NEAR(Rewards().GetFreeSpinLeftTime(), 10800.0, 0.01);
    Spin().AddReward(2);
    EXPECT_EQ(Rewards().SpinState(), FreeSpinState::Ready);
    Spin().UseReward(1);  // one left
    EXPECT_EQ(Rewards().SpinState(), FreeSpinState::Ready);
    Spin().UseReward(1);
    EXPECT_EQ(Rewards().SpinState(), FreeSpinState::Counting);
    // Ends a running countdown directly, without a grant.
    Rewards().ResetFreeSpin();
    EXPECT_EQ(Rewards().SpinState(), FreeSpinState::Ready);
}

TEST_F(RewardMgrTest, TheCountdownRunsOnWhileTheGameIsClosed) {
    struct Case {
        std::chrono::seconds away;
        FreeSpinState state;
        float spins;
    };
    const Case cases[] = {
        {2h, FreeSpinState::Counting, 0.f},
        {3h + 1s, FreeSpinState::Ready, 1.f},
        {48h, FreeSpinState::Ready, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away.count());
        const engine::DateTime start = At("2026-12-22 12:00:00");
        Boot(start);
        SpendTheLastSpin();
        const engine::DateTime started = Rewards().SpinTime();
        Restart(started + c.away);
        // The stored state comes back as it was, even when the time is long over. The first check
        // after the start settles it.
        EXPECT_EQ(Rewards().SpinState(), FreeSpinState::Counting);  // until the first check
        RunFor(1.1);
        EXPECT_EQ(Rewards().SpinState(), c.state);
        // Being away for 48 hours brings one spin, the same as three hours and a second.
        EXPECT_EQ(Spin().RewardValue(), c.spins);
        if (c.state == FreeSpinState::Counting) {
            EXPECT_NEAR(Rewards().GetFreeSpinLeftTime(), 3600.0, 2.0);
            // 10800 - 7200 leaves 3600, and a little over a second of play brings it to about
            // 3598.9. The report shows whole seconds.
            EXPECT_EQ(RewardsReport()["freeSpinLeftSeconds"], 3599);
        }
        // A spin left from this case would keep the next SpendTheLastSpin from emptying the
        // balance.
        FreshStore();
    }
}

// A device clock set back (to 2020, say) must not make the player wait
// years: the countdown starts again from now, at its full length at most.
TEST_F(RewardMgrTest, AClockSetBackNeverMakesTheWaitLongerThanItsFullLength) {
    Boot(At("2026-12-22 12:00:00"));
    SpendTheLastSpin();
    // The second restart builds on the first: the countdown begun anew at 11:00 is then met by a
    // clock years earlier.
    for (const char* back : {"2026-12-22 11:00:00", "2020-01-01 00:00:00"}) {
        SCOPED_TRACE(back);
        Restart(At(back));
        // The limit must hold right after the start too, before the first check has run.
        EXPECT_LE(Rewards().GetFreeSpinLeftTime(), RewardMgr::FreeSpinTime);
        RunFor(1.1);
        EXPECT_EQ(Rewards().SpinState(), FreeSpinState::Counting);
        EXPECT_NEAR(Rewards().GetFreeSpinLeftTime(), RewardMgr::FreeSpinTime, 2.0);
        EXPECT_LE(RewardsReport()["freeSpinLeftSeconds"].get<double>(), RewardMgr::FreeSpinTime);
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "device clock"));
    }
    // And it then runs out after its length.
    Restart(Rewards().SpinTime() + 3h + 1s);
    // The second past three hours and one check are enough to end the wait.
    RunFor(1.1);
    EXPECT_EQ(Rewards().SpinState(), FreeSpinState::Ready);
}

TEST_F(RewardMgrTest, StoredBalancesThatAreNotFiniteOrAreNegativeCountAsEmpty) {
    for (float stored :
         {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
          std::numeric_limits<float>::quiet_NaN(), -30.f}) {
        SCOPED_TRACE(stored);
        // Loading and finishing the boot are split so the bad value is in the preferences before
        // the balances are read.
        Load(At("2026-12-22 12:00:00"));
        // Clears the log so that the count below covers only what follows. Each bad value must
        // warn exactly once.
        engine::Log::ClearMemory();
        game->Prefs().SetFloat("RewardTimeKey_typeDoubleSpeed", stored);
        FinishBoot();
        EXPECT_EQ(Boost().RewardValue(), 0.f);
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 1u);
        FreshStore();
    }
}

TEST_F(RewardMgrTest, AnUnknownStoredSpinStateCountsAsReady) {
    Boot();
    LocalDataBuffer::SetInt("FreeSpinStateKey", 7);
    Restart(At("2026-12-22 13:00:00"));
    EXPECT_EQ(Rewards().SpinState(), FreeSpinState::Ready);
    // The warning names the value that was found, and the game goes on as if no countdown had been
    // stored.
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "free-spin state 7"));
}

TEST_F(RewardMgrTest, TheReportShowsBalancesAndTheSpinState) {
    Boot();
    Boost().AddReward(30);
    // Compares the whole text, so key order and number format matter. The keys are not in
    // alphabetical order, as a plain nlohmann object would print them, and 30 must appear without
    // a decimal point.
    EXPECT_EQ(RewardsReport().dump(),
              R"({"DoubleSpeed":30,"Spin":0,"Diamond":0,"freeSpinState":"Ready",)"
              R"("freeSpinLeftSeconds":0})");
}

TEST_F(RewardMgrTest, TheCoachIndexIsKept) {
    Boot();
    Rewards().SetCoach(3);
    Restart(At("2026-12-22 13:00:00"));
    EXPECT_EQ(Rewards().CoachIndex(), 3);
}

}  // namespace
}  // namespace island
