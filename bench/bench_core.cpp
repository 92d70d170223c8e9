// Costs of the framework's hot paths, and a check that a steady frame does not
// touch the heap.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include <benchmark/benchmark.h>

#include "core/GameApp.h"
#include "core/Send.h"
#include "core/StaticState.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "game/GameMgr.h"
#include "persistence/LocalBindValue.h"
#include "persistence/LocalDataBuffer.h"

// The counting allocator below pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct Listener {
    int hits = 0;
    void On(island::Payload) { ++hits; }
};

// A booted game on a memory store.
struct Game {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::HeadlessDriver> driver;
    explicit Game(std::filesystem::path dataFolder = {}) {
        island::StaticState::ResetAll();
        engine::Log::SetStderrEnabled(false);
        island::GameConfig config;
        config.resourceRoot = ISLAND_RESOURCE_DIR;
        config.dataFolder = std::move(dataFolder);
        engine = island::GameApp::Boot(config);
        driver = std::make_unique<engine::HeadlessDriver>(*engine, 60.f);
        driver->Step(10);
    }
    ~Game() {
        driver.reset();
        engine.reset();
        island::StaticState::ResetAll();
    }
};

void BM_SendToFiveListeners(benchmark::State& state) {
    Game game;
    Listener l[5];
    for (auto& x : l) {
        island::Send::RegisterMsg(island::SendType::ResStateChange,
                                  island::BroadcastCallBack::Bind<&Listener::On>(&x));
    }
    for (auto _ : state)
        island::Send::SendMsg(island::SendType::ResStateChange);
    benchmark::DoNotOptimize(l[0].hits);
}
BENCHMARK(BM_SendToFiveListeners);

void BM_BoundValueWrite(benchmark::State& state) {
    Game game;
    island::LocalBindIntValue& wood = *island::GameMgr::Instance()->Wood;
    Listener l;
    wood.AddListener(island::LocalBindIntValue::Handler([&](int v) { l.hits += v; }), false);
    int v = 0;
    for (auto _ : state)
        wood.SetValue(++v);
}
BENCHMARK(BM_BoundValueWrite);

void BM_BufferRead(benchmark::State& state) {
    Game game;
    island::LocalDataBuffer::SetInt("Game_Stone", 5);
    for (auto _ : state)
        benchmark::DoNotOptimize(island::LocalDataBuffer::GetInt("Game_Stone", 0));
}
BENCHMARK(BM_BufferRead);

void BM_BufferWrite(benchmark::State& state) {
    Game game;
    int v = 0;
    for (auto _ : state)
        island::LocalDataBuffer::SetInt("Game_Stone", ++v);
}
BENCHMARK(BM_BufferWrite);

void BM_SaveAll200KeysIntoSqlite(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "island-bench-saveall";
    std::filesystem::remove_all(dir);
    {
        Game game(dir);
        for (int i = 0; i < 200; ++i)
            island::LocalDataBuffer::SetInt("Key" + std::to_string(i), i);
        int round = 0;
        for (auto _ : state) {
            island::LocalDataBuffer::SetInt("Key0", ++round);
            island::LocalDataBuffer::SaveAll();
            game.engine->Prefs().Commit();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveAll200KeysIntoSqlite)->Unit(benchmark::kMicrosecond);

void BM_EmptyHeadlessFrame(benchmark::State& state) {
    Game game;
    for (auto _ : state)
        game.driver->Step(1);
}
BENCHMARK(BM_EmptyHeadlessFrame);

// Steady frames of the booted game: heap allocations per frame (must be 0).
void BM_SteadyFrameAllocations(benchmark::State& state) {
    Game game;
    // Past the first autosave and the first play-time stamp, which create
    // their keys in the store; from then on the same keys are rewritten.
    game.driver->Step(31 * 60);
    long long frames = 0;
    const long long before = allocations.load();
    for (auto _ : state) {
        game.driver->Step(1);
        ++frames;
    }
    const long long count = allocations.load() - before;
    state.counters["allocsPerFrame"] = frames ? static_cast<double>(count) / frames : 0.0;
    if (count != 0)
        state.SkipWithError("a steady frame allocated on the heap");
}
BENCHMARK(BM_SteadyFrameAllocations);

}  // namespace

BENCHMARK_MAIN();
