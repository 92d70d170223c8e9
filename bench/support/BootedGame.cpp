/*
 * Builds and tears down a whole headless game for a benchmark, and can push a booted game into its
 * late state. Static state is wiped on both sides of a game's life. FinishIsland reaches the game
 * through its global instances, so a BootedGame must be alive when it runs.
 */
#include "BootedGame.h"

#include <utility>

#include "boot/GameApp.h"
#include "core/StaticState.h"
#include "engine/log/Log.h"
#include "game/BuildObj.h"
#include "game/GameMgr.h"
#include "game/SceneMgr.h"
#include "game/World.h"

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
    // The driver was built on a reference to the engine, so it goes first; the statics are reset
    // once both are gone.
    driver.reset();
    engine.reset();
    island::StaticState::ResetAll();
}

void FinishIsland(int level) {
    island::GameMgr& g = *island::GameMgr::Instance();
    island::World& w = *island::SceneMgr::Instance()->CurWorld();
    for (island::BuildObj* obj : w.BuildList()) {
        if (!obj->Unlocked())
            obj->IsUnlock->SetValue(true);
    }
    for (int id : {island::GameMgr::WaveUpgradeId, island::GameMgr::WorkerCountUpgradeId}) {
        island::NormalUpgradeData* u = g.GetUpgradeData(id);
        while (!u->IsMaxLevel())
            u->LevelUp();
    }
    g.Level->SetValue(level);
}

}  // namespace bench
