/*
 * Boots the whole game and checks which analytics events reach the journal file in the run's data
 * folder, and how attribution is configured at load. Journal parses the file and Logged turns its
 * lines into short texts, which Purchase can build for comparison. Events wait until the
 * app-events SDK has finished initialising, about half a second into a run, so tests that expect
 * lines run the game past that point before reading them.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "boot/StateReport.h"
#include "engine/object/GameObject.h"
#include "engine/sdk/LocalAppEvents.h"
#include "engine/sdk/LocalAttribution.h"
#include "game/BuildObj.h"
#include "game/GameMgr.h"
#include "game/SceneMgr.h"
#include "game/World.h"
#include "services/AdjustMgr.h"
#include "services/BuildPurchaseEvents.h"
#include "src/game/GameBootFixture.h"

namespace island {
namespace {

// The analytics journal of the run's data folder, one parsed line each.
class AnalyticsBootTest : public GameBootTest {
  protected:
    // The file is read afresh on each call, and a missing file gives an empty list because the
    // first getline fails. A line that is not valid JSON fails the test but is left out, so parse
    // does not throw. The ordered type keeps the parameters in written order, which the text
    // comparisons depend on.
    std::vector<nlohmann::ordered_json> Journal() const {
        std::ifstream in(dir->Path() / engine::sdk::LocalAppEvents::JournalFileName);
        std::vector<nlohmann::ordered_json> lines;
        for (std::string line; std::getline(in, line);) {
            EXPECT_TRUE(nlohmann::json::accept(line)) << line;
            if (nlohmann::json::accept(line))
                lines.push_back(nlohmann::ordered_json::parse(line));
        }
        return lines;
    }
    // "name {params}" of each line.
    std::vector<std::string> Logged() const {
        std::vector<std::string> events;
        for (const auto& line : Journal())
            events.push_back(line["name"].get<std::string>() + " " + line["params"].dump());
        return events;
    }
};

using Lines = std::vector<std::string>;

// How a purchase reads in Logged().
std::string Purchase(const std::string& upgrade, int level, int cost) {
    // The keys stand in the order the event writes them, since the dump is compared as text:
    // Purchase("Survivors", 1, 300) ends in {"upgrade":"Survivors","upgrade_level":1,"cost":300}.
    return "upgrade_purchase " +
           nlohmann::ordered_json({{"upgrade", upgrade}, {"upgrade_level", level}, {"cost", cost}})
               .dump();
}

TEST_F(AnalyticsBootTest, ANewGameBeginsWithLevelOneCompletedAndASecondStartAddsNothing) {
    Boot(At("2026-12-22 12:00:00"));
    RunFor(2.0);
    const auto lines = Journal();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "level_complete");
    EXPECT_EQ(lines[0]["params"].dump(), R"({"level":1})");
    // Logged when the SDK came up, half a second of device time into the run.
    EXPECT_EQ(lines[0]["time"], "2026-12-22 12:00:00");
    EXPECT_EQ(BuildStateReport()["analyticsEvents"], 1);

    Restart(At("2026-12-22 13:00:00"));
    RunFor(2.0);
    EXPECT_EQ(Journal().size(), 1u);
    // The report counts the events of the current run, so it is back at 0 while the journal still
    // holds the line of the first run.
    EXPECT_EQ(BuildStateReport()["analyticsEvents"], 0);
}

TEST_F(AnalyticsBootTest, EachLevelUpLogsTheNewLevel) {
    Boot();
    RunFor(1.0);
    GameMgr& game = *GameMgr::Instance();
    for (int i = 0; i < 2; ++i) {
        game.Exp->SetValue(game.ExpNeed());
        game.TryLevelUp();
    }
    game.TryLevelUp();  // not enough experience: nothing
    EXPECT_EQ(Logged(), (Lines{R"(level_complete {"level":1})", R"(level_complete {"level":2})",
                               R"(level_complete {"level":3})"}));
}

TEST_F(AnalyticsBootTest, PurchasesBeforeTheSdkIsUpAreLoggedWithTheirOwnParametersAfterLevelOne) {
    Boot();  // two frames: the SDK is still initialising
    ASSERT_FALSE(engine::sdk::LocalAppEvents::Current()->IsInitialized());
    GameMgr& game = *GameMgr::Instance();
    World& world = *SceneMgr::Instance()->CurWorld();
    game.Wood->SetValue(10000);
    game.Stone->SetValue(10000);
    game.Sand->SetValue(10000);
    game.Diamond->SetValue(10000);

    BuildObj* land = world.GetNextBuildObj(1, true);
    ASSERT_NE(land, nullptr);
    // Counted before the unlock, because the event carries the count after it, landsBefore + 1.
    const int landsBefore = world.GetUnlockCount(true);
    ASSERT_TRUE(land->TryUnlock());
    BuildPurchaseEvents::Unlocked(*land);

    BuildObj* build = world.GetNextBuildObj(1, false);
    ASSERT_NE(build, nullptr);
    const int buildsBefore = world.GetUnlockCount(false);
    ASSERT_TRUE(build->TryUnlock());
    BuildPurchaseEvents::Unlocked(*build);

    NormalUpgradeData& survivors = *game.GetUpgradeData(GameMgr::WorkerCountUpgradeId);
    // Read before TryLevelUp, as GetCost may give the next level's price afterwards; the event
    // must carry what was paid, 300 for level 1.
    const int cost = survivors.GetCost();
    ASSERT_TRUE(survivors.TryLevelUp());
    BuildPurchaseEvents::SurvivorsBought(survivors.Level.Value(), cost);
    EXPECT_TRUE(Journal().empty());

    RunFor(1.0);
    EXPECT_EQ(Logged(), (Lines{
                            R"(level_complete {"level":1})",
                            Purchase("Land", landsBefore + 1, land->SandNeed),
                            Purchase("Building", buildsBefore + 1, build->SandNeed),
                            Purchase("Survivors", 1, 300),
                        }));
    EXPECT_EQ(BuildStateReport()["analyticsEvents"], 4);
}

TEST_F(AnalyticsBootTest, AttributionStartsInProductionWithTheBuildsTokenBeforeTheFirstFrame) {
    // Load stops before the first frame, unlike Boot, so the checks see what loading alone has set
    // up.
    Load(At("2026-12-22 12:00:00"));
    auto* sdk = engine::sdk::LocalAttribution::Current();
    ASSERT_NE(sdk, nullptr);
    EXPECT_TRUE(sdk->IsStarted());
    EXPECT_EQ(sdk->Config().appToken, AdjustMgr::Config().appToken);
    EXPECT_EQ(sdk->Config().appToken.size(), 12u);
    EXPECT_EQ(sdk->Config().environment, engine::sdk::AttributionEnvironment::Production);
    EXPECT_EQ(sdk->Config().logLevel, engine::sdk::AttributionLogLevel::Info);
    EXPECT_TRUE(sdk->Config().allowSuppressLogLevel);
    engine::GameObject* holder = engine::GameObject::Find(AdjustMgr::SdkObjectName);
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(holder->GetComponent<engine::sdk::AttributionLifecycle>(), nullptr);
    // The app-events SDK was asked to initialise at the same moment.
    EXPECT_FALSE(engine::sdk::LocalAppEvents::Current()->IsInitialized());
    // 40 frames are about 0.67 s, past the half second the SDK needs.
    Step(40);
    EXPECT_TRUE(engine::sdk::LocalAppEvents::Current()->IsInitialized());
}

}  // namespace
}  // namespace island
