// The headless frame budget: what one frame of the simulation costs with
// nothing drawn, for a new game and for the late game played by the
// autoplay. Each benchmark times every frame on its own and reports the
// median and the 99th percentile (us), the median's times-faster-than-real-
// time figure at 60 frames a second (realTimeX), and the heap allocations of
// the steady frames (those in which no pool grew: the object pool, the
// tweens', the timers').

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "boot/Autoplay.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/object/GameObject.h"
#include "game/FishMgr.h"
#include "game/WaveMgr.h"
#include "game/WorkerMgr.h"
#include "support/BootedGame.h"
#include "support/HeapCount.h"

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr int MeasuredFrames = 6000;  // 100 s of game time per repetition

double Percentile(std::vector<double>& sorted, double p) {
    const auto i = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(i, sorted.size() - 1)];
}

// Steps MeasuredFrames frames, timing each on its own, and sets the
// counters. `between` runs before each frame, outside the timing. Not
// inlined, so a profiler can collect just the measured frames.
template <class Between>
[[gnu::noinline]] void TimeFrames(benchmark::State& state, engine::HeadlessDriver& driver,
                                  Between between) {
    std::vector<double> frameUs(MeasuredFrames);
    long long steadyAllocs = 0, steadyFrames = 0;
    for (auto _ : state) {
        for (int i = 0; i < MeasuredFrames; ++i) {
            between();
            const long long heap = bench::HeapAllocations();
            const std::uint64_t grown = bench::PoolGrowthMark();
            const auto start = std::chrono::steady_clock::now();
            driver.Step(1);
            const auto end = std::chrono::steady_clock::now();
            frameUs[static_cast<std::size_t>(i)] =
                std::chrono::duration<double, std::micro>(end - start).count();
            if (bench::PoolGrowthMark() == grown) {
                steadyAllocs += bench::HeapAllocations() - heap;
                ++steadyFrames;
            }
        }
    }
    std::sort(frameUs.begin(), frameUs.end());
    const double median = Percentile(frameUs, 0.5);
    state.counters["median_us"] = median;
    state.counters["p99_us"] = Percentile(frameUs, 0.99);
    state.counters["realTimeX"] = FrameSeconds * 1e6 / median;
    state.counters["steadyAllocsPerFrame"] =
        steadyFrames ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames) : 0.0;
}

// A new game a minute in: the first worker at rest, floats drifting in, the
// fish swimming, the HUD up.
void BM_NewGameHeadlessFrame(benchmark::State& state) {
    bench::BootedGame game;
    game.driver->Step(60 * 60);
    TimeFrames(state, *game.driver, [] {});
}
BENCHMARK(BM_NewGameHeadlessFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false);

// The late game with the autoplay at the controls: the whole island built,
// every survivor hired (11 workers), the waves at their top speed, the
// school and the single fish swimming, and a backlog of floats at sea.
constexpr std::size_t MinFloats = 60;

struct LateGame : bench::BootedGame {
    LateGame() {
        bench::FinishIsland(30);  // a float carries about 1 000 at this level
        engine::GameObject::Create("Autoplay")->AddComponent<island::Autoplay>();
        driver->Step(120 * 60);
        // Eleven workers keep up with the fastest waves, so the backlog a
        // late game has at sea is put there: floats waiting at the shore.
        while (Floats() < 3 * MinFloats)
            island::WaveMgr::Instance()->AddFloat(false, true);
        driver->Step(10 * 60);
    }
    static std::size_t Floats() { return island::WaveMgr::Instance()->floatList.size(); }
};

void BM_LateGameAutoplayHeadlessFrame(benchmark::State& state) {
    LateGame game;
    const std::size_t workers = island::WorkerMgr::Instance()->workerList.size();
    const std::size_t school = island::FishMgr::Instance()->groupList.size();
    if (LateGame::Floats() < MinFloats || workers != 11 || school != island::FishMgr::GroupCount) {
        state.SkipWithError(("the late game did not set up: " + std::to_string(LateGame::Floats()) +
                             " floats, " + std::to_string(workers) + " workers, " +
                             std::to_string(school) + " in the school")
                                .c_str());
        return;
    }
    // The workers and the autoplay's taps clear the sea faster than the
    // waves fill it: the backlog is kept at 60 between frames.
    TimeFrames(state, *game.driver, [] {
        while (LateGame::Floats() < MinFloats)
            island::WaveMgr::Instance()->AddFloat(false, true);
    });
    state.counters["floats"] = static_cast<double>(LateGame::Floats());
    state.counters["workers"] = static_cast<double>(workers);
}
BENCHMARK(BM_LateGameAutoplayHeadlessFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false);

}  // namespace

BENCHMARK_MAIN();
