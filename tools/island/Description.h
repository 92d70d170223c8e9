#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace layout {

// Build types by their names in the game, in the game's order (0 = land).
inline const std::array<std::string, 7> kBuildTypes{"Sand", "Arbor",  "Crops",   "Bonfire",
                                                    "Tree", "Bridge", "Building"};
// The type's number, or -1.
int BuildTypeIndex(const std::string& name);

struct Cost {
    int wood = 0, stone = 0, sand = 0;
    int Total() const { return wood + stone + sand; }
    friend bool operator==(const Cost&, const Cost&) = default;
};

// Shares of the stage's cost an object of one type asks in each resource.
struct Mix {
    float wood = 0.f, stone = 0.f, sand = 0.f;
};

// A build object asked for by a stage: its type, and where it stands and
// what it costs unless the generator decides.
struct ObjectPlan {
    std::string type;
    std::optional<glm::ivec2> cell;   // a tile of this or an earlier stage
    std::optional<glm::vec2> offset;  // from the tile's centre, units
    std::optional<Cost> cost;
};

struct StagePlan {
    int stage = 0;
    std::vector<std::optional<Cost>> land;  // cost overrides of the stage's tiles, map order
    std::vector<ObjectPlan> objects;
};

struct Boat {
    glm::vec2 at{0.f};  // x, z
    float yaw = 0.f;
};

struct CameraPlan {
    glm::vec3 lowPos{-20.88f, 14.13f, -20.38f};
    glm::vec3 lowRot{50.f, 40.f, 0.f};
    glm::vec3 highPos{-28.5f, 57.9f, -33.9f};
    glm::vec3 highRot{63.6f, 36.6f, 0.f};
    float fieldOfView = 60.f;
};

// A kind of ground a tile can be (the `ground` map's character): the looks
// its tiles take and the build types that gather there first.
struct Zone {
    std::vector<std::string> meshes;  // by a hash of the cell, as "Sand"'s
    std::vector<std::string> types;   // build types placed here before elsewhere
};

// The compact description of the island (tools/island/island.json).
struct Description {
    glm::ivec2 originCell{0};       // column, row of the cell placed at originPosition
    glm::vec3 originPosition{0.f};  // its centre; y is the land's reference height
    float tileSize = 3.f;
    std::vector<std::string> map;  // rows, north first
    // Optional, rows as `map`: the zone of each land cell (a key of `zones`).
    std::vector<std::string> ground;
    std::map<char, Zone> zones;
    float costBase = 30.f;    // the cost of stage 1
    float costGrowth = 1.7f;  // each stage costs this much more than the one before
    // Or, when given, the growth into stage 2, 3, ... in turn; the last one
    // goes on for any stage after.
    std::vector<float> costGrowths;
    float stepInStage = 0.1f;  // the i-th item of a stage costs (1 + step x i) x the stage's
    std::map<std::string, Mix> mix;
    std::vector<StagePlan> stages;
    std::map<std::string, std::vector<std::string>> meshes;  // per type, boat, fish, marker
    int fires = 4;
    std::vector<Boat> boats;
    std::vector<glm::vec2> fish;
    CameraPlan camera;
};

// Reads a description; on failure returns nullopt and fills `error`.
std::optional<Description> ReadDescription(const std::string& file, std::string& error);

// The stage of a map character, or -1 for sea (and anything unknown: -2).
int StageOfCell(char c);

}  // namespace layout
