// The island's hot paths: the offers the build panel asks for, the camera
// pose, and steady frames of the booted island by day and at night (the
// speed boost lights the fires), with a heap allocation count.

#include <benchmark/benchmark.h>

#include "boot/GameApp.h"
#include "core/StaticState.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/log/Log.h"
#include "game/BuildObj.h"
#include "game/GameMgr.h"
#include "game/RewardMgr.h"
#include "game/SceneMgr.h"
#include "game/World.h"
#include "support/BootedGame.h"
#include "support/HeapCount.h"
#include "view/CameraMgr.h"

namespace {

// The booted island, built up by buying its offers in order.
struct Game : bench::BootedGame {
    static island::World& Island() { return *island::SceneMgr::Instance()->CurWorld(); }
    // Buys the offers in order until `landTiles` tiles are unlocked.
    void BuildUpTo(int landTiles) {
        island::GameMgr& g = *island::GameMgr::Instance();
        while (Island().GetUnlockCount(true) < landTiles) {
            g.Wood->SetValue(100000000);
            g.Stone->SetValue(100000000);
            g.Sand->SetValue(100000000);
            for (bool land : {true, false}) {
                if (island::BuildObj* next = Island().GetNextBuildObj(1, land))
                    next->TryUnlock();
            }
        }
        driver->Step(600);  // effects, markers and diamonds settle
    }
};

void BM_NextOffersHalfBuilt(benchmark::State& state) {
    Game game;
    game.BuildUpTo(27);
    island::World& w = Game::Island();
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.GetNextBuildObj(1, true));
        benchmark::DoNotOptimize(w.GetNextBuildObj(1, false));
    }
}
BENCHMARK(BM_NextOffersHalfBuilt);

void BM_CameraRefresh(benchmark::State& state) {
    Game game;
    game.BuildUpTo(20);
    for (auto _ : state)
        island::CameraMgr::Instance()->RefreshHeight();
}
BENCHMARK(BM_CameraRefresh);

// Steady frames, by day or with the boost's fires burning.
void SteadyFrames(benchmark::State& state, bool night) {
    Game game;
    game.BuildUpTo(40);
    if (night)
        island::RewardMgr::Instance()
            .GetRewardData(island::RewardType::DoubleSpeed)
            ->SetRewardValue(1.0e6f);
    game.driver->Step(
        91 * 60);  // past the first autosaves, every kind of float ashore once; fires at full flame
    bench::StepFramesCountingAllocations(state, *game.driver,
                                         "a steady frame allocated on the heap");
}
void BM_SteadyIslandFrameByDay(benchmark::State& state) {
    SteadyFrames(state, false);
}
void BM_SteadyIslandFrameAtNight(benchmark::State& state) {
    SteadyFrames(state, true);
}
BENCHMARK(BM_SteadyIslandFrameByDay);
BENCHMARK(BM_SteadyIslandFrameAtNight);

}  // namespace

BENCHMARK_MAIN();
