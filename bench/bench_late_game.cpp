// The late game, headless: the whole island built, every survivor hired
// (11 workers), waves at their top speed, a high level, the single fish and
// the school of 40 swimming, and a backlog of floats at sea. One frame's cost and its heap
// allocations (none is allowed but the pools' growth), and an hour of autoplay for the ratio of
// simulated to wall time.

#include <chrono>
#include <string>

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

constexpr int LateLevel = 30;          // a float carries about 1 000 at this level
constexpr std::size_t MinFloats = 60;  // at sea, waiting or drifting in

struct LateGame : bench::BootedGame {
    LateGame() {
        bench::FinishIsland(LateLevel);
        // Markers, effects and the autosave settle, the workers find their pace.
        driver->Step(120 * 60);
        // Eleven workers keep up with the fastest waves, so the backlog a
        // late game has at sea is put there: floats waiting at the shore,
        // as at the start of a game.
        while (Floats() < 3 * MinFloats)
            island::WaveMgr::Instance()->AddFloat(false, true);
        driver->Step(60 * 60);
    }
    static std::size_t Floats() { return island::WaveMgr::Instance()->floatList.size(); }
    static std::size_t Workers() { return island::WorkerMgr::Instance()->workerList.size(); }
    static std::size_t SingleFish() { return island::FishMgr::Instance()->fishList.size(); }
    static std::size_t School() { return island::FishMgr::Instance()->groupList.size(); }
};

void BM_LateGameFrame(benchmark::State& state) {
    LateGame game;
    if (LateGame::Floats() < MinFloats || LateGame::Workers() != 11 ||
        LateGame::SingleFish() == 0 || LateGame::School() != island::FishMgr::GroupCount) {
        state.SkipWithError(("the late game did not set up: " + std::to_string(LateGame::Floats()) +
                             " floats, " + std::to_string(LateGame::Workers()) + " workers, " +
                             std::to_string(LateGame::SingleFish()) + " single fish, " +
                             std::to_string(LateGame::School()) + " in the school")
                                .c_str());
        return;
    }
    bench::StepFramesCountingAllocations(state, *game.driver,
                                         "a steady late-game frame allocated on the heap");
    state.counters["floats"] = static_cast<double>(LateGame::Floats());  // at the end
    if (LateGame::Floats() < MinFloats)
        state.SkipWithError("the sea emptied below 60 floats while measuring");
    state.counters["workers"] = static_cast<double>(LateGame::Workers());
    state.counters["fish"] = static_cast<double>(LateGame::SingleFish() + LateGame::School());
}
// 6 000 frames (100 s): the backlog put at sea lasts them.
BENCHMARK(BM_LateGameFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000)->Repetitions(5);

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
