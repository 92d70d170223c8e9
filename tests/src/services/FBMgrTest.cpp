/*
 * Checks how FBMgr hands events to the local app-events SDK. While the SDK is initialising, events
 * wait in two queues, one for those with parameters and one for those without; once it is up the
 * queues are emptied and later events go straight through. Sent gives what arrived as text in
 * order of arrival, so one comparison covers names, parameters and sequence. The last test covers
 * the game clock, which stops while the SDK hides the game.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/runtime/Time.h"
#include "engine/sdk/LocalAppEvents.h"
#include "services/FBMgr.h"
#include "support/GameFixture.h"

namespace island {
namespace {

using engine::sdk::LocalAppEvents;

// What the SDK received, one "name {params}" a line.
std::vector<std::string> Sent() {
    // Each record goes through JournalLine and back, so its parameters read as they would in the
    // journal, in the same order.
    std::vector<std::string> lines;
    for (const auto& record : LocalAppEvents::Current()->Logged()) {
        const auto line = nlohmann::ordered_json::parse(LocalAppEvents::JournalLine(record));
        lines.push_back(record.name + " " + line["params"].dump());
    }
    return lines;
}

using Lines = std::vector<std::string>;

class FBMgrTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        sdk = LocalAppEvents::Current();
        ASSERT_NE(sdk, nullptr);
        sdk->Settings().initSeconds = 0.5f;
    }
    // Past the SDK's initialisation delay.
    void FinishInit() { Step(40); }

    FBMgr& Fb() { return FBMgr::Instance(); }
    LocalAppEvents* sdk = nullptr;
};

TEST_F(FBMgrTest, EventsBeforeTheSdkIsReadyKeepTheirOwnParametersAndAreSentInOrderOnceItIs) {
    Fb().Init();
    Fb().LevelComplete(2);
    Fb().UpgradePurchase("Land", 6, 30);  // reuses the scratch map of the level event
    Fb().UpgradePurchase("Survivors", 1, 300);
    Step(1);
    EXPECT_TRUE(sdk->Logged().empty());
    EXPECT_EQ(Fb().StoredComplexEvents().size(), 3u);

    FinishInit();
    // Level 2 and Land 6 come out unchanged, which shows that a queued event does not share the
    // scratch map that later calls refill.
    EXPECT_EQ(Sent(),
              (Lines{
                  R"(level_complete {"level":2})",
                  R"(upgrade_purchase {"upgrade":"Land","upgrade_level":6,"cost":30})",
                  R"(upgrade_purchase {"upgrade":"Survivors","upgrade_level":1,"cost":300})",
              }));
    EXPECT_TRUE(Fb().StoredEvents().empty());
    EXPECT_TRUE(Fb().StoredComplexEvents().empty());
    EXPECT_EQ(sdk->Counts().activations, 1u);
}

TEST_F(FBMgrTest, QueuedEventsWithoutParametersAreFlushedFirst) {
    Fb().Init();
    Fb().LevelComplete(1, 50);
    Fb().TrackEvent("game_started");
    Fb().Log_FB_Event("tutorial_complete", std::string("ClickBuildBtn"), "tutorial");
    // Without a parameter name the value 3 is dropped, so the event joins the queue without
    // parameters and arrives as play_session {}.
    Fb().Log_FB_Event("play_session", FBMgr::Value{std::int64_t{3}}, std::nullopt);
    FinishInit();
    // The level event was queued first but arrives third, behind both events without parameters.
    EXPECT_EQ(Sent(), (Lines{
                          R"(game_started {})",
                          R"(play_session {})",
                          R"(level_complete {"level":1,"score":50})",
                          R"(tutorial_complete {"tutorial":"ClickBuildBtn"})",
                      }));
}

TEST_F(FBMgrTest, OnceTheSdkIsReadyEventsGoStraightThrough) {
    Fb().Init();
    FinishInit();
    Fb().LevelComplete(3);
    EXPECT_EQ(Sent(), (Lines{R"(level_complete {"level":3})"}));
    Fb().LevelFailed(4);
    EXPECT_EQ(Sent().back(), R"(level_failed {"level":4})");
}

TEST_F(FBMgrTest, AFailedInitialisationIsLoggedOnceAndLeavesEventsQueued) {
    sdk->Settings().initSucceeds = false;
    Fb().Init();
    Fb().LevelComplete(1);
    FinishInit();
    Fb().UpgradePurchase("Building", 2, 0);
    // Another second passes so that a repeated error would show in the count below.
    Step(60);
    EXPECT_TRUE(sdk->Logged().empty());
    EXPECT_EQ(Fb().StoredComplexEvents().size(), 2u);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "failed to initialise"));
}

TEST_F(FBMgrTest, InitOnAnSdkAlreadyUpOnlyReportsAnActivation) {
    Fb().Init();
    FinishInit();
    Fb().Init();
    Step(40);
    EXPECT_EQ(sdk->Counts().activations, 2u);
}

TEST_F(FBMgrTest, TheGameClockStandsStillWhileTheSdkCoversTheGame) {
    Fb().Init();
    FinishInit();
    sdk->SetGameShown(false);
    Step(1);
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    // Read once the time scale is already 0, so the next 30 frames add nothing and the floats can
    // be compared exactly.
    const float before = engine::Time::TimeSinceStart();
    Step(30);
    EXPECT_EQ(engine::Time::TimeSinceStart(), before);
    sdk->SetGameShown(true);
    Step(1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
}

}  // namespace
}  // namespace island
