// The late game, headless: the whole island built, every survivor hired
// (11 workers), waves at their top speed, a high level, and the sea filling
// up with floats the workers cannot keep up with. One frame's cost and its
// heap allocations (none is allowed), and an hour of autoplay for the ratio
// of simulated to wall time.

#include <chrono>

#include <benchmark/benchmark.h>

#include "boot/Autoplay.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/object/GameObject.h"
#include "game/BuildObj.h"
#include "game/GameMgr.h"
#include "game/SceneMgr.h"
#include "game/World.h"
#include "support/BootedGame.h"
#include "support/HeapCount.h"

namespace {

constexpr int LateLevel = 30;  // a float carries about 1 000 at this level

struct LateGame : bench::BootedGame {
    LateGame() {
        island::GameMgr& g = *island::GameMgr::Instance();
        island::World& w = *island::SceneMgr::Instance()->CurWorld();
        for (island::BuildObj* obj : w.BuildList()) {
            if (!obj->Unlocked())
                obj->IsUnlock->SetValue(true);
        }
        // One write per level bought, as purchases make them: the worker
        // manager hires one survivor per write.
        for (int id : {island::GameMgr::WaveUpgradeId, island::GameMgr::WorkerCountUpgradeId}) {
            island::NormalUpgradeData* u = g.GetUpgradeData(id);
            while (!u->IsMaxLevel())
                u->LevelUp();
        }
        g.Level->SetValue(LateLevel);
        driver->Step(120 * 60);  // floats pile up at sea; markers, effects and autosave settle
    }
};

void BM_LateGameFrame(benchmark::State& state) {
    LateGame game;
    bench::StepFramesCountingAllocations(state, *game.driver,
                                         "a steady late-game frame allocated on the heap");
}
BENCHMARK(BM_LateGameFrame)->Unit(benchmark::kMicrosecond);

// A new game played by the autoplay for an hour of simulated time; the
// counter simToWall is simulated seconds per wall-clock second.
void BM_AutoplayHour(benchmark::State& state) {
    bench::BootedGame game;
    engine::GameObject::Create("Autoplay")->AddComponent<island::Autoplay>();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game.driver->RunFor(3600.0);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["simToWall"] = 3600.0 / wall;
    }
}
BENCHMARK(BM_AutoplayHour)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
