/*
 * Plays the booted game through its HUD and checks that the screen agrees with the economy behind
 * it. Tests set counters such as Wood, Diamond or Exp directly, or tap HUD elements by path, then
 * read texts, colours, visibility and game state. Many checks follow a SetValue with no frame in
 * between, so the HUD has to update inside that call. Flying awards, the speed offer and the
 * flying bonus run on simulated time, and the half second spent in SetUp counts towards their
 * totals.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "HudFixture.h"
#include "boot/StateReport.h"
#include "core/EnumHelper.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/sdk/LocalAppEvents.h"
#include "engine/ui/Image.h"
#include "game/BuildObj.h"
#include "game/RewardMgr.h"
#include "game/SceneMgr.h"
#include "game/World.h"
#include "services/FBMgr.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"
#include "ui/util/BezierObj.h"
#include "ui/windows/BuildItem.h"
#include "view/CameraMgr.h"

namespace island::hud_test {
namespace {

class GameWindowTest : public HudTest {
  protected:
    // Counts the active children of the system canvas that carry a BezierObj. Inactive ones are
    // left out, so an icon that has been switched off no longer counts even if its object is still
    // there.
    static std::size_t FlyingDiamonds() {
        std::size_t n = 0;
        for (engine::Transform* child :
             UIRootTwoD::Instance()->systemCanvas->transform().Children())
            n += child->gameObject().ActiveSelf() && child->gameObject().GetComponent<BezierObj>();
        return n;
    }
    // A card shows that it can be paid for by the sprite on its button, so the sprite's name is
    // the sign read here. Renaming that sprite means changing this method too.
    static bool Usable(const BuildItem* card) {
        return card->imgBtn->GetSprite()->name == "Btn_bg@2x";
    }
    // Every "upgrade_purchase" the game logged, sent or still queued.
    static std::vector<FBMgr::Params> Purchases() {
        // Both places are searched because an event may have gone out or may still wait to be
        // sent. The first is skipped when there is no current SDK. An event present in both would
        // be counted twice, so a size of one also shows that it sits in a single place.
        std::vector<FBMgr::Params> found;
        if (const auto* sdk = engine::sdk::LocalAppEvents::Current()) {
            for (const auto& e : sdk->Logged()) {
                if (e.name == BuildItem::upgrade_purchase)
                    found.push_back(e.params);
            }
        }
        for (const auto& [name, params] : FBMgr::Instance().StoredComplexEvents()) {
            if (name == BuildItem::upgrade_purchase)
                found.push_back(params);
        }
        return found;
    }
    // Builds the expected parameters as a whole set, so a missing or extra entry fails the
    // comparison just as a wrong value does.
    static FBMgr::Params Purchase(const char* upgrade, std::int64_t level, std::int64_t cost) {
        FBMgr::Params p;
        p["upgrade"] = std::string(upgrade);
        p["upgrade_level"] = level;
        p["cost"] = cost;
        return p;
    }
    // Hands out the live record, so tests can both read the remaining boost and change it. The
    // record has to exist when this is called.
    static RewardData& Boost() {
        return *RewardMgr::Instance().GetRewardData(RewardType::DoubleSpeed);
    }
};

TEST_F(GameWindowTest, TheCountersShowTheEconomyFromTheStartAndFollowEveryChange) {
    EXPECT_EQ(TextAt("Res/txtWood"), "10");
    EXPECT_EQ(TextAt("Res/txtStone"), "10");
    EXPECT_EQ(TextAt("Res/txtSand"), "5");
    EXPECT_EQ(TextAt("Res/txtDiamond"), "0");
    EXPECT_EQ(TextAt("Level/txtLevel"), "1");

    // 999 keeps its digits while 1234 is shortened, so these two values lie on either side of the
    // point where the short form begins.
    Game().Wood->SetValue(1234);
    Game().Stone->SetValue(999);
    Game().Sand->SetValue(2'500'000);
    Game().Diamond->SetValue(47);
    Game().Level->SetValue(12);
    EXPECT_EQ(TextAt("Res/txtWood"), ToolMgr::GetCoinString(1234));
    EXPECT_NE(TextAt("Res/txtWood"), "1234") << "the short money text";
    EXPECT_EQ(TextAt("Res/txtStone"), "999");
    EXPECT_EQ(TextAt("Res/txtSand"), ToolMgr::GetCoinString(2'500'000));
    EXPECT_EQ(TextAt("Res/txtDiamond"), "47");
    EXPECT_EQ(TextAt("Level/txtLevel"), "12");
}

TEST_F(GameWindowTest, TheLevelBarFillsWithExperienceAndTheLevelUpButtonShowsWhenItIsEnough) {
    // Level 1 needs 160 experience. The bar shows exp / 160, so 50 gives 0.3125, and it stops at
    // 1, where 400 / 160 would be 2.5. The button appears from exactly 160, which the 159 and 160
    // rows pin down. The text is not capped and reads "400/160" in the last row.
    const struct {
        int exp;
        float fill;
        bool button;
    } cases[] = {{0, 0.f, false},
                 {50, 50.f / 160.f, false},
                 {159, 159.f / 160.f, false},
                 {160, 1.f, true},
                 {400, 1.f, true}};
    auto* fill = Obj("Level/progressbar/fill").GetComponent<engine::Image>();
    for (const auto& c : cases) {
        Game().Exp->SetValue(c.exp);
        EXPECT_FLOAT_EQ(fill->FillAmount(), c.fill) << c.exp;
        EXPECT_EQ(Shown("Level/UPGRADE"), c.button) << c.exp;
        EXPECT_EQ(TextAt("Level/progressbar/txtExp"), std::to_string(c.exp) + "/160");
    }
    TapOn("Level/UPGRADE");
    const auto& open = WindowMgr::Instance().openList;
    EXPECT_NE(std::find(open.begin(), open.end(), "LevelupWindow"), open.end())
        << "the button opens the level-up pop-up";
    // Levelling up empties the bar and names what the next level needs.
    Game().TryLevelUp();
    EXPECT_EQ(TextAt("Level/txtLevel"), "2");
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.f);
    EXPECT_FALSE(Shown("Level/UPGRADE"));
    // Experience stood at 400 from the last row. The level-up sets it to 0 and carries nothing
    // over, although 400 - 160 leaves 240.
    EXPECT_EQ(TextAt("Level/progressbar/txtExp"), "0/200");
}

TEST_F(GameWindowTest, TheFishingButtonTurnsFishingModeOffAndOn) {
    EXPECT_TRUE(Game().IsFishMode->Value());
    EXPECT_TRUE(Shown("fishing/open"));
    // One button works as a switch, so two taps must lead back to the starting state, with the
    // "open" child following the value both times.
    TapOn("fishing");
    EXPECT_FALSE(Game().IsFishMode->Value());
    EXPECT_FALSE(Shown("fishing/open"));
    TapOn("fishing");
    EXPECT_TRUE(Game().IsFishMode->Value());
    EXPECT_TRUE(Shown("fishing/open"));
}

TEST_F(GameWindowTest, ACardShowsItsCostsAgainstWhatThePlayerOwnsAndTurnsGreenWhenCovered) {
    const BuildItem* land = Hud()->land;
    ASSERT_NE(land->targetBuildObj, nullptr);
    const BuildObj& tile = *land->targetBuildObj;
    ASSERT_TRUE(tile.IsLand());
    // The player starts with 5 sand, so the tile must cost more than that for the card to begin
    // red. It must need no wood for the hidden wood line below to be right.
    ASSERT_GT(tile.SandNeed, 5);
    ASSERT_EQ(tile.WoodNeed, 0);
    const std::string need = "/" + ToolMgr::GetCoinString(tile.SandNeed);
    EXPECT_EQ(TextAt("land/Sand/count"), "5" + need);
    EXPECT_EQ(land->txtSandNeed->GetColor(), engine::Color(1.f, 0.f, 0.f, 1.f));
    EXPECT_FALSE(Usable(land));
    EXPECT_FALSE(Shown("land/Wood")) << "only the resources it needs";
    EXPECT_FALSE(Shown("land/Gold"));

    // Owning exactly the price is enough, so colour and button must change at this value and not
    // one above it.
    Game().Sand->SetValue(tile.SandNeed);
    EXPECT_EQ(TextAt("land/Sand/count"), std::to_string(tile.SandNeed) + need);
    EXPECT_EQ(land->txtSandNeed->GetColor(), engine::Color(0.f, 1.f, 0.f, 1.f));
    EXPECT_TRUE(Usable(land));

    // The survivor card sells upgrade 2 for diamonds.
    const BuildItem* survivors = Hud()->survivors;
    EXPECT_TRUE(Shown("survivors/Gold"));
    EXPECT_FALSE(Shown("survivors/Sand"));
    EXPECT_EQ(TextAt("survivors/Gold/count"), "0/300");
    EXPECT_FALSE(Usable(survivors));
    Game().Diamond->SetValue(300);
    EXPECT_EQ(TextAt("survivors/Gold/count"), "300/300");
    EXPECT_TRUE(Usable(survivors));
}

TEST_F(GameWindowTest, PressingTheLandCardUnlocksTheTileAndOffersTheNextOne) {
    // The build step of the tutorial has started.
    ASSERT_EQ(Guide(GuideId::ClickBuildBtn).GuideState(), GuideData::State::Starting);
    EXPECT_TRUE(Shown("land/Guide"));
    // Remembered here because the card moves on to another tile once this one is unlocked.
    BuildObj* tile = Hud()->land->targetBuildObj;
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->UnlockIndex, 1);

    // Short of sand, a press changes nothing.
    TapOn("land");
    EXPECT_FALSE(tile->Unlocked());
    EXPECT_EQ(Game().Sand->Value(), 5);
    EXPECT_EQ(Hud()->land->targetBuildObj, tile);

    Game().Sand->SetValue(100);
    TapOn("land");
    EXPECT_TRUE(tile->Unlocked());
    EXPECT_EQ(Game().Sand->Value(), 100 - tile->SandNeed);
    EXPECT_EQ(Guide(GuideId::ClickBuildBtn).GuideState(), GuideData::State::Completed);
    EXPECT_FALSE(Shown("land/Guide"));
    BuildObj* next = Hud()->land->targetBuildObj;
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, tile);
    EXPECT_TRUE(next->IsLand());
    EXPECT_FALSE(next->Unlocked());
    EXPECT_GE(next->UnlockIndex, 1);
    World& world = *SceneMgr::Instance()->CurWorld();
    ASSERT_EQ(Purchases().size(), 1u);
    // The expected level is the unlock count read now, after the purchase, so the event has to
    // carry the updated count and not the one from before the press.
    EXPECT_EQ(Purchases()[0], Purchase("Land", world.GetUnlockCount(true), tile->SandNeed));
    // The tile's five diamonds fly in 0.2 s later and arrive 1.2 s after that.
    RunFor(1.3);
    // 1.3 s is just short of the 0.2 + 1.2 = 1.4 s that the award takes, and 1.5 s is just past
    // it, so the two checks enclose the moment of payment.
    EXPECT_EQ(Game().Diamond->Value(), 0);
    RunFor(0.2);
    EXPECT_EQ(Game().Diamond->Value(), 5);
}

TEST_F(GameWindowTest, TheSurvivorCardBuysTheWorkerUpgradeUntilItsTopLevel) {
    NormalUpgradeData& workers = *Game().GetUpgradeData(GameMgr::WorkerCountUpgradeId);
    Game().Diamond->SetValue(1000);
    TapOn("survivors");
    EXPECT_EQ(workers.Level.Value(), 1);
    // The price rises with the level: 300 of the 1000 diamonds are taken, and the card at once
    // offers the next step for 900. The event carries the level reached, 1, and the price paid,
    // 300.
    EXPECT_EQ(Game().Diamond->Value(), 700);
    EXPECT_EQ(TextAt("survivors/Gold/count"), "700/900");
    ASSERT_EQ(Purchases().size(), 1u);
    EXPECT_EQ(Purchases()[0], Purchase("Survivors", 1, 300));

    workers.Level.SetValue(workers.MaxLevel);
    // With this many diamonds a lack of money cannot be what stops the purchase, so the top level
    // must be.
    Game().Diamond->SetValue(100'000);
    TapOn("survivors");
    EXPECT_EQ(workers.Level.Value(), workers.MaxLevel);
    EXPECT_EQ(Game().Diamond->Value(), 100'000) << "nothing spent at the top level";
    EXPECT_EQ(Purchases().size(), 1u) << "and nothing reported";
}

TEST_F(GameWindowTest, AnAwardFliesHalfAsManyIconsAndPaysInFullOnePointTwoSecondsLater) {
    // The icon count is half the award, rounded down, but at least 1 and at most 15: 1 / 2 would
    // give 0 and shows 1, 9 gives 4, and 40 would give 20 but shows 15.
    const struct {
        int count;
        std::size_t icons;
        bool overWorld;
    } cases[] = {{1, 1, true}, {9, 4, false}, {40, 15, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const int before = Game().Diamond->Value();
        if (c.overWorld)
            Hud()->GetDiamond(glm::vec3(0.f), c.count);
        else
            Hud()->GetDiamond(c.count);
        EXPECT_EQ(FlyingDiamonds(), c.icons);
        // The award is booked in one sum at 1.2 s: 1.15 s is before that moment, 1.25 s after it.
        // The further 2 s let the icons finish, so the next case counts from zero.
        RunFor(1.15);
        EXPECT_EQ(Game().Diamond->Value(), before);
        RunFor(0.1);
        EXPECT_EQ(Game().Diamond->Value(), before + c.count);
        RunFor(2.0);
        EXPECT_EQ(FlyingDiamonds(), 0u);
    }
    // An award over the island starts where that point is seen on screen;
    // the others start in the middle of the screen.
    const glm::vec3 tile{3.f, 0.8f, -3.f};
    const glm::vec3 seen = CameraMgr::Instance()->MainCamera->WorldToScreenPoint(tile);
    // An award of 2 flies one icon, so two awards give two start points. The checks below depend
    // on child order: the icon of the award over the tile comes first.
    Hud()->GetDiamond(tile, 2);
    Hud()->GetDiamond(2);
    std::vector<glm::vec3> starts;
    for (engine::Transform* child : UIRootTwoD::Instance()->systemCanvas->transform().Children()) {
        if (auto* b = child->gameObject().GetComponent<BezierObj>();
            b && child->gameObject().ActiveSelf())
            starts.push_back(b->startPos);
    }
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_NEAR(starts[0].x, seen.x, 1.f);
    EXPECT_NEAR(starts[0].y, seen.y, 1.f);
    // The middle of the 750 x 1334 screen set in SetUp: 750 / 2 and 1334 / 2.
    EXPECT_NEAR(starts[1].x, 375.f, 1.f);
    EXPECT_NEAR(starts[1].y, 667.f, 1.f);
    RunFor(2.5);

    // Overlapping awards all arrive.
    Game().Diamond->SetValue(0);
    // The first award lands at 1.2 s and the second, launched at 0.5 s, at 1.7 s; the run ends at
    // 2.0 s. Payment has to add to the balance found on arrival: writing the balance at launch
    // plus the award would leave 4 instead of 7.
    Hud()->GetDiamond(3);
    RunFor(0.5);
    Hud()->GetDiamond(4);
    RunFor(1.5);
    EXPECT_EQ(Game().Diamond->Value(), 7);
}

TEST_F(GameWindowTest, TheSpeedOfferComesEveryFortySecondsAndGrantsTheBoostOnlyForAWatchedAd) {
    RunFor(39.0);  // 39.5 s since the HUD opened
    EXPECT_FALSE(Shown("BtnSpeed"));
    RunFor(1.0);
    ASSERT_TRUE(Shown("BtnSpeed"));
    // The offer came at 40 s and ends at 50 s; this run stops at 50.5 s.
    RunFor(10.0);
    EXPECT_FALSE(Shown("BtnSpeed")) << "it hides itself after ten seconds";

    // Closed before its end, the ad grants nothing.
    RunFor(30.0);  // 80.5 s
    ASSERT_TRUE(Shown("BtnSpeed"));
    TapOn("BtnSpeed");
    EXPECT_FALSE(Shown("BtnSpeed"));
    Step(2);
    ASSERT_TRUE(Kit().IsShowing());
    Kit().Close();
    // Longer than the whole one-second ad, so a reward granted despite the early close would have
    // shown by now.
    RunFor(2.0);
    EXPECT_FALSE(Boost().IsReward());

    // Watched to the end, it grants thirty seconds.
    RunFor(38.0);  // 120.5 s
    ASSERT_TRUE(Shown("BtnSpeed"));
    TapOn("BtnSpeed");
    RunFor(1.5);
    EXPECT_TRUE(Boost().IsReward());
    // The boost is already counting down. The ad takes 1 s of the 1.5 s run, so about half a
    // second of the thirty is gone, hence a range and not an exact 30.
    EXPECT_GE(Boost().RewardValue(), 29.f);
    EXPECT_LE(Boost().RewardValue(), 30.f);

    // Never offered while a boost runs; offered again once it has run out.
    Boost().AddReward(60);
    // The added 60 s outlast this run, so the boost is still active when the offer at 160 s would
    // be due. Setting the value to zero then ends it by hand, and the offer due at 200 s appears.
    RunFor(40.0);  // 162 s
    EXPECT_FALSE(Shown("BtnSpeed"));
    Boost().SetRewardValue(0.f);
    RunFor(40.0);  // 202 s
    EXPECT_TRUE(Shown("BtnSpeed"));

    // Without an ad to show there is no offer.
    Kit().SetFill(false);
    RunFor(50.0);
    EXPECT_FALSE(Shown("BtnSpeed"));
}

TEST_F(GameWindowTest, TheFlyingBonusCurvesThroughItsWayPointsAndRestsAtTheLast) {
    const std::vector<glm::vec3> points = Hud()->paths;
    ASSERT_GE(points.size(), 3u);
    RunFor(59.0);  // 59.5 s since the HUD opened
    EXPECT_FALSE(Shown("BtnFly"));
    // Steps frame by frame to catch the moment the bonus appears. One longer run could let it move
    // away from its start before the trail begins.
    for (int i = 0; i < 60 && !Shown("BtnFly"); ++i)
        Step(1);
    ASSERT_TRUE(Shown("BtnFly"));
    engine::Transform& fly = Obj("BtnFly").transform();
    std::vector<glm::vec3> trail{fly.Position()};
    // Recording a position after each frame keeps neighbouring samples close together. The
    // distance limit of 4 below needs that, as a coarse trail could jump past a way point.
    for (int i = 0; i < 20 * 60; ++i) {
        Step(1);
        trail.push_back(fly.Position());
    }
    EXPECT_LT(glm::distance(trail.front(), points.front()), 2.f) << "it starts at the first";
    // It passes through every way point...
    for (const glm::vec3& p : points) {
        float nearest = std::numeric_limits<float>::max();
        for (const glm::vec3& t : trail)
            nearest = std::min(nearest, glm::distance(t, p));
        EXPECT_LT(nearest, 4.f) << p.x << ", " << p.y;
    }
    // ...on a curve, not straight from one to the next.
    float widest = 0.f;
    // For a recorded position and a leg from a to b, along is the projection onto the leg as a
    // fraction of its length, and off is the distance from the leg's line. With ab = (100, 0) and
    // t - a = (50, 10), along is 5000 / 10000 = 0.5 and off is 10. The stretch from 0.3 to 0.7 is
    // used because near the way points even a curved path comes close to the straight line.
    for (const glm::vec3& t : trail) {
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const glm::vec3 a = points[i], b = points[i + 1];
            const glm::vec3 ab = b - a;
            const float along = glm::dot(t - a, ab) / glm::dot(ab, ab);
            if (along > 0.3f && along < 0.7f) {
                const float off = glm::length(t - (a + along * ab));
                // A position 40 or more away from a leg of length 100 is taken to belong to
                // another leg and left out, so it cannot pass for a bend.
                if (off < 0.4f * glm::length(ab))
                    widest = std::max(widest, off);
            }
        }
    }
    EXPECT_GT(widest, 8.f) << "the path bends between the way points";
    RunFor(3.0);
    EXPECT_LT(glm::distance(fly.Position(), points.back()), 1.f) << "it rests at the last";
    EXPECT_TRUE(Shown("BtnFly"));

    TapOn("BtnFly");
    EXPECT_FALSE(Shown("BtnFly"));
    // The press has to end the tween as well as hide the object, or the flight would go on unseen.
    EXPECT_FALSE(Hud()->tweenerFly.IsActive());
    const auto& open = WindowMgr::Instance().openList;
    EXPECT_NE(std::find(open.begin(), open.end(), "CashWindow"), open.end())
        << "the bonus opens the cash pop-up";
    WindowMgr::Instance().CloseWindow("CashWindow");

    // Without an ad to show there is no bonus.
    Kit().SetFill(false);
    RunFor(60.0);
    EXPECT_FALSE(Shown("BtnFly"));
}

TEST_F(GameWindowTest, TheUpgradeHintShowsWhileAnUpgradeIsAffordable) {
    EXPECT_FALSE(Shown("Upgrade/Image (3)"));
    EXPECT_FALSE(Shown("Upgrade/Guide"));
    Game().Diamond->SetValue(25);  // the worker-speed upgrade's price
    EXPECT_TRUE(Shown("Upgrade/Image (3)"));
    EXPECT_EQ(Guide(GuideId::ClickUpgradeBtn).GuideState(), GuideData::State::Starting);
    EXPECT_TRUE(Shown("Upgrade/Guide"));
    // 25 is enough and 24 is not, so the hint has to follow the balance down as well as up.
    Game().Diamond->SetValue(24);
    EXPECT_FALSE(Shown("Upgrade/Image (3)"));
    EXPECT_TRUE(Shown("Upgrade/Guide")) << "the tutorial step stays until it is done";
}

TEST_F(GameWindowTest, TheBuildPanelDescribesAnObjectAndHidesOnceItIsBought) {
    EXPECT_FALSE(Shown("building"));
    BuildObj* tree = Hud()->build->targetBuildObj;
    ASSERT_NE(tree, nullptr);
    Hud()->OpenBuildUi(tree);
    ASSERT_TRUE(Shown("building"));
    EXPECT_EQ(TextAt("building/building/TxtTittle"),
              EnumHelper<EnumBuildType>::ToString(tree->BuildType));
    EXPECT_FALSE(TextAt("building/building/txtContent").empty());
    // The expected values come from the object itself, so the test holds for whichever object is
    // offered. "button (1)" shows while the object cannot be unlocked, hence the negation.
    EXPECT_EQ(Shown("building/building/Res/Wood"), tree->NeedWood());
    EXPECT_EQ(Shown("building/building/Res/Sand"), tree->NeedSand());
    EXPECT_EQ(Shown("building/building/button/button (1)"), !tree->CanUnlock());
    TapOn("building/close");
    EXPECT_FALSE(Shown("building"));

    Hud()->OpenBuildUi(tree);
    Game().Wood->SetValue(1000);
    Game().Sand->SetValue(1000);
    Game().Stone->SetValue(1000);
    EXPECT_FALSE(Shown("building/building/button/button (1)")) << "it can be built now";
    ASSERT_TRUE(tree->TryUnlock());
    // The object was unlocked directly and not through the panel. This gives the panel one more
    // resource change after the unlock, by which time it has to be closed.
    Game().Wood->SetValue(999);
    EXPECT_FALSE(Shown("building")) << "a bought object's panel closes";
    Hud()->OpenBuildUi(nullptr);
    EXPECT_FALSE(Shown("building"));
}

TEST_F(GameWindowTest, TheStateReportShowsTheTextsTheHudShows) {
    Game().Wood->SetValue(1500);
    // The report is a snapshot, so the wood has to be changed before it is built.
    const nlohmann::ordered_json report = BuildStateReport();
    const auto& hud = report["hud"];
    EXPECT_EQ(hud["wood"], ToolMgr::GetCoinString(1500));
    EXPECT_EQ(hud["stone"], "10");
    EXPECT_EQ(hud["sand"], "5");
    EXPECT_EQ(hud["diamond"], "0");
    EXPECT_EQ(hud["level"], "1");
    const auto& land = hud["cards"]["land"];
    EXPECT_EQ(land["sand"], TextAt("land/Sand/count"));
    EXPECT_FALSE(land.contains("wood")) << "a line the card does not show";
    EXPECT_EQ(land["usable"], false);
    EXPECT_EQ(hud["cards"]["survivors"]["diamond"], "0/300");
    const auto& windows = report["windows"];
    EXPECT_NE(std::find(windows.begin(), windows.end(), "GameWindow"), windows.end());
}

}  // namespace
}  // namespace island::hud_test
