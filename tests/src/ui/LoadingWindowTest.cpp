#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "boot/StateReport.h"
#include "src/game/GameBootFixture.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"
#include "ui/windows/LoadingWindow.h"

namespace island {
namespace {

class LoadingWindowTest : public GameBootTest {};

TEST_F(LoadingWindowTest, TheBootShowsTheLoadingWindowUntilEveryManagerIsSetUp) {
    Load(At("2026-12-22 12:00:00"), false);
    Step(1);  // start: the loading window opens, the tables load
    ASSERT_FALSE(Launch::Instance()->isInit);
    LoadingWindow* loading = LoadingWindow::Instance();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->hasOpen);
    EXPECT_TRUE(loading->gameObject().ActiveInHierarchy());
    EXPECT_EQ(loading->transform().Parent(), &UIRootTwoD::Instance()->systemCanvas->transform());
    EXPECT_EQ(BuildStateReport()["windows"], nlohmann::json({"LoadingWindow"}));

    Step(1);  // InitLogic, which closes it at its end
    ASSERT_TRUE(Launch::Instance()->isInit);
    EXPECT_FALSE(loading->hasOpen);
    // What the game manager opened stays: the touch surface.
    EXPECT_EQ(BuildStateReport()["windows"], nlohmann::json({"ControlWindow"}));
    RunFor(1.0);
    EXPECT_FALSE(loading->gameObject().ActiveInHierarchy()) << "faded out and hidden";
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace island
