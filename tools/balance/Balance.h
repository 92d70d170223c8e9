#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace balance {

// What the island's balance must hold for one autoplayed run.
struct Targets {
    double landDoneFrom = 2 * 3600.0;  // the last land tile, no sooner than this
    double landDoneBy = 6 * 3600.0;    // ... and no later
    double earlyWindow = 3600.0;       // waits between purchases are watched this long
    double longestEarlyWait = 180.0;   // ... and none may be longer
    double shareTolerance = 0.15;      // income share vs spending share, relative
};

// One resource's part of what the run earned and of what the island costs.
struct Share {
    std::string resource;  // "wood", "stone", "sand"
    long long income = 0;  // gathered over the run: what is left + what was spent - the start
    long long cost = 0;    // what every object of the island asks
    double incomeShare = 0;
    double costShare = 0;
    double Off() const { return costShare > 0 ? incomeShare / costShare - 1.0 : 0.0; }
};

// What one run's report says, measured.
struct RunFigures {
    std::uint64_t seed = 0;
    double simSeconds = 0;
    double wallSeconds = 0;
    std::optional<double> landDoneAt;  // seconds; none when the land was not finished
    double longestEarlyWait = 0;       // seconds, over the early window
    double longestEarlyWaitAt = 0;     // when that wait began
    std::vector<Share> shares;         // wood, stone, sand
    std::vector<std::pair<int, std::optional<double>>> stageDone;  // stage -> when it was done
    int level = 0;
    int upgrades[3] = {0, 0, 0};        // wave, worker speed, survivors levels at the end
    std::vector<std::string> problems;  // every target the run misses, in words
};

// Reads an `island sim --autoplay --json` report. Problems with the report
// itself (no autoplay section, no economy) are problems of the run.
RunFigures Measure(const nlohmann::json& report, const Targets& targets);

std::string FormatSeconds(double seconds);

}  // namespace balance
