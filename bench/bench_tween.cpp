// Costs of the tween system: a frame advancing a thousand running tweens, and
// a check that such a frame does not touch the heap.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "support/HeapCount.h"

namespace {

constexpr int kTweens = 1000;

// A bare engine at 60 frames a second with `kTweens` objects.
struct World {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::HeadlessDriver> driver;
    std::vector<engine::Transform*> objects;
    World() {
        engine::Log::SetStderrEnabled(false);
        engine::EngineConfig config;
        config.resourceRoot = ISLAND_RESOURCE_DIR;
        engine = std::make_unique<engine::Engine>(std::move(config));
        driver = std::make_unique<engine::HeadlessDriver>(*engine, 60.f);
        for (int i = 0; i < kTweens; ++i)
            objects.push_back(&engine::GameObject::Create("t" + std::to_string(i))->transform());
    }
};

engine::Ease EaseOf(int i) {
    return static_cast<engine::Ease>(i % (static_cast<int>(engine::Ease::InOutBounce) + 1));
}

// Steps frames of running tweens; reports heap allocations per frame (must be 0).
void MeasureSteadyFrames(benchmark::State& state, World& world) {
    world.driver->Step(2);  // every tween has started
    bench::StepFramesCountingAllocations(state, *world.driver,
                                         "a steady frame of running tweens allocated on the heap");
    state.counters["tweens"] =
        static_cast<double>(world.engine->GetSystem<engine::TweenSystem>()->ActiveCount());
}

void BM_Advance1000Moves(benchmark::State& state) {
    World world;
    for (int i = 0; i < kTweens; ++i) {
        engine::tween::Move(*world.objects[i], {1.f, 2.f, static_cast<float>(i)},
                            0.5f + 0.01f * static_cast<float>(i % 50))
            .SetEase(EaseOf(i))
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    MeasureSteadyFrames(state, world);
}
BENCHMARK(BM_Advance1000Moves)->Unit(benchmark::kMicrosecond);

void BM_Advance1000CatmullRomPaths(benchmark::State& state) {
    World world;
    for (int i = 0; i < kTweens; ++i) {
        const float f = static_cast<float>(i);
        engine::tween::Path(*world.objects[i], {{0, 1, f}, {2, 2, f}, {4, 0, f}, {6, 1, f}}, 2.f,
                            engine::PathType::CatmullRom, 10)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    MeasureSteadyFrames(state, world);
}
BENCHMARK(BM_Advance1000CatmullRomPaths)->Unit(benchmark::kMicrosecond);

// Short sequences that restart often: rewinds and callbacks every few frames.
void BM_Advance1000Sequences(benchmark::State& state) {
    World world;
    long long calls = 0;
    for (int i = 0; i < kTweens; ++i) {
        engine::Transform& t = *world.objects[i];
        engine::tween::NewSequence()
            .Append(engine::tween::Move(t, {1, 0, 0}, 0.1f))
            .Join(engine::tween::Scale(t, 2.f, 0.05f))
            .AppendInterval(0.05f)
            .AppendCallback([&calls] { ++calls; })
            .Append(engine::tween::Move(t, {0, 0, 0}, 0.1f))
            .SetLoops(-1);
    }
    MeasureSteadyFrames(state, world);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_Advance1000Sequences)->Unit(benchmark::kMicrosecond);

// Making a tween and letting it finish: the cost of a pooled slot's round trip.
void BM_MakeAndFinishTween(benchmark::State& state) {
    World world;
    engine::Transform& t = *world.objects[0];
    for (auto _ : state) {
        engine::tween::Move(t, {1, 0, 0}, 0.f);
        world.driver->Step(1);
    }
}
BENCHMARK(BM_MakeAndFinishTween);

}  // namespace

BENCHMARK_MAIN();
