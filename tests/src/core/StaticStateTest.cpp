#include <gtest/gtest.h>

#include <memory>

#include "core/StaticState.h"
#include "core/TimerUpdate.h"
#include "persistence/LocalBindValue.h"
#include "support/GameFixture.h"

namespace island {
namespace {

using StaticStateTest = testing_support::GameTest;

// Many games run in one process under test: every reset must drop the key
// claims and the timer list again, not only the first one.
TEST_F(StaticStateTest, EveryResetDropsKeyClaimsAndTimersNotOnlyTheFirst) {
    for (int game = 0; game < 3; ++game) {
        StaticState::ResetAll();
        EXPECT_FALSE(LocalValueHelper::IsClaimed("Game_Wood")) << "game " << game;
        LocalBindIntValue wood("Game_Wood", 10);
        auto timer = std::make_shared<Timer>(1.f, false, 0.f, Timer::Handler([] {}));
        EXPECT_EQ(TimerUpdate::timers().size(), 0u) << "game " << game;
        TimerUpdate::timers().push_back(timer);
        EXPECT_EQ(TimerUpdate::timers().size(), 1u);
    }
}

}  // namespace
}  // namespace island
