// Fishing: the net's sphere cast, and frames of a finger held and sliding
// over the sea in fishing mode (the net cast and its marker moved every
// frame), with a heap allocation count; and the school swimming on its own.

#include <cmath>

#include <benchmark/benchmark.h>
#include <glm/vec3.hpp>

#include "engine/render/Camera.h"
#include "game/FishAi.h"
#include "game/FishMgr.h"
#include "game/GameMgr.h"
#include "game/SceneMgr.h"
#include "game/WaveMgr.h"
#include "support/BootedGame.h"
#include "support/HeapCount.h"
#include "view/CameraMgr.h"

namespace {

// A point of the screen over open sea beyond the island.
glm::vec2 OverSea(float wobble) {
    const engine::Camera& camera = *island::CameraMgr::Instance()->MainCamera;
    return glm::vec2(camera.WorldToScreenPoint({4.f + wobble, -1.f, 2.f}));
}

void BM_CatchFishOverEmptySea(benchmark::State& state) {
    bench::BootedGame game;
    game.driver->Step(60);
    const glm::vec3 screen(OverSea(0.f), 0.f);
    for (auto _ : state)
        island::SceneMgr::Instance()->CatchFish(screen);
}
BENCHMARK(BM_CatchFishOverEmptySea);

// A held finger sliding to and fro over the sea, where no fish swims and no
// float is on its way: every frame casts the net and moves the marker. Such
// frames allocate nothing.
void BM_HeldNetFrame(benchmark::State& state) {
    bench::BootedGame game;
    island::FishMgr& fish = *island::FishMgr::Instance();
    fish.tranGroupTarget->SetPosition({300.f, 0.f, 300.f});
    fish.target = {400.f, 0.f, 400.f};
    fish.moveSpeed = 0.f;                           // and stays there
    for (island::FishAi* single : fish.fishList) {  // they wander off elsewhere
        single->transform().SetPosition({-300.f, -4.f, -300.f});
        single->startPos = single->transform().Position();
        single->RefreshTarget();
    }
    // No more floats: those already out are brought in by the time the first
    // autosave has filed its keys, and the sea is quiet but for the net.
    island::WaveMgr& waves = *island::WaveMgr::Instance();
    waves.timer = -1.0e9f;
    waves.diamondTimer = -1.0e9f;
    game.driver->Step(90 * 60);
    island::GameMgr::Instance()->IsFishMode->SetValue(true);
    game.driver->PressPointer(OverSea(0.f));
    game.driver->Step(2);
    for (int i = 0; i < 120; ++i) {  // every buffer at its working size
        game.driver->MovePointer(OverSea(std::sin(static_cast<float>(i) * 0.1f)));
        game.driver->Step(1);
    }
    long long frames = 0;
    const long long before = bench::HeapAllocations();
    for (auto _ : state) {
        game.driver->MovePointer(OverSea(std::sin(static_cast<float>(frames) * 0.1f)));
        game.driver->Step(1);
        ++frames;
    }
    const long long count = bench::HeapAllocations() - before;
    state.counters["allocsPerFrame"] = frames ? static_cast<double>(count) / frames : 0.0;
    if (count != 0)
        state.SkipWithError("a held net's frame allocated on the heap");
    if (fish.fishCaught != 0)
        state.SkipWithError("the net caught a fish over empty sea");
}
BENCHMARK(BM_HeldNetFrame);

// The school and the single fish swimming, nobody touching the screen.
void BM_FishTick(benchmark::State& state) {
    bench::BootedGame game;
    game.driver->Step(60);
    island::FishMgr& fish = *island::FishMgr::Instance();
    const long long before = bench::HeapAllocations();
    for (auto _ : state)
        fish.Tick();
    if (bench::HeapAllocations() != before)
        state.SkipWithError("the fish allocated while swimming");
}
BENCHMARK(BM_FishTick);

}  // namespace

BENCHMARK_MAIN();
