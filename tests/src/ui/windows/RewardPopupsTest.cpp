/*
 * Checks what the reward pop-ups pay, when they open and close, and how a rewarded ad changes the
 * sum. A typical test boots the game at a fixed time, makes an ad ready, opens a window, presses
 * its buttons at their place on screen and waits out the diamonds' flight before reading the
 * balance. Booting has to come before ConfigureAds, which stores the ad kit pointer that other
 * helpers and tests use. The welcome-back tests also restart the game or move the clock to create
 * time away.
 */
#include <chrono>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "boot/StateReport.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/sdk/LocalAdKit.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/DiamondLedger.h"
#include "game/GameMgr.h"
#include "game/ResObj.h"
#include "game/WaveMgr.h"
#include "src/game/GameBootFixture.h"
#include "ui/WindowMgr.h"
#include "ui/util/Util.h"
#include "ui/windows/CashWindow.h"
#include "ui/windows/DiamondBoxWindow.h"
#include "ui/windows/LevelupWindow.h"
#include "ui/windows/WelcomeBackWindow.h"
#include "view/CameraMgr.h"

namespace island {
namespace {

using namespace std::chrono_literals;

// The real game at level 1, with the local ad kit: ads load in half a
// second and play for one. Every press goes through the event system at
// the button's place on screen, as a player's finger does.
class RewardPopupsTest : public GameBootTest {
  protected:
    // Used both for the kit's setting and for the waits, so a change of the ad's length keeps them
    // in step.
    static constexpr float AdSeconds = 1.f;

    void BootGame(engine::DateTime start = At("2026-12-22 12:00:00")) {
        Boot(start);
        ConfigureAds();
    }
    // Runs after Boot or Restart, because it takes whichever ad kit is current at that moment.
    // ASSERT returns from the enclosing function without a value, so this method and the other
    // helpers that use it have to stay void.
    void ConfigureAds() {
        kit = engine::sdk::LocalAdKit::Current();
        ASSERT_NE(kit, nullptr);
        kit->Settings().loadSeconds = 0.5f;
        kit->Settings().adSeconds = AdSeconds;
        RunFor(1.2);  // the ad loading since boot is ready
        ASSERT_TRUE(kit->IsRewardedAdReady());
    }

    static GameMgr& Game() { return *GameMgr::Instance(); }
    static int Diamonds() { return Game().Diamond->Value(); }
    // Sets exactly the amount needed, the smallest that allows a level-up.
    static void EnoughExperience() { Game().Exp->SetValue(Game().ExpNeed()); }

    // A tap at the centre of the control at `path` below the window.
    void Press(BaseWindow* window, const std::string& path) {
        ASSERT_NE(window, nullptr);
        engine::Transform* t = window->transform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        auto* rect = dynamic_cast<engine::RectTransform*>(t);
        ASSERT_NE(rect, nullptr) << path;
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and
        // (300, 260) give (200, 230). The result is used as a screen point as it stands, with the
        // depth dropped.
        glm::vec3 corners[4];
        rect->GetWorldCorners(corners);
        driver->Tap(glm::vec2((corners[0] + corners[2]) * 0.5f));
    }
    // Presses the ad button and watches the ad to its end.
    void WatchAd(BaseWindow* window, const std::string& adButton) {
        Press(window, adButton);
        ASSERT_TRUE(kit->IsShowing()) << "the ad is on screen";
        // The extra 0.3 s leaves room for the reward to be handed over after the ad has ended.
        RunFor(AdSeconds + 0.3);
    }
    // Lets paid diamonds arrive (their flight takes 1.2 s).
    void LetDiamondsArrive() { RunFor(1.4); }

    // A missing label gives a text that matches no expected amount, so the check fails with a
    // readable message instead of a crash.
    static std::string Shown(engine::Text* txtGet) {
        return txtGet ? txtGet->GetText() : std::string("(no text)");
    }
    static bool Covered(engine::GameObject* goNone) { return goNone && goNone->ActiveSelf(); }

    engine::sdk::LocalAdKit* kit = nullptr;
};

struct PayCase {
    const char* name;
    // Called after the boot of its own case, so it looks up the window of the game that is then
    // running.
    std::function<BaseWindow*()> open;
    const char* button;
    bool watchAd;
    const char* shown;  // the base amount on the pop-up
    int paid;
};

TEST_F(RewardPopupsTest, AtLevelOneEachPopupShowsItsAmountAndPaysItsButtonsMultiple) {
    auto openLevelup = [] {
        WindowMgr::Instance().OpenWindow<LevelupWindow>();
        return static_cast<BaseWindow*>(LevelupWindow::Instance());
    };
    auto openCash = [] {
        WindowMgr::Instance().OpenWindow<CashWindow>();
        return static_cast<BaseWindow*>(CashWindow::Instance());
    };
    auto openBox = [] {
        DiamondBoxWindow::Instance()->TryOpen();
        return static_cast<BaseWindow*>(DiamondBoxWindow::Instance());
    };
    // With the ad, the level-up pays 3 x 20 = 60, the diamond box 5 x 12 = 60 and the cash 1 x 65.
    // Declining the cash pays nothing. The level-up rows set no experience, and the pop-up pays
    // all the same.
    const PayCase cases[] = {
        {"level-up, claim", openLevelup, "box/BtnNo", false, "20", 20},
        {"level-up, ad", openLevelup, "box/BtnAd", true, "20", 60},
        {"cash, declined", openCash, "box/BtnNo", false, "65", 0},
        {"cash, ad", openCash, "box/BtnAd", true, "65", 65},
        {"diamond box, collect", openBox, "Bg/BtnNo", false, "12", 12},
        {"diamond box, ad", openBox, "Bg/Btn_coin", true, "12", 60},
    };
    for (const PayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The ledger's total is compared with this case's payment alone, not with a difference as
        // the balance is, so a case must not inherit payments from the one before.
        FreshStore();
        BootGame();
        BaseWindow* window = c.open();
        ASSERT_NE(window, nullptr);
        RunFor(0.5);  // the opening animation
        ASSERT_TRUE(window->hasOpen);
        auto* txtGet = Util::GetChildControl<engine::Text>(
            window, window->WindowName() == "LevelupWindow" || window->WindowName() == "CashWindow"
                        ? "box/TxtGet"
                        : "Bg/TxtGet");
        EXPECT_EQ(Shown(txtGet), c.shown);
        const int before = Diamonds();
        if (c.watchAd)
            WatchAd(window, c.button);
        else
            Press(window, c.button);
        EXPECT_FALSE(window->hasOpen) << "the pop-up closes";
        LetDiamondsArrive();
        EXPECT_EQ(Diamonds() - before, c.paid);
        EXPECT_EQ(DiamondLedger::Instance().Total(DiamondSource::Popup), c.paid);
        // Read after the window has closed: the paid sum has to stay in the report although "open"
        // is false.
        const auto report = BuildStateReport()["popups"][window->WindowName()];
        EXPECT_EQ(report["paid"], c.paid);
        EXPECT_EQ(report["open"], false);
    }
}

TEST_F(RewardPopupsTest, CollectingTheLevelUpRaisesTheLevelWhenAllowedAndPaysEitherWay) {
    BootGame();
    EnoughExperience();
    WindowMgr::Instance().OpenWindow<LevelupWindow>();
    RunFor(0.5);
    Press(LevelupWindow::Instance(), "box/BtnNo");
    LetDiamondsArrive();
    EXPECT_EQ(Game().Level->Value(), 2);
    EXPECT_EQ(Game().Exp->Value(), 0);
    EXPECT_EQ(Diamonds(), 20) << "the amount of level 1, the level before the level-up";

    // At level 2 without the experience: 25 paid, the level stays.
    WindowMgr::Instance().OpenWindow<LevelupWindow>();
    RunFor(0.5);
    EXPECT_EQ(Shown(LevelupWindow::Instance()->txtGet), "25");
    Press(LevelupWindow::Instance(), "box/BtnNo");
    LetDiamondsArrive();
    // The first level-up put the experience back to 0, so the level cannot rise again. The balance
    // is 20 + 25 = 45.
    EXPECT_EQ(Game().Level->Value(), 2);
    EXPECT_EQ(Diamonds(), 45);
}

TEST_F(RewardPopupsTest, AnAdClosedEarlyPaysNothingAndLeavesThePopupOpenWithItsAmount) {
    BootGame();
    DiamondBoxWindow* box = DiamondBoxWindow::Instance();
    box->TryOpen();
    RunFor(0.5);
    Press(box, "Bg/Btn_coin");
    ASSERT_TRUE(kit->IsShowing());
    kit->Close();
    // Longer than the 1.2 s flight, so a payment started by the early close would have arrived.
    RunFor(2.0);
    EXPECT_TRUE(box->hasOpen);
    EXPECT_EQ(Shown(box->txtGet), "12");
    EXPECT_EQ(Diamonds(), 0);
    Press(box, "Bg/BtnNo");  // the other button still works
    LetDiamondsArrive();
    EXPECT_EQ(Diamonds(), 12);
}

TEST_F(RewardPopupsTest, WithoutAnAdTheAdButtonIsCoveredAndAPressPaysNothingUntilOneIsReady) {
    BootGame();
    kit->SetFill(false);
    EnoughExperience();
    WindowMgr::Instance().OpenWindow<LevelupWindow>();
    RunFor(0.5);
    LevelupWindow* w = LevelupWindow::Instance();
    EXPECT_TRUE(Covered(w->goNone));
    Press(w, "box/BtnAd");
    // These 2.5 s cover an ad of 1 s and a flight of 1.2 s, so a payment set off by the press
    // would be in the balance by now.
    RunFor(AdSeconds + 1.5);
    EXPECT_EQ(kit->Counts().shown, 0u);
    EXPECT_TRUE(w->hasOpen) << "the pop-up stays open";
    EXPECT_EQ(Diamonds(), 0);
    EXPECT_EQ(Game().Level->Value(), 1);

    // Fill comes back: the cover goes at the next check, within a second
    // of the ad being loaded.
    kit->SetFill(true);
    // 0.5 s for the ad to load, then 1.1 s to take in the next check.
    RunFor(0.5 + 1.1);
    EXPECT_FALSE(Covered(w->goNone));
    WatchAd(w, "box/BtnAd");
    LetDiamondsArrive();
    EXPECT_EQ(Diamonds(), 60);
    EXPECT_EQ(Game().Level->Value(), 2);
}

TEST_F(RewardPopupsTest, ARewardArrivingAfterThePopupWasCollectedPaysNothingMore) {
    BootGame();
    EnoughExperience();
    WindowMgr::Instance().OpenWindow<LevelupWindow>();
    RunFor(0.5);
    LevelupWindow* w = LevelupWindow::Instance();
    Press(w, "box/BtnAd");
    ASSERT_TRUE(kit->IsShowing());
    w->OnBtnNo();  // collected while the ad plays (the ad covers the button on a phone)
    RunFor(AdSeconds + 0.3);
    // Proves that the ad did hand over its reward, so the balance of 20 is not due to a missing
    // one. Paying both would make 20 + 60 = 80.
    EXPECT_EQ(kit->Counts().rewarded, 1u);
    LetDiamondsArrive();
    EXPECT_EQ(Diamonds(), 20);
    EXPECT_EQ(Game().Level->Value(), 2);
}

TEST_F(RewardPopupsTest, TappingAFloatingDiamondBoxOpensItsPopup) {
    BootGame();
    ResObj* box = WaveMgr::Instance()->AddFloat(true, true);
    ASSERT_NE(box, nullptr);
    RunFor(1.2);  // grown to its size
    // A finger on the box, through the touch surface and the picking.
    const engine::Camera* camera = CameraMgr::Instance()->MainCamera;
    ASSERT_NE(camera, nullptr);
    // Worked out after the growth and right before the tap, so the tap meets the box where it is
    // at that moment.
    const glm::vec3 onScreen = camera->WorldToScreenPoint(box->transform().Position());
    driver->Tap(glm::vec2(onScreen));
    DiamondBoxWindow* w = DiamondBoxWindow::Instance();
    EXPECT_TRUE(w->hasOpen);
    EXPECT_EQ(Shown(w->txtGet), "12");
    RunFor(0.5);
    Press(w, "Bg/BtnNo");
    LetDiamondsArrive();
    EXPECT_EQ(Diamonds(), 12);
    EXPECT_EQ(box->State, EnumResObjState::Collected);
    box->OnClick();  // the box is gone: a second tap opens nothing
    EXPECT_FALSE(w->hasOpen);
}

// ---- welcome back ----

TEST_F(RewardPopupsTest, TheWelcomeBackAmountGrowsWithTheTimeAwayUpToTwoHours) {
    // The reward is time x (2 x level + 200) / 7200, rounded up, with the time held between 0 and
    // 7200 s. At level 1 the full sum is 202, so 400 s give 80800 / 7200 = 11.2 and thus 12. The
    // large negative time must give 0, not a negative sum.
    const struct {
        double away;
        int level;
        int reward;
    } cases[] = {
        {400, 1, 12},     // ceil(400 x 202 / 7200)
        {300, 1, 9},      // ceil(8.42)
        {7200, 1, 202},   // a full two hours
        {36000, 1, 202},  // ten hours count as two
        {3600, 50, 150},  // half of 2 x 50 + 200
        {-1e9, 1, 0},     // a first start
    };
    for (const auto& c : cases)
        EXPECT_EQ(WelcomeBackWindow::RewardFor(c.away, c.level), c.reward)
            << c.away << " s at level " << c.level;
}

TEST_F(RewardPopupsTest, AReturnOpensTheWelcomeBackPopupFromTwoMinutesAwayWithTenOrMore) {
    // Two separate limits are at work. By the formula 119 s would come to 4, yet the reward stays
    // 0 because the absence is under 120 s. For 300 s the 9 is stored, but the window stays shut.
    const struct {
        std::chrono::seconds away;
        bool opens;
        int reward;
    } cases[] = {
        {119s, false, 0},  // too short: nothing weighed
        {300s, false, 9},  // weighed, below 10
        {400s, true, 12},
        {10h, true, 202},
    };
    const engine::DateTime first = At("2026-12-22 12:00:00");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away.count());
        FreshStore();
        Boot(first);
        EXPECT_FALSE(WelcomeBackWindow::Instance()->hasOpen) << "a first start welcomes nothing";
        Restart(first + c.away);
        // Looked up again after the restart, so that the window checked belongs to the restarted
        // game.
        WelcomeBackWindow* w = WelcomeBackWindow::Instance();
        EXPECT_EQ(w->hasOpen, c.opens);
        EXPECT_EQ(w->reward, c.reward);
        if (c.opens) {
            EXPECT_EQ(Shown(w->txtGet), std::to_string(c.reward));
        }
    }
}

TEST_F(RewardPopupsTest, TheWelcomeBackAdDoublesTheAmountAndCollectingPaysItOnce) {
    const engine::DateTime first = At("2026-12-22 12:00:00");
    Boot(first);
    Restart(first + 400s);
    ConfigureAds();
    WelcomeBackWindow* w = WelcomeBackWindow::Instance();
    ASSERT_TRUE(w->hasOpen);
    WatchAd(w, "Bg/Btn_coin");
    EXPECT_FALSE(w->hasOpen);
    LetDiamondsArrive();
    // 400 s away at level 1 are worth 12, and the ad pays twice that.
    EXPECT_EQ(Diamonds(), 24);
}

TEST_F(RewardPopupsTest, ComingBackFromTheBackgroundWeighsTheTimeAwayAgain) {
    BootGame();
    driver->QueueFocus(false);
    // Lets the queued loss of focus take effect before the clock moves, so that the 400 s fall
    // between leaving and returning.
    Step();
    Clock().Advance(400s);
    driver->QueueFocus(true);
    Step();
    WelcomeBackWindow* w = WelcomeBackWindow::Instance();
    ASSERT_TRUE(w->hasOpen);
    EXPECT_EQ(Shown(w->txtGet), "12");

    // Away again for three minutes before collecting: what it shows is what
    // it pays, and the short absence does not lower it.
    driver->QueueFocus(false);
    Step();
    Clock().Advance(180s);
    driver->QueueFocus(true);
    Step();
    // 180 s are past the two-minute limit and alone would be worth 36360 / 7200 = 5.05, rounded up
    // to 6. The open pop-up has to keep its 12.
    EXPECT_EQ(Shown(w->txtGet), "12");
    RunFor(0.5);
    Press(w, "Bg/BtnNo");
    LetDiamondsArrive();
    EXPECT_EQ(Diamonds(), 12);
}

TEST_F(RewardPopupsTest, TheStateReportShowsWhatAnOpenPopupOffers) {
    BootGame();
    WindowMgr::Instance().OpenWindow<CashWindow>();
    const auto popups = BuildStateReport()["popups"];
    // The whole object is compared, so an added, missing or renamed entry fails too. "collect" is
    // 0 because declining the cash pays nothing, while "ad" is the full amount.
    EXPECT_EQ(popups["CashWindow"],
              nlohmann::ordered_json(
                  {{"open", true}, {"reward", 65}, {"collect", 0}, {"ad", 65}, {"paid", 0}}));
    EXPECT_EQ(popups["LevelupWindow"]["open"], false);
    EXPECT_EQ(popups["DiamondBoxWindow"]["reward"], 0) << "never opened: nothing computed";
}

}  // namespace
}  // namespace island
