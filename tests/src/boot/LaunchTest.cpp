#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "boot/GameApp.h"
#include "boot/Launch.h"
#include "core/CoDelegator.h"
#include "core/GameStateMgr.h"
#include "core/Send.h"
#include "core/StaticState.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "persistence/LocalDataBuffer.h"
#include "support/EngineFixture.h"

namespace island {
namespace {

std::vector<std::string> messages;

struct Recorder {
    void OnOpen(Payload) { messages.push_back("OpenGame"); }
    void OnLeave(Payload) { messages.push_back("LeaveGame"); }
    void OnShut(Payload) { messages.push_back("ShutDown"); }
    void Listen() {
        Send::RegisterMsg(SendType::OpenGame, BroadcastCallBack::Bind<&Recorder::OnOpen>(this));
        Send::RegisterMsg(SendType::LeaveGame, BroadcastCallBack::Bind<&Recorder::OnLeave>(this));
        Send::RegisterMsg(SendType::ShutDown, BroadcastCallBack::Bind<&Recorder::OnShut>(this));
    }
};

// Boots the real scene the way the executable does.
class LaunchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticState::ResetAll();
        engine::Log::ClearMemory();
        messages.clear();
    }
    void TearDown() override {
        driver.reset();
        game.reset();
        StaticState::ResetAll();
    }
    void Boot(std::filesystem::path dataFolder = {}) {
        GameConfig config;
        config.resourceRoot = ISLAND_RESOURCE_DIR;
        config.dataFolder = std::move(dataFolder);
        game = GameApp::Boot(config);
        ASSERT_NE(game, nullptr);
        driver = std::make_unique<engine::HeadlessDriver>(*game, 60.f);
    }
    void Shutdown() {
        driver->Quit();
        driver.reset();
        game.reset();
        StaticState::ResetAll();
        engine::Log::DetachFile();
    }
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<engine::HeadlessDriver> driver;
    Recorder recorder;
};

TEST_F(LaunchTest, BootRunsInTwoStepsThenRecordsMainAndSendsOpenGameOnce) {
    Boot();
    recorder.Listen();
    Launch* launch = Launch::Instance();
    ASSERT_NE(launch, nullptr);
    EXPECT_FALSE(launch->isInit);
    driver->Step(1);  // start: the boot routine's first step
    EXPECT_FALSE(launch->isInit);
    driver->Step(1);  // the second step: InitLogic
    EXPECT_TRUE(launch->isInit);
    EXPECT_EQ(messages, (std::vector<std::string>{"OpenGame"}));
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::None);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "init over"));
    EXPECT_EQ(game->SleepTimeout(), -1);
    EXPECT_NE(launch->GetComponent<CoDelegator>(), nullptr);
}

TEST_F(LaunchTest, FocusLossSendsLeaveThenShutDownAndFocusGainSendsOpen) {
    Boot();
    driver->Step(3);
    recorder.Listen();
    driver->QueueFocus(false);
    driver->Step(1);
    EXPECT_EQ(messages, (std::vector<std::string>{"LeaveGame", "ShutDown"}));
    messages.clear();
    driver->QueueFocus(true);
    driver->Step(1);
    EXPECT_EQ(messages, (std::vector<std::string>{"OpenGame"}));
    messages.clear();
    driver->Quit();
    EXPECT_EQ(messages, (std::vector<std::string>{"LeaveGame", "ShutDown"}));
}

TEST_F(LaunchTest, FocusBeforeTheBootEndsIsForwardedButFindsNoPlayTimeListenerYet) {
    Boot();
    recorder.Listen();
    driver->QueueFocus(true);
    driver->Step(1);
    EXPECT_EQ(messages, (std::vector<std::string>{"OpenGame"}));
    EXPECT_FALSE(Launch::Instance()->isInit);
}

TEST_F(LaunchTest, ASecondLaunchInTheSceneRemovesItself) {
    Boot();
    auto* extra = engine::GameObject::Create("Launch2");
    extra->AddComponent<Launch>();
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "has instance destory Launch"));
    driver->Step(3);
    EXPECT_EQ(game->GetScene().Find("Launch2"), nullptr);
    EXPECT_TRUE(Launch::Instance()->isInit);
}

TEST_F(LaunchTest, ValuesWrittenThroughTheBufferAreReadByTheNextRun) {
    testing_support::TempDir dir;
    Boot(dir.Path());
    driver->Step(3);
    LocalDataBuffer::SetInt("Game_Wood", 321);
    LocalDataBuffer::SetDouble("GameTimeKey", 12.25);
    LocalDataBuffer::SetBool("UnlockState_world0_id3", true);
    Shutdown();

    Boot(dir.Path());
    driver->Step(3);
    EXPECT_EQ(LocalDataBuffer::GetInt("Game_Wood", 10), 321);
    EXPECT_EQ(LocalDataBuffer::GetDouble("GameTimeKey", 0), 12.25);
    EXPECT_TRUE(LocalDataBuffer::GetBool("UnlockState_world0_id3", false));
}

}  // namespace
}  // namespace island
