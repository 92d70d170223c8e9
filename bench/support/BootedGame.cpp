#include "BootedGame.h"

#include <utility>

#include "boot/GameApp.h"
#include "core/StaticState.h"
#include "engine/log/Log.h"

namespace bench {

BootedGame::BootedGame(std::filesystem::path dataFolder) {
    island::StaticState::ResetAll();
    engine::Log::SetStderrEnabled(false);
    island::GameConfig config;
    config.resourceRoot = ISLAND_RESOURCE_DIR;
    config.dataFolder = std::move(dataFolder);
    engine = island::GameApp::Boot(config);
    driver = std::make_unique<engine::HeadlessDriver>(*engine, 60.f);
    driver->Step(10);
}

BootedGame::~BootedGame() {
    driver.reset();
    engine.reset();
    island::StaticState::ResetAll();
}

}  // namespace bench
