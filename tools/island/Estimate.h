#pragma once

#include <string>

#include "Layout.h"

namespace layout {

// What the steady-player model makes of an island (seconds of play).
struct Estimate {
    double firstBuy = 0;  // the first stage-1 offer is bought
    double stageOne = 0;  // all of stage 1 bought
    double landDone = 0;  // the last land tile bought
    double allDone = 0;   // everything bought
    int level = 0;        // when the land is done
    int waveLevel = 0, speedLevel = 0, workerLevel = 0;
};

// A rough model of a player who collects and builds steadily: floats come at
// the wave interval, workers fetch them at a rate set by their speed and the
// island's size, the player buys each offer as soon as it is affordable,
// levels up at once, taps every diamond box and spends diamonds on the
// cheapest useful upgrade. It watches no ads and does not fish. The median
// over `runs` seeds. A model, not a measurement: the headless autoplay is.
Estimate EstimatePlay(const Island& island, float tileSize, int runs = 9);

std::string FormatHours(double seconds);

}  // namespace layout
