// island_layout: builds the island scene from its compact description.
// Run it by hand after changing tools/island/island.json; the files it writes
// under resources/ are committed.
//
//   island_layout [--check] [DESCRIPTION] [RESOURCE_ROOT]
//
// Writes scenes/Main.json, Prefab/BuildTip.json, Prefab/Particles/BuildOver.json
// and the pooled templates of floats, workers and fish (Prefab/Float,
// Prefab/Worker, Prefab/Fish) under RESOURCE_ROOT, and prints the stages with their costs and what
// the steady-player model makes of them. With --check it writes nothing and fails when the files
// there differ from what it would write.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "Description.h"
#include "Estimate.h"
#include "Layout.h"
#include "PoolTemplates.h"
#include "SceneWriter.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string. The generated text always ends in a newline
// and so is never empty, which makes a missing file count as different under --check.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each row is the cost of that stage alone, as `sum` is declared inside the loop; nothing is
// carried over from earlier stages.
void PrintStages(const layout::Island& island) {
    std::printf("stage  tiles  objects      wood     stone      sand\n");
    for (const layout::Stage& s : island.stages) {
        layout::Cost sum;
        for (int t : s.tiles) {
            sum.wood += island.tiles[t].cost.wood;
            sum.stone += island.tiles[t].cost.stone;
            sum.sand += island.tiles[t].cost.sand;
        }
        for (int o : s.objects) {
            sum.wood += island.objects[o].cost.wood;
            sum.stone += island.objects[o].cost.stone;
            sum.sand += island.objects[o].cost.sand;
        }
        std::printf("%5d  %5zu  %7zu  %8d  %8d  %8d\n", s.stage, s.tiles.size(), s.objects.size(),
                    sum.wood, sum.stone, sum.sand);
    }
    std::printf("%zu tiles, %zu objects, %zu fires\n", island.tiles.size(), island.objects.size(),
                island.fires.size());
}

}  // namespace

// Reads the description, lays out the island, prints the report, then writes or compares every
// document. Returns 0 on success, 1 when the description, the design rules or a file fails, and 2
// for an unknown option.
int main(int argc, char** argv) {
    bool check = false;
    std::vector<std::string> paths;
    // Options and paths may come in any order; the first path is the description and the second
    // the resource root. To give a root, the description must be given too. An argument starting
    // with "-" is never taken as a path.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check")
            check = true;
        else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "usage: island_layout [--check] [DESCRIPTION] [RESOURCE_ROOT]\n");
            return 2;
        } else
            paths.push_back(a);
    }
    // Set at build time, so the default paths do not depend on the folder the tool is run from,
    // whereas relative paths on the command line do.
    const fs::path source = ISLAND_SOURCE_DIR;
    const fs::path descriptionFile =
        paths.size() > 0 ? fs::path(paths[0]) : source / "tools/island/island.json";
    const fs::path root = paths.size() > 1 ? fs::path(paths[1]) : source / "resources";

    std::string error;
    const auto description = layout::ReadDescription(descriptionFile.string(), error);
    if (!description) {
        std::fprintf(stderr, "island_layout: %s\n", error.c_str());
        return 1;
    }
    std::vector<std::string> problems;
    const layout::Island island = layout::BuildIsland(*description, problems);
    // Printed before the problems are looked at, so the table is there to help when a design rule
    // is broken.
    PrintStages(island);
    for (const auto& p : problems)
        std::fprintf(stderr, "island_layout: %s\n", p.c_str());
    // Stops before any file is touched, so an island that breaks the rules never replaces the
    // committed files. With --check it fails here too, without comparing.
    if (!problems.empty())
        return 1;

    const layout::Estimate e = layout::EstimatePlay(island, description->tileSize);
    std::printf(
        "steady-player model: first buy %s, stage 1 done %s, land done %s (level %d, waves %d, "
        "speed %d, survivors %d), all done %s\n",
        layout::FormatHours(e.firstBuy).c_str(), layout::FormatHours(e.stageOne).c_str(),
        layout::FormatHours(e.landDone).c_str(), e.level, e.waveLevel, e.speedLevel, e.workerLevel,
        layout::FormatHours(e.allDone).c_str());

    // Both modes go through this one list, so a document added here is written and checked alike.
    std::vector<std::pair<fs::path, nlohmann::ordered_json>> files{
        {root / "scenes/Main.json", layout::MainScene(*description, island)},
        {root / "Prefab/BuildTip.json", layout::BuildTipTemplate(*description)},
        {root / "Prefab/Particles/BuildOver.json", layout::BuildOverTemplate()},
    };
    // The pool's paths are relative to the resource root. The returned vector lives until the loop
    // ends, so its documents can be moved out instead of copied.
    for (auto& [path, doc] : layout::PoolTemplates())
        files.emplace_back(root / path, std::move(doc));
    // Failures are counted rather than ending the loop, so one run names every file that differs
    // or cannot be written.
    int failures = 0;
    for (const auto& [file, doc] : files) {
        if (check) {
            // Compares text, not parsed values, so a file edited by hand differs even if only its
            // spacing changed.
            if (layout::JsonText(doc) != ReadAll(file)) {
                std::fprintf(stderr, "island_layout: %s is not what the description gives\n",
                             file.string().c_str());
                ++failures;
            }
        } else if (!layout::WriteJson(file, doc, error)) {
            std::fprintf(stderr, "island_layout: %s\n", error.c_str());
            ++failures;
        } else {
            std::printf("wrote %s\n", file.string().c_str());
        }
    }
    return failures == 0 ? 0 : 1;
}
