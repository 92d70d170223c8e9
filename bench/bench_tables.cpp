// Cost of the boot's table loading: parsing the shipped tables and turning
// their rows into records, and a table far larger than any the game ships.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/log/Log.h"
#include "tables/D2TableMgr.h"
#include "tables/RefBuild.h"
#include "tables/RefLanguage.h"
#include "tables/RefUnits.h"

namespace island {
namespace {

std::string ReadTable(const char* name) {
    std::ifstream in(std::filesystem::path(ISLAND_RESOURCE_DIR) / "refdata" /
                     (std::string(name) + ".txt"));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

template <class TKey, class TValue>
void LoadInto(const std::string& text) {
    OrderedMap<TKey, TValue> map;
    D2TableMgr::LoadByTable(map, D2TableMgr::LoadTableByText("bench", text, 2, 3));
    benchmark::DoNotOptimize(map.Count());
    engine::Log::ClearMemory();  // a full memory of recent lines is slow to trim
}

void BM_LoadShippedTables(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    const std::string units = ReadTable("units");
    const std::string language = ReadTable("language");
    const std::string build = ReadTable("build");
    for (auto _ : state) {
        LoadInto<int, RefUnits>(units);
        LoadInto<std::string, RefLanguage>(language);
        LoadInto<int, RefBuild>(build);
    }
    engine::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_LoadShippedTables)->Unit(benchmark::kMicrosecond);

void BM_LoadTenThousandBuildRows(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    std::string text = "build\nId\tBuildType\tContent\tIcon\n";
    for (int i = 0; i < 10000; ++i)
        text +=
            std::to_string(i) + "\tBonfire\tA warm fire that keeps the night away\ticon_bonfire\n";
    for (auto _ : state)
        LoadInto<int, RefBuild>(text);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    engine::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_LoadTenThousandBuildRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace island

BENCHMARK_MAIN();
