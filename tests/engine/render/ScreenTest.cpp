/*
 * Checks the static Screen functions: the headless defaults, the limits on size and density, and
 * the sleep timeout, which is one value shared with the engine.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class ScreenTest : public testing_support::EngineTest {};

TEST_F(ScreenTest, HeadlessDefaultsToAPortraitPhone) {
    EXPECT_EQ(Screen::Width(), 750);
    EXPECT_EQ(Screen::Height(), 1334);
    EXPECT_GT(Screen::Dpi(), 0.f);
    EXPECT_EQ(Screen::SleepTimeout(), Screen::kSystemSetting);
}

TEST_F(ScreenTest, TheBackendSetsSizeAndDensityWithinSaneBounds) {
    Screen::SetSize(1080, 2160);
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 2160);
    // Each dimension is raised to at least 1, so code dividing by it does not meet a zero.
    Screen::SetSize(0, -5);  // a minimised window
    EXPECT_EQ(Screen::Width(), 1);
    EXPECT_EQ(Screen::Height(), 1);
    // A valid density is set first, so that 0 and NAN can be seen to leave it unchanged.
    Screen::SetDpi(440.f);
    Screen::SetDpi(0.f);
    Screen::SetDpi(NAN);
    EXPECT_FLOAT_EQ(Screen::Dpi(), 440.f);
}

TEST_F(ScreenTest, TheSleepTimeoutIsTheEnginesOwn) {
    Eng().SetSleepTimeout(Screen::kNeverSleep);
    EXPECT_EQ(Screen::SleepTimeout(), -1);
    Screen::SetSleepTimeout(30);
    EXPECT_EQ(Eng().SleepTimeout(), 30);
}

// Plain TEST is used because the fixture would bring up an engine.
TEST(ScreenWithoutEngine, ReportsTheHeadlessDefaults) {
    Screen::SetSize(10, 10);  // nowhere to go: ignored
    EXPECT_EQ(Screen::Width(), ScreenState::kDefaultWidth);
    EXPECT_EQ(Screen::Height(), ScreenState::kDefaultHeight);
}

}  // namespace
}  // namespace engine
