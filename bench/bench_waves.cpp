// The sea at work: frames of the booted island with its floats drifting,
// waiting and towed home by its workers, with the heap allocations they make.
// Frames in which no float is released, delivered or paid must not touch the
// heap; those events are counted apart, per event.

#include <cstddef>

#include <benchmark/benchmark.h>

#include "engine/backend/headless/HeadlessDriver.h"
#include "game/EnumResType.h"
#include "game/GameMgr.h"
#include "game/ResObj.h"
#include "game/WaveMgr.h"
#include "game/WorkerMgr.h"
#include "support/BootedGame.h"
#include "support/HeapCount.h"

namespace {

using island::EnumResType;

int PaidSoFar() {
    const island::WaveMgr& w = *island::WaveMgr::Instance();
    return w.DeliveredOf(EnumResType::Wood).floats + w.DeliveredOf(EnumResType::Stone).floats +
           w.DeliveredOf(EnumResType::Sand).floats;
}

// What changes on the sea in one frame.
struct SeaEvents {
    int released = 0;   // floats and boxes put out
    int delivered = 0;  // floats handed over at the shore
    int paid = 0;       // loads paid a second later
};

struct SeaSnapshot {
    int count;
    std::size_t boxes;
    std::size_t landing;
    int paid;
    static SeaSnapshot Now() {
        const island::WaveMgr& w = *island::WaveMgr::Instance();
        return {w.floatCount->Value(), w.Boxes().size(), w.Landing().size(), PaidSoFar()};
    }
};

SeaEvents Between(const SeaSnapshot& a, const SeaSnapshot& b) {
    SeaEvents e;
    e.released = (b.count - a.count) + static_cast<int>(b.boxes > a.boxes);
    e.paid = b.paid - a.paid;
    e.delivered = static_cast<int>(b.landing) - static_cast<int>(a.landing) + e.paid;
    return e;
}

// Workers and wave speed from the upgrade levels; `warmSeconds` of play so
// the pool holds every kind of float and pop-up it will need.
void SeaFrames(benchmark::State& state, int survivors, int waveLevel, float warmSeconds) {
    bench::BootedGame game;
    island::GameMgr& g = *island::GameMgr::Instance();
    for (int i = 0; i < survivors; ++i)
        g.GetUpgradeData(island::GameMgr::WorkerCountUpgradeId)->LevelUp();
    g.GetUpgradeData(island::GameMgr::WaveUpgradeId)->Level.SetValue(waveLevel);
    game.driver->Step(static_cast<int>(warmSeconds * 60.f));

    long long quietFrames = 0, quietAllocs = 0, eventAllocs = 0;
    SeaEvents total;
    for (auto _ : state) {
        const SeaSnapshot before = SeaSnapshot::Now();
        const long long heap = bench::HeapAllocations();
        game.driver->Step(1);
        const long long made = bench::HeapAllocations() - heap;
        state.PauseTiming();
        const SeaEvents e = Between(before, SeaSnapshot::Now());
        if (e.released == 0 && e.delivered == 0 && e.paid == 0) {
            ++quietFrames;
            quietAllocs += made;
        } else {
            eventAllocs += made;
            total.released += e.released;
            total.delivered += e.delivered;
            total.paid += e.paid;
        }
        state.ResumeTiming();
    }
    const island::WaveMgr& w = *island::WaveMgr::Instance();
    const int events = total.released + total.delivered + total.paid;
    state.counters["workers"] =
        static_cast<double>(island::WorkerMgr::Instance()->workerList.size());
    state.counters["floatsAtSea"] = static_cast<double>(w.floatList.size());
    state.counters["quietFrames"] = static_cast<double>(quietFrames);
    state.counters["allocsPerQuietFrame"] =
        quietFrames ? static_cast<double>(quietAllocs) / static_cast<double>(quietFrames) : 0.0;
    state.counters["seaEvents"] = events;
    state.counters["allocsPerSeaEvent"] = events ? static_cast<double>(eventAllocs) / events : 0.0;
    if (quietAllocs != 0)
        state.SkipWithError("a frame without a float event allocated on the heap");
}

// A new game: one worker, the first wave speed.
void BM_SeaFramesNewGame(benchmark::State& state) {
    SeaFrames(state, 0, 0, 120.f);
}
BENCHMARK(BM_SeaFramesNewGame)->Unit(benchmark::kMicrosecond);

// Eleven workers against the fastest waves: floats pile up at sea.
void BM_SeaFramesElevenWorkersFastestWaves(benchmark::State& state) {
    SeaFrames(state, 10, 50, 120.f);
}
BENCHMARK(BM_SeaFramesElevenWorkersFastestWaves)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
