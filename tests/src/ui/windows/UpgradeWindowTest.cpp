/*
 * Plays the upgrade screen the way a player does: taps go in through the driver at the screen
 * point where a button is drawn, and the results are read back from the game data, the window's
 * items and the tutorial steps. An item's index ties it to the upgrade data of the same index, so
 * 0 and 1 mean the same upgrade on both sides. The diamond balance is the state the tests share
 * with the screen: it decides what a tap can buy, whether an item is covered, and when the
 * tutorial starts.
 */
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "core/Send.h"
#include "engine/ui/Button.h"
#include "ui/WindowMgr.h"
#include "ui/windows/UpgradeItem.h"
#include "ui/windows/UpgradeWindow.h"

namespace island::hud_test {
namespace {

class UpgradeWindowTest : public HudTest {
  protected:
    static UpgradeWindow* Screen() { return UpgradeWindow::Instance(); }
    static bool IsOpen() { return Screen()->hasOpen; }
    // The index is checked by at(), which throws for an item the list does not hold.
    static UpgradeItem& Item(int i) { return *Screen()->itemList.at(static_cast<std::size_t>(i)); }
    static bool Greyed(int i) { return Item(i).goNone->ActiveSelf(); }
    // A tap on an item's button where it is drawn.
    void TapItem(int i) {
        // The point comes from the button's current transform, so the tap still lands if the
        // layout changes.
        const auto& rt = *Item(i).btnUpgrade->gameObject().GetComponent<engine::RectTransform>();
        const glm::vec3 p = ToolMgr::Instance().GetWidgetWorldPoint(rt);
        driver->Tap({p.x, p.y});
        // One frame has to pass before the result of the tap is read.
        Step(1);
    }
};

TEST_F(UpgradeWindowTest, EachItemOffersTheUpgradeOfItsIndexWithItsPriceAndLevel) {
    TapOn("Upgrade");
    ASSERT_TRUE(IsOpen());
    ASSERT_EQ(Screen()->itemList.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Item(i).upgradeData, Game().GetUpgradeData(i));
        // The label is one ahead of the stored level: a level of 0 reads "Lv.1", and after one
        // purchase a level of 1 reads "Lv.2".
        EXPECT_EQ(Item(i).txtLevel->GetText(), "Lv.1");
    }
    EXPECT_EQ(Item(0).txtCount->GetText(), ToolMgr::GetCoinString(40));
    EXPECT_EQ(Item(1).txtCount->GetText(), ToolMgr::GetCoinString(25));
}

TEST_F(UpgradeWindowTest, APressBuysOneLevelWhenAffordableAndTheCoverFollowsTheBalance) {
    Game().Diamond->SetValue(100);
    TapOn("Upgrade");
    ASSERT_TRUE(IsOpen());
    EXPECT_FALSE(Greyed(0));
    // The log is set up before the first tap, so its count covers both the purchase and the
    // refused press that follows.
    MessageLog upgrades(SendType::Upgrade);
    TapItem(0);
    EXPECT_EQ(Game().GetUpgradeData(0)->Level.Value(), 1);
    // The first level costs 40, so 100 leaves 60. The next costs 80, which is why the item is
    // covered again.
    EXPECT_EQ(Game().Diamond->Value(), 60);
    EXPECT_EQ(Item(0).txtLevel->GetText(), "Lv.2");
    EXPECT_EQ(Item(0).txtCount->GetText(), ToolMgr::GetCoinString(80));
    EXPECT_EQ(upgrades.Count(), 1u);
    EXPECT_TRUE(Greyed(0)) << "60 diamonds do not buy the next level at 80";
    EXPECT_TRUE(Shown("Upgrade/Image (3)")) << "the worker speed is still affordable";

    // Short of the price, a press buys nothing and sends nothing.
    TapItem(0);
    EXPECT_EQ(Game().GetUpgradeData(0)->Level.Value(), 1);
    EXPECT_EQ(Game().Diamond->Value(), 60);
    EXPECT_EQ(upgrades.Count(), 1u);

    // The cover follows the balance while the screen is closed too.
    WindowMgr::Instance().CloseWindow<UpgradeWindow>();
    RunFor(0.5);
    ASSERT_FALSE(IsOpen());
    // Exactly the price of the second level: a balance equal to the price is enough to lift the
    // cover.
    Game().Diamond->SetValue(80);
    EXPECT_FALSE(Greyed(0));

    // At the top level it stays covered whatever the balance.
    Game().GetUpgradeData(0)->Level.SetValue(50);
    Game().Diamond->SetValue(1'000'000);
    EXPECT_TRUE(Greyed(0));
}

TEST_F(UpgradeWindowTest, TheCloseButtonClosesTheScreen) {
    TapOn("Upgrade");
    ASSERT_TRUE(IsOpen());
    const auto& rt = *Screen()->btnClose->gameObject().GetComponent<engine::RectTransform>();
    const glm::vec3 p = ToolMgr::Instance().GetWidgetWorldPoint(rt);
    driver->Tap({p.x, p.y});
    Step(1);
    EXPECT_FALSE(IsOpen());
    // The window counts as closed one frame after the tap, but its object is checked for being
    // inactive only after another half second.
    RunFor(0.5);
    EXPECT_FALSE(Screen()->gameObject().ActiveInHierarchy());
}

TEST_F(UpgradeWindowTest, TheTutorialLeadsFromTheUpgradeButtonToTheSpeedUpgrade) {
    // Pressing the upgrade button before its step has started completes nothing.
    TapOn("Upgrade");
    EXPECT_EQ(Guide(GuideId::ClickUpgradeBtn).GuideState(), GuideData::State::NotStart);
    EXPECT_EQ(Guide(GuideId::ClickUpgradeSpeed).GuideState(), GuideData::State::NotStart);
    EXPECT_FALSE(Item(1).goGuide->ActiveSelf());
    WindowMgr::Instance().CloseWindow<UpgradeWindow>();
    RunFor(0.5);

    // 100 diamonds also pay for both purchases below, 40 and then 25, so neither tap can fail for
    // want of money.
    Game().Diamond->SetValue(100);
    ASSERT_EQ(Guide(GuideId::ClickUpgradeBtn).GuideState(), GuideData::State::Starting);
    TapOn("Upgrade");
    ASSERT_TRUE(IsOpen());
    EXPECT_EQ(Guide(GuideId::ClickUpgradeBtn).GuideState(), GuideData::State::Completed);
    EXPECT_FALSE(Shown("Upgrade/Guide"));
    EXPECT_EQ(Guide(GuideId::ClickUpgradeSpeed).GuideState(), GuideData::State::Starting);
    EXPECT_TRUE(Item(1).goGuide->ActiveSelf()) << "the hint points at the speed upgrade";
    EXPECT_FALSE(Item(0).goGuide->ActiveSelf());

    // Buying the other upgrade leaves the step running.
    TapItem(0);
    EXPECT_EQ(Guide(GuideId::ClickUpgradeSpeed).GuideState(), GuideData::State::Starting);
    TapItem(1);
    EXPECT_EQ(Game().GetUpgradeData(1)->Level.Value(), 1);
    EXPECT_EQ(Guide(GuideId::ClickUpgradeSpeed).GuideState(), GuideData::State::Completed);
    EXPECT_FALSE(Item(1).goGuide->ActiveSelf());
}

}  // namespace
}  // namespace island::hud_test
