#include <SDL.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "HiddenWindow.h"
#include "boot/GameApp.h"
#include "boot/Launch.h"
#include "core/StaticState.h"
#include "engine/backend/sdl/SdlDriver.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/runtime/Time.h"
#include "game/TimeMgr.h"
#include "support/EngineFixture.h"

namespace {

void PushApp(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

// The game on a phone: a few frames in, it goes to the background; while it
// is away (SDL's pump blocks there on a phone, so this happens inside the
// pause notification) the device clock moves on; then it comes back, and a
// few frames later it quits.
class PhoneScript : public engine::Component {
  public:
    std::chrono::seconds away{0};
    engine::SimulatedClock* clock = nullptr;
    std::filesystem::path store;
    // Seen while in the background:
    std::string leaveTimeInStore;     // the leave time, read from the file by another connection
    std::string clockAtLeave;         // the device clock then
    std::uint64_t framesAtLeave = 0;  // frames run before the background
    std::uint64_t framesAtReturn = 0;

    void Update() override {
        ++frames;
        if (frames == 10) {
            PushApp(SDL_APP_WILLENTERBACKGROUND);
            PushApp(SDL_APP_DIDENTERBACKGROUND);
        }
        if (frames == 15)
            PushApp(SDL_QUIT);
    }
    void OnApplicationPause(bool paused) override {
        if (!paused) {
            framesAtReturn = engine::Time::FrameCount();
            return;
        }
        framesAtLeave = engine::Time::FrameCount();
        clockAtLeave = engine::FormatDateTime(clock->Now());
        auto opened = engine::SqlitePrefsStore::Open(store);
        if (opened.store)
            leaveTimeInStore = opened.store->GetString(island::TimeMgr::LeaveGameTimeKey, "");
        clock->Advance(away);
        PushApp(SDL_APP_WILLENTERFOREGROUND);
        PushApp(SDL_APP_DIDENTERFOREGROUND);
    }

  private:
    int frames = 0;
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        island::GameConfig config = testing_support::OffscreenGameConfig(tmp.Path());
        config.dataFolder = tmp.Path() / "data";
        config.startTime = engine::ParseDateTime("2026-12-22 12:00:00");
        game = island::GameApp::Boot(config);
        ASSERT_NE(game, nullptr);
        clock = dynamic_cast<engine::SimulatedClock*>(&game->GetClock());
        ASSERT_NE(clock, nullptr);
        engine::sdl::WindowSettings settings = testing_support::HiddenWindow(90, 160);
        std::string error;
        driver = engine::sdl::SdlDriver::Open(*game, settings, error);
        if (!driver)
            GTEST_SKIP() << "no offscreen OpenGL here: " << error;
        ASSERT_TRUE(testing_support::StepUntilBooted(*driver));
    }
    void TearDown() override {
        driver.reset();
        game.reset();
        island::StaticState::ResetAll();
    }
    PhoneScript* Script(std::chrono::seconds away) {
        auto* s = engine::GameObject::Create("Phone")->AddComponent<PhoneScript>();
        s->away = away;
        s->clock = clock;
        s->store = engine::DataFolder::PrefsFile(tmp.Path() / "data");
        return s;
    }
    testing_support::TempDir tmp;
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<engine::sdl::SdlDriver> driver;
    engine::SimulatedClock* clock = nullptr;
};

TEST_F(LifecycleTest, TheBackgroundFlushesTheLeaveTimeAndTheReturnMeasuresTheTimeAway) {
    PhoneScript* phone = Script(std::chrono::minutes(5));
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    driver->Run();
    ASSERT_FALSE(phone->clockAtLeave.empty()) << "the game never went to the background";
    EXPECT_EQ(phone->leaveTimeInStore, phone->clockAtLeave)
        << "the leave time reached the file before the background notification returned";
    EXPECT_EQ(phone->framesAtReturn, phone->framesAtLeave) << "a frame ran in the background";
    // What the welcome-back reward is weighed on (it opens after two minutes).
    EXPECT_DOUBLE_EQ(island::TimeMgr::Instance()->TimeAway(), 300.0);
}

}  // namespace
