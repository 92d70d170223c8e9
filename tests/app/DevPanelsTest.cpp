/*
 * Boots the real game without a window and works the developer overlay by panel and control name,
 * then compares the effect with the game's own state. SetUp boots the game, puts a 60 frames a
 * second driver on it and registers the panels; tests that need the economy call FinishBoot before
 * they press anything. What a control did is read back through GameMgr, the save buffer, the
 * engine clock, the ad kit or the overlay's JSON state.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "DevPanels.h"
#include "boot/GameApp.h"
#include "boot/Launch.h"
#include "core/StaticState.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/backend/sdl/DevTools.h"
#include "engine/log/Log.h"
#include "engine/runtime/Time.h"
#include "engine/sdk/LocalAdKit.h"
#include "game/GameMgr.h"
#include "persistence/LocalDataBuffer.h"

namespace {

using island::GameMgr;

// The developer overlay's game panels, pressed as a click would, on the
// real game booted headless: no window, no drawing.
class DevPanelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Singletons and the log outlive a test within one process, so both are cleared before
        // Boot; otherwise a warning left by an earlier test could satisfy the search in a later
        // one.
        island::StaticState::ResetAll();
        engine::Log::ClearMemory();
        island::GameConfig config;
        config.resourceRoot = ISLAND_RESOURCE_DIR;
        game = island::GameApp::Boot(config);
        ASSERT_NE(game, nullptr);
        driver = std::make_unique<engine::HeadlessDriver>(*game, 60.f);
        island::app::AddGamePanels(tools);
    }
    void FinishBoot() {
        // Two frames are enough for a headless boot to set isInit. Tests that leave this call out
        // see the game before that point.
        driver->Step(2);
        ASSERT_TRUE(island::Launch::Instance()->isInit);
    }
    void TearDown() override {
        // The driver was built on a reference to the game, so it goes first; the singletons are
        // cleared once both are gone.
        driver.reset();
        game.reset();
        island::StaticState::ResetAll();
    }

    engine::sdl::DevTools tools;
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<engine::HeadlessDriver> driver;
};

TEST_F(DevPanelsTest, ResourceButtonsAddThroughTheGamesSavedValues) {
    FinishBoot();
    GameMgr* mgr = GameMgr::Instance();
    int heard = 0;
    // Passing false means no call on being added: the count of 2 checked below comes from "+100
    // wood" and "+1000 each" alone.
    mgr->Wood->AddListener([&](int) { ++heard; }, false);
    const int wood = mgr->Wood->Value(), stone = mgr->Stone->Value(), sand = mgr->Sand->Value(),
              diamond = mgr->Diamond->Value();

    // What one press adds to each count. The zeros matter as well: they check that a button leaves
    // the other counts alone.
    struct Case {
        const char* button;
        int wood, stone, sand, diamond;
    };
    const Case cases[] = {
        {"+100 wood", 100, 0, 0, 0},   {"+100 stone", 0, 100, 0, 0},
        {"+100 sand", 0, 0, 100, 0},   {"+1000 each", 1000, 1000, 1000, 0},
        {"+10 diamonds", 0, 0, 0, 10}, {"+100 diamonds", 0, 0, 0, 100},
    };
    // Running totals, since the presses build on each other: wood that starts at 10 is 110 after
    // "+100 wood" and 1110 after "+1000 each".
    int w = wood, st = stone, sa = sand, d = diamond;
    for (const Case& c : cases) {
        ASSERT_TRUE(tools.Press("Resources", c.button)) << c.button;
        w += c.wood;
        st += c.stone;
        sa += c.sand;
        d += c.diamond;
        EXPECT_EQ(mgr->Wood->Value(), w) << c.button;
        EXPECT_EQ(mgr->Stone->Value(), st) << c.button;
        EXPECT_EQ(mgr->Sand->Value(), sa) << c.button;
        EXPECT_EQ(mgr->Diamond->Value(), d) << c.button;
    }
    EXPECT_EQ(heard, 2) << "the wood's listeners heard both additions";
    // The default of -1 cannot be mistaken for a count, so a key that was never written fails
    // here.
    EXPECT_EQ(island::LocalDataBuffer::GetInt("Game_Wood", -1), w) << "in the save buffer";
    EXPECT_EQ(island::LocalDataBuffer::GetInt("Game_Diamond", -1), d);
    EXPECT_FALSE(tools.Press("Resources", "+100 gold"));
}

TEST_F(DevPanelsTest, AddingPastTheLargestCountHoldsAtIt) {
    FinishBoot();
    // This is 47 below the largest int, so adding 100 has to stop at the limit; a plain signed
    // addition would overflow, which C++ leaves undefined.
    GameMgr::Instance()->Diamond->SetValue(2147483600);
    tools.Press("Resources", "+100 diamonds");
    EXPECT_EQ(GameMgr::Instance()->Diamond->Value(), 2147483647);
}

TEST_F(DevPanelsTest, BeforeTheEconomyIsSetUpAButtonOnlyLogs) {
    ASSERT_FALSE(GameMgr::HasInstance() && GameMgr::Instance()->IsInit());
    // True says that the button was found and pressed, not that it added anything.
    EXPECT_TRUE(tools.Press("Resources", "+100 wood"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "the economy is not set up yet"));
    FinishBoot();
    // The early press is not kept for later, or this would be 110 instead of the starting 10.
    EXPECT_EQ(GameMgr::Instance()->Wood->Value(), 10);
}

TEST_F(DevPanelsTest, TheTimeScaleSliderAndButtonsSetTheEnginesScale) {
    struct Case {
        const char* control;
        float value;  // for the slider
        float expected;
    };
    // The slider rows take one value inside the range and one past each end: 3.5 stays, 50 is held
    // at 10 and -2 at 0.
    const Case cases[] = {
        {"Time scale", 3.5f, 3.5f}, {"Time scale", 50.f, 10.f}, {"Time scale", -2.f, 0.f},
        {"1x", 0.f, 1.f},           {"2x", 0.f, 2.f},           {"5x", 0.f, 5.f},
        {"Stop", 0.f, 0.f},
    };
    for (const Case& c : cases) {
        const bool done = std::string(c.control) == "Time scale"
                              ? tools.SetValue("Time", c.control, c.value)
                              : tools.Press("Time", c.control);
        ASSERT_TRUE(done) << c.control;
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), c.expected) << c.control << " " << c.value;
    }
    // The last case left the scale at 0, so it is set again. At scale 2, 60 frames of 1/60 s move
    // the clock by 2 s.
    engine::Time::SetTimeScale(2.f);
    const float before = engine::Time::TimeSinceStart();
    driver->Step(60);
    EXPECT_NEAR(engine::Time::TimeSinceStart() - before, 2.f, 1e-3f);
}

TEST_F(DevPanelsTest, TheAdFillCheckboxDrivesTheAdNetwork) {
    auto* kit = engine::sdk::LocalAdKit::Current();
    ASSERT_NE(kit, nullptr);
    driver->Step(120);
    ASSERT_TRUE(kit->IsRewardedAdReady());
    ASSERT_TRUE(tools.SetChecked("Ads", "Ad fill", false));
    // No frame is stepped between the checkbox and this check, so the change has to act at once,
    // both here and when fill is switched back on.
    EXPECT_FALSE(kit->IsRewardedAdReady());
    EXPECT_FALSE(tools.FindPanel("Ads")->Find("Ad fill")->checked());
    ASSERT_TRUE(tools.SetChecked("Ads", "Ad fill", true));
    EXPECT_TRUE(kit->IsRewardedAdReady());
    EXPECT_TRUE(tools.FindPanel("Ads")->Find("Ad fill")->checked());
}

TEST_F(DevPanelsTest, TheAnalyticsPanelCanLetTheSdkCoverTheGameAndShowsWhatWasLogged) {
    FinishBoot();
    driver->Step(60);
    engine::sdl::DevPanel* panel = tools.FindPanel("Analytics");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(tools.SetChecked("Analytics", "SDK covers the game", true));
    driver->Step(1);
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    ASSERT_TRUE(tools.SetChecked("Analytics", "SDK covers the game", false));
    driver->Step(1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    std::string status;
    for (const auto& control : panel->Controls()) {
        if (control.kind == engine::sdl::DevControl::Kind::Text)
            status = control.text();
    }
    EXPECT_EQ(status, "app events: ready, 1 logged; attribution: started, 1 sessions");
}

TEST_F(DevPanelsTest, TheStateIsTheSimulationsReportRebuiltAFewTimesASecond) {
    FinishBoot();
    // The argument is the time in seconds, so no waiting is needed: 10.1 is 0.1 s after the first
    // build and keeps the old report, 10.3 is 0.3 s after it and replaces it. Three calls thus
    // give two refreshes.
    tools.UpdateState(10.0);
    ASSERT_TRUE(tools.State().contains("economy"));
    EXPECT_EQ(tools.State()["economy"]["wood"], 10);
    EXPECT_EQ(tools.State()["ads"].dump(), R"({"shown":0,"rewarded":0})");
    tools.Press("Resources", "+100 wood");
    tools.UpdateState(10.1);
    EXPECT_EQ(tools.State()["economy"]["wood"], 10) << "not rebuilt within a quarter second";
    tools.UpdateState(10.3);
    EXPECT_EQ(tools.State()["economy"]["wood"], 110);
    EXPECT_EQ(tools.StateRefreshes(), 2u);
}

}  // namespace
