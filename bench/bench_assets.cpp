// Costs of the object pool and the audio system, the heap allocations of
// reusing a pooled object, and a check that a frame of playing sources does
// not touch the heap.
#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>

#include "assets/ObjectPool.h"
#include "core/StaticState.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "support/HeapCount.h"

namespace {

namespace fs = std::filesystem;

// An engine over a resource folder with one float-like template.
struct World {
    fs::path root = fs::temp_directory_path() / "island-bench-assets";
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::HeadlessDriver> driver;
    World() {
        island::StaticState::ResetAll();
        engine::Log::SetStderrEnabled(false);
        fs::create_directories(root / "Prefab" / "Res");
        std::ofstream(root / "Prefab" / "Res" / "Wood.json")
            << R"({"name": "Wood", "children": [{"name": "Mesh"}, {"name": "Splash"}]})";
        engine::EngineConfig config;
        config.resourceRoot = root;
        engine = std::make_unique<engine::Engine>(std::move(config));
        driver = std::make_unique<engine::HeadlessDriver>(*engine, 60.f);
        island::ObjectPool::Instance().Init();
    }
    ~World() {
        driver.reset();
        engine.reset();
        island::StaticState::ResetAll();
        fs::remove_all(root);
    }
};

// Activation and deactivation walk the object's subtree through the scene;
// what that allocates shows in allocsPerCycle (the pool's lists add nothing).
void BM_PoolGetAndRecycleReused(benchmark::State& state) {
    World world;
    auto& pool = island::ObjectPool::Instance();
    const glm::vec3 at(3.f, 0.f, 12.f);
    const glm::quat facing(1.f, 0.f, 0.f, 0.f);
    pool.Recycle(pool.Get("Res", "Wood", at, facing));
    long long cycles = 0;
    const long long before = bench::HeapAllocations();
    for (auto _ : state) {
        engine::GameObject* o = pool.Get("Res", "Wood", at, facing);
        benchmark::DoNotOptimize(o);
        pool.Recycle(o);
        ++cycles;
    }
    const long long count = bench::HeapAllocations() - before;
    state.counters["allocsPerCycle"] = cycles ? static_cast<double>(count) / cycles : 0.0;
}
BENCHMARK(BM_PoolGetAndRecycleReused);

void BM_PoolGetNewInstance(benchmark::State& state) {
    World world;
    auto& pool = island::ObjectPool::Instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(pool.Get("Res", "Wood", false));
}
BENCHMARK(BM_PoolGetNewInstance)->Iterations(2000);

// Frames with `n` looping sources playing: the audio system's share of a frame.
void BM_FrameWithPlayingSources(benchmark::State& state) {
    World world;
    auto clip = std::make_shared<engine::AudioClip>();
    clip->length = 0.7f;
    for (int i = 0; i < state.range(0); ++i) {
        auto* s = engine::GameObject::Create("Channel")->AddComponent<engine::AudioSource>();
        s->SetClip(clip);
        s->SetLoop(true);
        s->Play();
    }
    world.driver->Step(10);
    bench::StepFramesCountingAllocations(state, *world.driver,
                                         "a frame of playing sources allocated on the heap");
}
BENCHMARK(BM_FrameWithPlayingSources)->Arg(0)->Arg(8)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
