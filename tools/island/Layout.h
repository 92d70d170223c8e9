#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "Description.h"

namespace layout {

struct Tile {
    int stage = 0;
    glm::ivec2 cell{0};
    glm::vec3 position{0.f};  // centre; y is the reference height
    Cost cost;
    std::string mesh;
    int slotsUsed = 0;   // build spots taken (a jetty takes the two on its side)
    unsigned spots = 0;  // which of the four spots are taken, a bit each
    char zone = 0;       // its character in the ground map; 0 without one
    bool jetty = false;  // a bridge runs from it out over the sea
    bool tree = false;   // a tree stands on it
    bool big = false;    // a hut or an arbor stands on it
};

struct Placed {
    int stage = 0;
    int type = 0;  // index into kBuildTypes, never 0
    int tile = 0;  // the tile it stands on
    glm::vec3 position{0.f};
    float yaw = 0.f;
    Cost cost;
    std::string mesh;
};

struct Stage {
    int stage = 0;
    std::vector<int> tiles;    // map order
    std::vector<int> objects;  // description order
};

// The island worked out from a description: every tile and object with its
// place and cost, grouped by stage (stage 0 first).
struct Island {
    std::vector<Tile> tiles;
    std::vector<Placed> objects;
    std::vector<Stage> stages;     // index = stage number
    std::vector<glm::vec3> fires;  // at the first bonfires, in stage order
};

// A cost of `share` x `amount`, rounded to a price: 0 for nothing, otherwise
// two significant figures in steps of 5, at least 5.
int Price(float amount);

// Places and prices everything and checks the design rules; problems go to
// `errors` (the island is still returned for a report).
Island BuildIsland(const Description& d, std::vector<std::string>& errors);

}  // namespace layout
