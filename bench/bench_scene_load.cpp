// Loading a scene file grows with its object count, not with its square:
// flat lists of roots and roots that each hold a child.
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/log/Log.h"
#include "engine/object/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"

namespace {

namespace fs = std::filesystem;

// A scene of `roots` objects, each with `children` children, in a folder of
// its own under the temporary folder.
fs::path WriteScene(int roots, int children) {
    std::string pattern = (fs::temp_directory_path() / "island-scene-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return {};
    const fs::path root = pattern;
    fs::create_directories(root / "scenes");
    std::ofstream out(root / "scenes" / "Big.json");
    out << R"({"objects": [)";
    for (int i = 0; i < roots; ++i) {
        out << (i ? "," : "") << R"({"name": "o)" << i
            << R"(", "transform": {"position": [1, 2, 3]}, "children": [)";
        for (int c = 0; c < children; ++c)
            out << (c ? "," : "") << R"({"name": "c"})";
        out << "]}";
    }
    out << "]}";
    return root;
}

void SceneLoad(benchmark::State& state) {
    const int roots = static_cast<int>(state.range(0));
    const int children = static_cast<int>(state.range(1));
    const fs::path root = WriteScene(roots, children);
    engine::Log::SetStderrEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        engine::EngineConfig config;
        config.resourceRoot = root;
        auto engine = std::make_unique<engine::Engine>(std::move(config));
        engine::HeadlessDriver driver(*engine, 60.f);
        state.ResumeTiming();
        benchmark::DoNotOptimize(engine->GetResources().LoadSceneObjects("scenes/Big"));
        // Tearing the scene down is timed too: unloading frees every object.
        engine.reset();
    }
    state.SetItemsProcessed(state.iterations() * roots * (1 + children));
    std::error_code ec;
    fs::remove_all(root, ec);
}
BENCHMARK(SceneLoad)
    ->Args({10000, 0})
    ->Args({80000, 0})
    ->Args({5000, 1})
    ->Args({40000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
