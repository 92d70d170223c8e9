/*
 * Checks the guide's steps, reached through GuideMgr: when the build step starts by itself, how a
 * step moves from not started to completed, what it announces and stores, and which states outlast
 * a run. A MessageLog counts the state changes. Where messages from the boot itself matter, a test
 * calls Load, registers the log and only then calls FinishBoot.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameBootFixture.h"
#include "game/GameReport.h"
#include "game/GuideMgr.h"
#include "persistence/LocalDataBuffer.h"

namespace island {
namespace {

using State = GuideData::State;

class GuideMgrTest : public GameBootTest {
  protected:
    // Dereferences the lookup, which gives null for an unknown id, so only the three known ids may
    // be passed.
    GuideData& Guide(GuideId id) { return *GuideMgr::Instance().GetGuideData(id); }
    // The fallback -1 tells a missing key from a stored 0; the states are stored as 0, 1 and 2 in
    // the order in which a step passes them.
    int Stored(GuideId id) {
        return LocalDataBuffer::GetInt("GuideStateKey_id" + EnumHelper<GuideId>::ToString(id), -1);
    }
};

TEST_F(GuideMgrTest, TheBuildStepStartsThreeTenthsOfASecondAfterTheBoot) {
    Load(At("2026-12-22 12:00:00"));
    MessageLog changes(SendType::GuideStateChange);
    FinishBoot();
    EXPECT_EQ(Guide(GuideId::ClickBuildBtn).GuideState(), State::NotStart);
    // 17 frames are 0.283 s, just short of the 0.3 s delay; three more make 0.333 s, just past it.
    Step(17);  // 17/60 s
    EXPECT_EQ(Guide(GuideId::ClickBuildBtn).GuideState(), State::NotStart);
    Step(3);
    EXPECT_EQ(Guide(GuideId::ClickBuildBtn).GuideState(), State::Starting);
    EXPECT_EQ(Stored(GuideId::ClickBuildBtn), 1);
    ASSERT_EQ(changes.Count(), 1u);
    EXPECT_EQ(changes.First<GuideData*>(0), &Guide(GuideId::ClickBuildBtn));
    EXPECT_EQ(Guide(GuideId::ClickUpgradeBtn).GuideState(), State::NotStart);
    EXPECT_EQ(Guide(GuideId::ClickUpgradeSpeed).GuideState(), State::NotStart);
    // The start happens once: five more seconds bring no second message and don't pull the other
    // steps along.
    RunFor(5.0);
    EXPECT_EQ(changes.Count(), 1u);
    EXPECT_EQ(GuideReport().dump(), R"({"ClickBuildBtn":"Starting","ClickUpgradeBtn":"NotStart",)"
                                    R"("ClickUpgradeSpeed":"NotStart"})");
}

TEST_F(GuideMgrTest, StepsMoveOnlyForwardThroughTheirThreeStates) {
    Boot();
    // Lets the build step's own start at 0.3 s go by, so that its message can't mix into the count
    // below.
    RunFor(1.0);
    GuideData& step = Guide(GuideId::ClickUpgradeBtn);
    std::vector<std::string> events;
    step.OnGuideStart.Add([&](GuideId) { events.push_back("start"); });
    step.OnGuideComplete.Add([&](GuideId) { events.push_back("complete"); });
    MessageLog changes(SendType::GuideStateChange);

    EXPECT_FALSE(step.TryCompleteGuide());  // never started
    EXPECT_EQ(step.GuideState(), State::NotStart);
    EXPECT_TRUE(step.TryStartGuide());
    EXPECT_FALSE(step.TryStartGuide());
    EXPECT_EQ(step.GuideState(), State::Starting);
    EXPECT_TRUE(step.TryCompleteGuide());
    EXPECT_TRUE(step.IsComplete());
    EXPECT_FALSE(step.TryCompleteGuide());
    EXPECT_FALSE(step.TryStartGuide());
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
    // Of the six attempts above only two moved the state; the refused ones announce nothing.
    EXPECT_EQ(changes.Count(), 2u);
    EXPECT_EQ(Stored(GuideId::ClickUpgradeBtn), 2);

    step.Reset();
    EXPECT_EQ(step.GuideState(), State::NotStart);
    step.CompleteEnforce(false);  // from not started, too
    EXPECT_TRUE(step.IsComplete());
    step.CompleteEnforce(true);
    // The reset and the two enforced completions add two messages between them, but only one more
    // "complete" event.
    EXPECT_EQ(changes.Count(), 4u);
    EXPECT_EQ(events.back(), "complete");
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(GuideMgrTest, SettingAStateAnnouncesItEvenWhenItStaysTheSame) {
    Boot();
    MessageLog changes(SendType::GuideStateChange);
    Guide(GuideId::ClickUpgradeSpeed).SetGuideState(State::NotStart);
    Guide(GuideId::ClickUpgradeSpeed).SetGuideState(State::NotStart);
    EXPECT_EQ(changes.Count(), 2u);
    // Reading 0 and not the fallback -1 shows that the key exists in the store although the step
    // never left its first state.
    EXPECT_EQ(Stored(GuideId::ClickUpgradeSpeed), 0);
}

TEST_F(GuideMgrTest, OnlyACompletedStepOutlastsTheRun) {
    struct Case {
        int stored;
        State loaded;
    };
    // Only 2 is taken over. A step stored as running (1) loads as not started, and so do the
    // out-of-range values 5 and -1.
    for (const Case c :
         {Case{0, State::NotStart}, Case{1, State::NotStart}, Case{2, State::Completed},
          Case{5, State::NotStart}, Case{-1, State::NotStart}}) {
        SCOPED_TRACE(c.stored);
        Load(At("2026-12-22 12:00:00"));
        // Written between Load and the boot frames, because the managers read the store while they
        // are being set up; later would be too late.
        game->Prefs().SetInt("GuideStateKey_idClickUpgradeBtn", c.stored);
        FinishBoot();
        EXPECT_EQ(Guide(GuideId::ClickUpgradeBtn).GuideState(), c.loaded);
        FreshStore();
    }
}

TEST_F(GuideMgrTest, ABuildStepLeftRunningStartsAgainAndACompletedOneStaysDone) {
    Boot();
    RunFor(1.0);
    ASSERT_EQ(Guide(GuideId::ClickBuildBtn).GuideState(), State::Starting);
    Restart(At("2026-12-22 13:00:00"));
    EXPECT_EQ(Guide(GuideId::ClickBuildBtn).GuideState(), State::NotStart);
    RunFor(1.0);
    EXPECT_EQ(Guide(GuideId::ClickBuildBtn).GuideState(), State::Starting);
    EXPECT_TRUE(Guide(GuideId::ClickBuildBtn).TryCompleteGuide());

    // Restart is split into its parts here so that the log is listening before the managers are
    // set up. The count of 0 then covers the boot as well as the second after it.
    Shutdown();
    Load(At("2026-12-22 14:00:00"));
    MessageLog changes(SendType::GuideStateChange);
    FinishBoot();
    RunFor(1.0);
    EXPECT_EQ(Guide(GuideId::ClickBuildBtn).GuideState(), State::Completed);
    EXPECT_EQ(changes.Count(), 0u);
}

TEST_F(GuideMgrTest, QuittingBeforeTheStepStartsLeavesNothingToFireInTheNextRun) {
    // Several runs in a row, each quit before its step started.
    Boot();
    Step(5);
    Restart(At("2026-12-22 13:00:00"));
    Step(5);
    Restart(At("2026-12-22 14:00:00"));
    MessageLog changes(SendType::GuideStateChange);
    // 15 frames are 0.25 s: long enough for a timer left over from the first run to fire, but
    // short of this run's own 0.3 s. A step that has started here could only come from an old
    // timer.
    Step(15);  // the first run's timer had only 0.2 s to go
    EXPECT_EQ(Guide(GuideId::ClickBuildBtn).GuideState(), State::NotStart);
    RunFor(1.0);
    EXPECT_EQ(changes.Count(), 1u);
    EXPECT_EQ(Guide(GuideId::ClickBuildBtn).GuideState(), State::Starting);
}

TEST_F(GuideMgrTest, AnUnknownStepIsNull) {
    Boot();
    EXPECT_EQ(GuideMgr::Instance().GetGuideData(static_cast<GuideId>(3)), nullptr);
    ASSERT_EQ(GuideMgr::Instance().Guides().size(), 3u);
}

}  // namespace
}  // namespace island
