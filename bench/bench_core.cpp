// Costs of the framework's hot paths, and a check that a steady frame does not
// touch the heap.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "boot/GameApp.h"
#include "core/Send.h"
#include "core/StaticState.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "game/GameMgr.h"
#include "persistence/LocalBindValue.h"
#include "persistence/LocalDataBuffer.h"
#include "support/BootedGame.h"
#include "support/HeapCount.h"

namespace {

struct Listener {
    int hits = 0;
    void On(island::Payload) { ++hits; }
};

void BM_SendToFiveListeners(benchmark::State& state) {
    bench::BootedGame game;
    Listener l[5];
    // The loop takes each listener by reference because Bind is given its address, and a copy
    // would be gone after one pass.
    for (auto& x : l) {
        island::Send::RegisterMsg(island::SendType::ResStateChange,
                                  island::BroadcastCallBack::Bind<&Listener::On>(&x));
    }
    // One iteration is one send, so the reported time covers all five callbacks together.
    for (auto _ : state)
        island::Send::SendMsg(island::SendType::ResStateChange);
    benchmark::DoNotOptimize(l[0].hits);
}
BENCHMARK(BM_SendToFiveListeners);

void BM_BoundValueWrite(benchmark::State& state) {
    bench::BootedGame game;
    island::LocalBindIntValue& wood = *island::GameMgr::Instance()->Wood;
    Listener l;
    // The handler captures l by reference, so its work stays a single addition and the figure is
    // mostly that of the write itself.
    wood.AddListener(island::LocalBindIntValue::Handler([&](int v) { l.hits += v; }), false);
    // Counting up gives 1, 2, 3 and so on, so no pass writes the same value as the pass before it.
    int v = 0;
    for (auto _ : state)
        wood.SetValue(++v);
}
BENCHMARK(BM_BoundValueWrite);

void BM_BufferRead(benchmark::State& state) {
    bench::BootedGame game;
    // The key is filled before timing, so the loop measures reads of a key that is present, not
    // the fallback to the default 0.
    island::LocalDataBuffer::SetInt("Game_Stone", 5);
    for (auto _ : state)
        benchmark::DoNotOptimize(island::LocalDataBuffer::GetInt("Game_Stone", 0));
}
BENCHMARK(BM_BufferRead);

void BM_BufferWrite(benchmark::State& state) {
    bench::BootedGame game;
    int v = 0;
    for (auto _ : state)
        island::LocalDataBuffer::SetInt("Game_Stone", ++v);
}
BENCHMARK(BM_BufferWrite);

void BM_SaveAll200KeysIntoSqlite(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "island-bench-saveall";
    // The library may run this function several times to settle on an iteration count, and a
    // broken-off run can leave its folder behind. Each run therefore starts from an empty one; a
    // missing folder is no error here.
    std::filesystem::remove_all(dir);
    {
        bench::BootedGame game(dir);
        for (int i = 0; i < 200; ++i)
            island::LocalDataBuffer::SetInt("Key" + std::to_string(i), i);
        int round = 0;
        for (auto _ : state) {
            // Key0 starts at 0 and round at 1, so each pass has one value that really changed
            // while the other 199 keys keep theirs.
            island::LocalDataBuffer::SetInt("Key0", ++round);
            island::LocalDataBuffer::SaveAll();
            // The commit belongs to the timed work, so a round's cost includes the store's part
            // and not just the buffer's.
            game.engine->Prefs().Commit();
        }
    }
    // The inner block has ended by now, so game is destroyed before its folder is deleted.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveAll200KeysIntoSqlite)->Unit(benchmark::kMicrosecond);

void BM_EmptyHeadlessFrame(benchmark::State& state) {
    bench::BootedGame game;
    for (auto _ : state)
        game.driver->Step(1);
}
BENCHMARK(BM_EmptyHeadlessFrame);

// Steady frames of the booted game: heap allocations per frame (must be 0).
void BM_SteadyFrameAllocations(benchmark::State& state) {
    bench::BootedGame game;
    // Past the first autosave and the first play-time stamp, which create
    // their keys in the store; from then on the same keys are rewritten.
    game.driver->Step(91 * 60);
    bench::StepFramesCountingAllocations(state, *game.driver,
                                         "a steady frame allocated on the heap");
}
BENCHMARK(BM_SteadyFrameAllocations);

}  // namespace

BENCHMARK_MAIN();
