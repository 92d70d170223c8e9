#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "boot/Autoplay.h"
#include "boot/StateReport.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/sdk/LocalAdKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/BuildObj.h"
#include "game/GameMgr.h"
#include "game/ResObj.h"
#include "game/RewardMgr.h"
#include "game/SceneMgr.h"
#include "game/WaveMgr.h"
#include "game/World.h"
#include "src/game/GameBootFixture.h"
#include "ui/WindowMgr.h"
#include "ui/windows/BuildItem.h"
#include "ui/windows/CashWindow.h"
#include "ui/windows/DiamondBoxWindow.h"
#include "ui/windows/GameWindow.h"
#include "ui/windows/LevelupWindow.h"

namespace island {
namespace {

class AutoplayTest : public GameBootTest {
  protected:
    void SetUp() override {
        GameBootTest::SetUp();
        Boot();
        // No ads unless a test asks for them: the plain rewards.
        Kit().Settings().fill = false;
        RunFor(0.6);  // the loading screen has faded out and lets presses through
        autoplay = engine::GameObject::Create("Autoplay")->AddComponent<Autoplay>();
    }
    static engine::sdk::LocalAdKit& Kit() { return *engine::sdk::LocalAdKit::Current(); }
    // One round, now, played to its end: its taps land in the frames after.
    void Play() {
        autoplay->Act();
        for (int i = 0; i < 60 * 60 && autoplay->Busy(); ++i)
            Step(1);
        ASSERT_FALSE(autoplay->Busy()) << "the round never ended";
    }
    // Frames until `done` holds (at most a minute).
    template <class F>
    void StepUntil(F done) {
        for (int i = 0; i < 60 * 60 && !done(); ++i)
            Step(1);
        ASSERT_TRUE(done());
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
    Play();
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
    Play();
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
        Play();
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
    Play();
    EXPECT_EQ(Game().Level->Value(), 1);

    Game().Exp->SetValue(Game().ExpNeed() + 30);
    Play();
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
    Play();
    EXPECT_EQ(autoplay->BoxesTapped(), 1);
    ASSERT_EQ(waves.Boxes().size(), 1u);
    EXPECT_EQ(waves.Boxes()[0], drifting);
    // The box's reward: 2 x level + 10 at level 1.
    EXPECT_EQ(BuildStateReport()["diamondsBySource"]["popup"].get<long long>() - before, 12);
}

TEST_F(AutoplayTest, ItPlaysOnceASimulatedSecond) {
    Own(100000000, 100000000, 100000000);
    const double start = engine::Engine::Current().GetTime().realtimeSinceStartup;
    RunFor(3.5);
    int land = 0;
    double last = 0;
    for (const auto& p : autoplay->Purchases()) {
        land += p.kind == Kind::Land;
        EXPECT_GE(p.time, last);
        last = p.time;
    }
    EXPECT_EQ(land, 3);
    // The third round's taps land a few frames after it starts.
    EXPECT_NEAR(autoplay->Purchases().back().time - start, 3.0, 0.1);
}

TEST_F(AutoplayTest, AnOfferUnlockedBehindTheCardsBackIsPassedOver) {
    Own(0, 0, 0);
    Play();  // the cards take their offers
    BuildObj* offered = Island().GetNextBuildObj(1, true);
    offered->IsUnlock->SetValue(true);
    BuildObj* next = Island().GetNextBuildObj(1, true);
    ASSERT_NE(next, offered);
    Own(0, 1000, 1000);
    Play();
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

TEST_F(AutoplayTest, ItBuysByTappingTheCardsThroughTheEventSystem) {
    BuildObj* firstLand = Island().GetNextBuildObj(1, true);
    ASSERT_NE(firstLand, nullptr);
    engine::Button* card = GameWindow::Instance()->land->btnBuild;
    ASSERT_NE(card, nullptr);
    int clicks = 0;
    card->onClick().AddListener([&clicks] { ++clicks; });
    Own(firstLand->WoodNeed, firstLand->StoneNeed, firstLand->SandNeed);

    // With the UI's event system off, a finger presses nothing.
    engine::EventSystem::Current()->SetEnabled(false);
    Play();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(firstLand->Unlocked());
    EXPECT_TRUE(autoplay->Purchases().empty());

    engine::EventSystem::Current()->SetEnabled(true);
    Play();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(firstLand->Unlocked());
    ASSERT_EQ(Kinds(), (std::vector{Kind::Land}));
    EXPECT_GE(autoplay->Taps(), 1);
}

TEST_F(AutoplayTest, TheLevelUpPopupItOpensIsClosedByAPressOnItsButton) {
    Own(0, 0, 0);
    engine::Button* levelUp = GameWindow::Instance()->btnLevelUp;
    ASSERT_NE(levelUp, nullptr);
    int levelUpClicks = 0;
    levelUp->onClick().AddListener([&levelUpClicks] { ++levelUpClicks; });
    Game().Exp->SetValue(Game().ExpNeed());
    autoplay->Act();
    StepUntil([] { return LevelupWindow::Instance() && LevelupWindow::Instance()->hasOpen; });
    EXPECT_EQ(levelUpClicks, 1);
    int collectClicks = 0;
    LevelupWindow::Instance()->btnNo->onClick().AddListener([&collectClicks] { ++collectClicks; });
    StepUntil([this] { return !autoplay->Busy(); });
    EXPECT_EQ(collectClicks, 1);
    EXPECT_FALSE(LevelupWindow::Instance()->hasOpen);
    EXPECT_EQ(Game().Level->Value(), 2);
    EXPECT_EQ(autoplay->LevelUps(), 1);
}

TEST_F(AutoplayTest, WithAnAdReadyItWatchesThePopupsAdAndTakesTheLargerReward) {
    Own(0, 0, 0);
    Kit().Settings().fill = true;
    Kit().Settings().loadSeconds = 0.1f;
    Kit().Settings().adSeconds = 1.f;
    StepUntil([] { return Kit().IsRewardedAdReady(); });
    Game().Exp->SetValue(Game().ExpNeed());
    Play();
    EXPECT_EQ(autoplay->AdsWatched(), 1);
    EXPECT_EQ(Kit().Counts().rewarded, 1u);
    EXPECT_FALSE(LevelupWindow::Instance()->hasOpen) << "the ad's reward closed it";
    EXPECT_EQ(Game().Level->Value(), 2);
    RunFor(1.3);  // the diamonds' flight
    EXPECT_EQ(BuildStateReport()["diamondsBySource"]["popup"], 3 * (5 * 1 + 15));
}

TEST_F(AutoplayTest, ABoxIsTappedThroughTheTouchSurfaceAndItsPopupClosed) {
    Own(0, 0, 0);
    ResObj* box = WaveMgr::Instance()->AddFloat(true, true);
    ASSERT_NE(box, nullptr);
    RunFor(1.2);  // grown to its size
    Play();
    EXPECT_EQ(autoplay->BoxesTapped(), 1);
    EXPECT_EQ(box->State, EnumResObjState::Collected);
    ASSERT_NE(DiamondBoxWindow::Instance(), nullptr) << "the tap opened its pop-up";
    EXPECT_FALSE(DiamondBoxWindow::Instance()->hasOpen);
}

TEST_F(AutoplayTest, AFlyingBonusPopupOverTheHudIsClosedBeforeTheCardsArePressed) {
    // As when the flying bonus passes under a tap meant for a card.
    WindowMgr::Instance().OpenWindow<CashWindow>();
    ASSERT_TRUE(CashWindow::Instance()->hasOpen);
    BuildObj* firstLand = Island().GetNextBuildObj(1, true);
    Own(firstLand->WoodNeed, firstLand->StoneNeed, firstLand->SandNeed);
    Play();
    EXPECT_FALSE(CashWindow::Instance()->hasOpen);
    EXPECT_TRUE(firstLand->Unlocked()) << "the same round goes on to the cards";
}

TEST_F(AutoplayTest, TheSpeedOfferAndTheFlyingBonusArePressedWhenTheyShow) {
    Own(0, 0, 0);
    Kit().Settings().fill = true;
    Kit().Settings().loadSeconds = 0.1f;
    Kit().Settings().adSeconds = 1.f;
    GameWindow* hud = GameWindow::Instance();
    StepUntil([&] { return hud->btnSpeed->gameObject().ActiveInHierarchy(); });  // 40 s in
    Play();
    RunFor(1.5);  // the ad plays and pays
    EXPECT_TRUE(RewardMgr::Instance().GetRewardData(RewardType::DoubleSpeed)->IsReward());
    EXPECT_FALSE(hud->btnSpeed->gameObject().ActiveInHierarchy());

    StepUntil([&] { return hud->btnFly->gameObject().ActiveInHierarchy(); });  // 60 s in
    Play();
    ASSERT_NE(CashWindow::Instance(), nullptr);
    EXPECT_TRUE(CashWindow::Instance()->hasOpen) << "the bonus opens its cash pop-up";
    Play();  // the next round watches its ad
    RunFor(1.5);
    EXPECT_FALSE(CashWindow::Instance()->hasOpen);
}

}  // namespace
}  // namespace island
