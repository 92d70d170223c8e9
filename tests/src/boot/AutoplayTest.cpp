#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "boot/Autoplay.h"
#include "boot/StateReport.h"
#include "engine/object/GameObject.h"
#include "game/BuildObj.h"
#include "game/GameMgr.h"
#include "game/ResObj.h"
#include "game/SceneMgr.h"
#include "game/WaveMgr.h"
#include "game/World.h"
#include "src/game/GameBootFixture.h"

namespace island {
namespace {

class AutoplayTest : public GameBootTest {
  protected:
    void SetUp() override {
        GameBootTest::SetUp();
        Boot();
        autoplay = engine::GameObject::Create("Autoplay")->AddComponent<Autoplay>();
    }
    static GameMgr& Game() { return *GameMgr::Instance(); }
    static World& Island() { return *SceneMgr::Instance()->CurWorld(); }
    void Own(int wood, int stone, int sand, int diamonds = 0) {
        Game().Wood->SetValue(wood);
        Game().Stone->SetValue(stone);
        Game().Sand->SetValue(sand);
        Game().Diamond->SetValue(diamonds);
    }
    std::vector<Autoplay::Kind> Kinds() const {
        std::vector<Autoplay::Kind> kinds;
        for (const auto& p : autoplay->Purchases())
            kinds.push_back(p.kind);
        return kinds;
    }

    Autoplay* autoplay = nullptr;
};

using Kind = Autoplay::Kind;

TEST_F(AutoplayTest, TheLandOfferComesFirstAndEachCardMovesOnToItsNextOffer) {
    BuildObj* firstLand = Island().GetNextBuildObj(1, true);
    BuildObj* firstBuild = Island().GetNextBuildObj(1, false);
    ASSERT_NE(firstLand, nullptr);
    ASSERT_NE(firstBuild, nullptr);
    // Enough for the first tile and the first object, not a coin more.
    Own(firstLand->WoodNeed + firstBuild->WoodNeed, firstLand->StoneNeed + firstBuild->StoneNeed,
        firstLand->SandNeed + firstBuild->SandNeed);
    autoplay->Act();
    ASSERT_EQ(Kinds(), (std::vector{Kind::Land, Kind::Build}));
    EXPECT_EQ(autoplay->Purchases()[0].id, firstLand->Id);
    EXPECT_EQ(autoplay->Purchases()[0].sand, firstLand->SandNeed);
    EXPECT_EQ(autoplay->Purchases()[1].id, firstBuild->Id);
    EXPECT_TRUE(firstLand->Unlocked());
    EXPECT_TRUE(firstBuild->Unlocked());

    // The next tile and the next object both want sand; there is sand for
    // the tile alone, and the tile takes it.
    BuildObj* land = Island().GetNextBuildObj(1, true);
    BuildObj* build = Island().GetNextBuildObj(1, false);
    ASSERT_GT(land->SandNeed, 0);
    ASSERT_GT(build->SandNeed, 0);
    Own(100, 100, land->SandNeed);
    autoplay->Act();
    EXPECT_EQ(Kinds(), (std::vector{Kind::Land, Kind::Build, Kind::Land}));
    EXPECT_TRUE(land->Unlocked());
    EXPECT_FALSE(build->Unlocked());
    EXPECT_EQ(Game().Sand->Value(), 0);
}

TEST_F(AutoplayTest, UpgradesAreBoughtSurvivorsFirstThenWorkerSpeedThenWaves) {
    const struct {
        int diamonds;
        std::vector<Kind> bought;
        int left;
    } cases[] = {
        {300 + 25 + 40, {Kind::Survivors, Kind::WorkerSpeed, Kind::WaveSpeed}, 0},
        {299, {Kind::WorkerSpeed, Kind::WaveSpeed}, 299 - 25 - 40},
        {30, {Kind::WorkerSpeed}, 5},
        {24, {}, 24},
    };
    for (const auto& c : cases) {
        FreshStore();
        SetUp();
        Own(0, 0, 0, c.diamonds);
        autoplay->Act();
        EXPECT_EQ(Kinds(), c.bought) << c.diamonds;
        EXPECT_EQ(Game().Diamond->Value(), c.left) << c.diamonds;
        for (const auto& p : autoplay->Purchases()) {
            EXPECT_EQ(p.id, 1) << "the level bought";
            EXPECT_GT(p.diamonds, 0);
        }
    }
}

TEST_F(AutoplayTest, ALevelUpTakesTheLevelUpRewardAndTheLevel) {
    Own(0, 0, 0);
    Game().Exp->SetValue(Game().ExpNeed() - 1);
    autoplay->Act();
    EXPECT_EQ(Game().Level->Value(), 1);

    Game().Exp->SetValue(Game().ExpNeed() + 30);
    autoplay->Act();
    EXPECT_EQ(Game().Level->Value(), 2);
    EXPECT_EQ(Game().Exp->Value(), 0);
    EXPECT_EQ(autoplay->LevelUps(), 1);
    RunFor(1.3);  // the diamonds' flight
    EXPECT_EQ(Game().Diamond->Value(), 5 * 1 + 15);
    EXPECT_EQ(BuildStateReport()["diamondsBySource"]["popup"], 20);
}

TEST_F(AutoplayTest, DiamondBoxesAreTappedOnceTheyWaitAtTheShore) {
    Own(0, 0, 0);
    WaveMgr& waves = *WaveMgr::Instance();
    ResObj* waiting = waves.AddFloat(true, true);
    ResObj* drifting = waves.AddFloat(true, false);
    ASSERT_NE(waiting, nullptr);
    ASSERT_NE(drifting, nullptr);
    ASSERT_EQ(waiting->State, EnumResObjState::CanCollect);
    const long long before = BuildStateReport()["diamondsBySource"]["popup"];
    autoplay->Act();
    EXPECT_EQ(autoplay->BoxesTapped(), 1);
    ASSERT_EQ(waves.Boxes().size(), 1u);
    EXPECT_EQ(waves.Boxes()[0], drifting);
    // The box's reward: 2 x level + 10 at level 1.
    EXPECT_EQ(BuildStateReport()["diamondsBySource"]["popup"].get<long long>() - before, 12);
}

TEST_F(AutoplayTest, ItPlaysOnceASimulatedSecond) {
    Own(100000000, 100000000, 100000000);
    RunFor(3.5);
    int land = 0;
    double last = 0;
    for (const auto& p : autoplay->Purchases()) {
        land += p.kind == Kind::Land;
        EXPECT_GE(p.time, last);
        last = p.time;
    }
    EXPECT_EQ(land, 3);
    EXPECT_NEAR(autoplay->Purchases().back().time, 3.0, 0.1);
}

TEST_F(AutoplayTest, AnOfferUnlockedBehindTheCardsBackIsPassedOver) {
    Own(0, 0, 0);
    autoplay->Act();  // the cards take their offers
    BuildObj* offered = Island().GetNextBuildObj(1, true);
    offered->IsUnlock->SetValue(true);
    BuildObj* next = Island().GetNextBuildObj(1, true);
    ASSERT_NE(next, offered);
    Own(0, 1000, 1000);
    autoplay->Act();
    ASSERT_FALSE(autoplay->Purchases().empty());
    EXPECT_EQ(autoplay->Purchases()[0].id, next->Id);
}

TEST_F(AutoplayTest, TheReportSaysWhenEachStageAndTheLandWereDoneAndWhatItCost) {
    Own(100000000, 100000000, 100000000);
    RunFor(200.0);
    const auto report = BuildStateReport()["autoplay"];
    ASSERT_TRUE(report.is_object());
    ASSERT_EQ(Island().GetUnlockCount(true), Island().GetTotalCount(true));
    ASSERT_EQ(Island().GetUnlockCount(false), Island().GetTotalCount(false));

    double lastLand = 0;
    long long wood = 0, stone = 0, sand = 0;
    for (const auto& p : autoplay->Purchases()) {
        if (p.kind == Kind::Land)
            lastLand = p.time;
        wood += p.wood;
        stone += p.stone;
        sand += p.sand;
    }
    EXPECT_DOUBLE_EQ(report["landDoneAt"].get<double>(), lastLand);
    // All of the island bought: what it costs is what was spent.
    EXPECT_EQ(report["islandCost"]["wood"], wood);
    EXPECT_EQ(report["islandCost"]["stone"], stone);
    EXPECT_EQ(report["islandCost"]["sand"], sand);
    EXPECT_EQ(report["spent"]["sand"], sand);
    EXPECT_EQ(report["purchases"].size(), autoplay->Purchases().size());
    // A stage is done after the one before it: its objects wait for it.
    double previous = 0;
    ASSERT_FALSE(report["stages"].empty());
    for (const auto& s : report["stages"]) {
        ASSERT_TRUE(s["doneAt"].is_number()) << s.dump();
        EXPECT_GE(s["doneAt"].get<double>(), previous) << s.dump();
        EXPECT_EQ(s["unlocked"], s["objects"]);
        previous = s["doneAt"].get<double>();
    }
}

TEST_F(AutoplayTest, TheReportLeavesOpenWhatIsNotDone) {
    Own(0, 0, 0);
    RunFor(2.5);
    const auto report = BuildStateReport()["autoplay"];
    EXPECT_TRUE(report["landDoneAt"].is_null());
    EXPECT_TRUE(report["stages"][0]["doneAt"].is_null());
    EXPECT_EQ(report["spent"]["diamond"], 0);
}

}  // namespace
}  // namespace island
