// Preferences store costs: a whole flush of the game's keys, and single reads.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/log/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"

namespace {

namespace fs = std::filesystem;

// A folder of the run, removed at the end.
struct BenchFolder {
    fs::path path;
    BenchFolder() {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string; afterwards it holds the name of the new folder.
        std::string pattern = fs::temp_directory_path() / "island-bench-prefs-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        path = pattern;
    }
    ~BenchFolder() {
        // With an error code, remove_all reports a failure to delete through ec instead of
        // throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Key i ends in its own index, so MakeKeys(3) gives the endings id0, id1 and id2.
std::vector<std::string> MakeKeys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) {
        keys.push_back("UnlockState_world1_id" + std::to_string(i));
    }
    return keys;
}

// Hands ownership of the store to the caller and aborts if it can't be opened. Callers declare the
// folder before the store: locals are destroyed in reverse order, so the store goes first and its
// folder after it.
std::unique_ptr<engine::SqlitePrefsStore> OpenStore(const BenchFolder& folder) {
    auto opened = engine::SqlitePrefsStore::Open(folder.path / "prefs.sqlite");
    if (!opened.store) {
        std::abort();
    }
    return std::move(opened.store);
}

// One flush of 200 keys in one transaction, as the write-back buffer does.
void BM_SqliteSet200AndCommit(benchmark::State& state) {
    BenchFolder folder;
    auto store = OpenStore(folder);
    auto keys = MakeKeys(200);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // The remainder mixes the three value types: of 200 keys, 67 are ints, 67 floats and
            // 66 strings. Ints and floats change with each round, the string stays the same.
            switch (i % 3) {
                case 0:
                    store->SetInt(keys[i], round);
                    break;
                case 1:
                    store->SetFloat(keys[i], static_cast<float>(round) * 0.5f);
                    break;
                default:
                    store->SetString(keys[i], "2024-03-01 10:00:00");
                    break;
            }
        }
        if (!store->Commit()) {
            state.SkipWithError("commit failed");
        }
    }
    // Counts keys, not flushes: 10 iterations report 2000 items, so the rate reads as keys per
    // second.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
}
BENCHMARK(BM_SqliteSet200AndCommit)->Unit(benchmark::kMicrosecond);

// Fills and commits a store outside the timing, then times one call of read per pass. As a
// template it calls the lambda directly, with no std::function in between.
template <class Read>
void SqliteReadOne(benchmark::State& state, Read read) {
    BenchFolder folder;
    auto store = OpenStore(folder);
    auto keys = MakeKeys(200);
    for (const auto& k : keys) {
        store->SetInt(k, 7);
    }
    store->SetString("FirstLoginTimeKey", "2024-03-01 10:00:00");
    store->Commit();
    // A key from the middle of the set; a reader that wants another key ignores it.
    const std::string& key = keys[123];
    for (auto _ : state) {
        benchmark::DoNotOptimize(read(*store, key));
    }
}

void BM_SqliteGetInt(benchmark::State& state) {
    SqliteReadOne(state,
                  [](engine::PrefsStore& s, const std::string& k) { return s.GetInt(k, 0); });
}
BENCHMARK(BM_SqliteGetInt);

void BM_SqliteGetString(benchmark::State& state) {
    // The numbered keys all hold ints, so this reader asks for the one string stored during the
    // setup.
    SqliteReadOne(state, [](engine::PrefsStore& s, const std::string&) {
        return s.GetString("FirstLoginTimeKey", "");
    });
}
BENCHMARK(BM_SqliteGetString);

void BM_SqliteHasKeyAbsent(benchmark::State& state) {
    SqliteReadOne(state, [](engine::PrefsStore& s, const std::string&) {
        // The setup never writes this key, so the lookup is timed as a miss.
        return s.HasKey("GuideStateKey_idClickBuildBtn");
    });
}
BENCHMARK(BM_SqliteHasKeyAbsent);

// Same keys and values as BM_SqliteGetInt but held in memory, which shows what SQLite adds to a
// read.
void BM_MemoryGetInt(benchmark::State& state) {
    engine::MemoryPrefsStore store;
    auto keys = MakeKeys(200);
    for (const auto& k : keys) {
        store.SetInt(k, 7);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(keys[123], 0));
    }
}
BENCHMARK(BM_MemoryGetInt);

}  // namespace

int main(int argc, char** argv) {
    // Logging to stderr is switched off before any benchmark runs, which is why main is written
    // out here instead of using BENCHMARK_MAIN.
    engine::Log::SetStderrEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
