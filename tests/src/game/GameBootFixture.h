#pragma once

#include <any>
#include <memory>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "boot/GameApp.h"
#include "boot/Launch.h"
#include "core/Send.h"
#include "core/StaticState.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/log/Log.h"
#include "engine/runtime/DateTime.h"
#include "support/EngineFixture.h"

namespace island {

// "YYYY-MM-DD HH:MM:SS" as a device date-time.
inline engine::DateTime At(std::string_view text) {
    auto t = engine::ParseDateTime(text);
    EXPECT_TRUE(t.has_value()) << text;
    return t.value_or(engine::DateTime{});
}

// Records every delivery of one message: how often, and the first argument.
class MessageLog {
  public:
    explicit MessageLog(SendType type)
        : type(type),
          listener([this](Payload p) { firsts.push_back(p.empty() ? std::any{} : p[0]); }) {
        Send::RegisterMsg(type, listener);
    }
    ~MessageLog() { Send::UnregisterMsg(type, listener); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;
    std::size_t Count() const { return firsts.size(); }
    template <class T>
    T First(std::size_t i) const {
        return std::any_cast<T>(firsts.at(i));
    }
    void Clear() { firsts.clear(); }

  private:
    SendType type;
    BroadcastCallBack listener;
    std::vector<std::any> firsts;
};

// Boots the real game as the executable does, at 60 frames a second, with a
// device clock that starts at a given date-time and follows simulated time.
// The store is a database in a folder of the test's own, so a second Boot
// after Restart reads what the first run saved; or memory only.
class GameBootTest : public ::testing::Test {
  protected:
    static constexpr float Fps = 60.f;

    void SetUp() override {
        StaticState::ResetAll();
        engine::Log::ClearMemory();
    }
    void TearDown() override { Shutdown(); }

    // Puts the game together without running a frame: the store can be
    // doctored and listeners added before the managers are set up.
    void Load(engine::DateTime start, bool onDisk = true) {
        GameConfig config;
        config.resourceRoot = ISLAND_RESOURCE_DIR;
        if (onDisk)
            config.dataFolder = dir->Path();
        config.startTime = start;
        game = GameApp::Boot(config);
        ASSERT_NE(game, nullptr);
        driver = std::make_unique<engine::HeadlessDriver>(*game, Fps);
    }
    // Runs the two boot frames, which set the managers up.
    void FinishBoot() {
        driver->Step(2);
        ASSERT_TRUE(Launch::Instance()->isInit);
    }
    void Boot(engine::DateTime start, bool onDisk = true) {
        Load(start, onDisk);
        FinishBoot();
    }
    void Boot() { Boot(At("2026-12-22 12:00:00")); }
    // Quits as the player does (leave time stored, buffer flushed) and drops
    // every trace of the run but the store on disk.
    void Shutdown() {
        if (!driver)
            return;
        driver->Quit();
        driver.reset();
        game.reset();
        StaticState::ResetAll();
        engine::Log::DetachFile();
    }
    void Restart(engine::DateTime start) {
        Shutdown();
        Boot(start);
    }

    // Ends the run and starts over on an empty folder.
    void FreshStore() {
        Shutdown();
        dir = std::make_unique<testing_support::TempDir>();
    }

    void Step(int frames = 1) { driver->Step(frames); }
    void RunFor(double seconds) { driver->RunFor(seconds); }
    engine::SimulatedClock& Clock() {
        return dynamic_cast<engine::SimulatedClock&>(game->GetClock());
    }

    std::unique_ptr<testing_support::TempDir> dir = std::make_unique<testing_support::TempDir>();
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<engine::HeadlessDriver> driver;
};

}  // namespace island
