#include "Layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <tuple>
#include <utility>

#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace layout {

namespace {

constexpr int kMinStartTiles = 4, kMaxStartTiles = 6;
constexpr int kMinStages = 12;
constexpr int kMinStageTiles = 2, kMaxStageTiles = 5;
constexpr int kMinStageObjects = 3, kMaxStageObjects = 6;
constexpr int kMinTiles = 45, kMinObjects = 60;
constexpr int kMinFires = 4, kMinFish = 3;
constexpr int kSlotsPerTile = 4;
// A bridge is a jetty: its foot this far from its tile's centre, towards the
// sea, its deck running out over the water.
constexpr float kJettyFoot = 0.36f;  // of the tile's size
// Huts and arbors, the widest things (about 1.65 across), stand a little
// nearer the middle so that they keep to their tile; the middle, where a
// worker sleeps, stays about as clear as beside the other objects.
constexpr float kBigInset = 0.88f;

// A well-stirred whole number from a few small ones: the same on every
// machine, so the island looks the same wherever it is generated.
std::uint32_t Stir(std::uint32_t a, std::uint32_t b, std::uint32_t c = 0) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// One of the names listed for `key` (a name listed twice comes up twice as
// often), chosen by `pick`.
const std::string& MeshFor(const Description& d, const std::string& key, std::uint32_t pick) {
    static const std::string none;
    auto it = d.meshes.find(key);
    if (it == d.meshes.end() || it->second.empty())
        return none;
    return it->second[pick % it->second.size()];
}

Cost CurveCost(const Description& d, const std::string& type, int stage, int indexInStage) {
    // Stage k's unit: stage 1's times the growth into every stage after it.
    double unit = d.costBase;
    for (int k = 2; k <= stage; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 2);
        unit *= d.costGrowths.empty() ? d.costGrowth
                                      : d.costGrowths[std::min(i, d.costGrowths.size() - 1)];
    }
    const float c =
        static_cast<float>(unit) * (1.f + d.stepInStage * static_cast<float>(indexInStage));
    auto it = d.mix.find(type);
    const Mix m = it == d.mix.end() ? Mix{} : it->second;
    return Cost{Price(c * m.wood), Price(c * m.stone), Price(c * m.sand)};
}

// Spots on a tile for the things built on it, in the order they fill.
glm::vec2 Slot(int i, float tileSize) {
    static constexpr glm::vec2 kSlots[kSlotsPerTile] = {
        {-0.25f, 0.25f}, {0.25f, -0.25f}, {0.25f, 0.25f}, {-0.25f, -0.25f}};
    return kSlots[i % kSlotsPerTile] * tileSize;
}

void ReadMap(const Description& d, Island& island, std::vector<std::string>& errors) {
    for (std::size_t row = 0; row < d.map.size(); ++row) {
        for (std::size_t col = 0; col < d.map[row].size(); ++col) {
            const int stage = StageOfCell(d.map[row][col]);
            if (stage == -2)
                errors.push_back(
                    fmt::format("map row {} column {}: '{}' is neither '.' nor a stage", row, col,
                                d.map[row][col]));
            if (stage < 0)
                continue;
            Tile t;
            t.stage = stage;
            t.cell = {static_cast<int>(col), static_cast<int>(row)};
            t.position = d.originPosition +
                         glm::vec3(static_cast<float>(t.cell.x - d.originCell.x) * d.tileSize, 0.f,
                                   static_cast<float>(d.originCell.y - t.cell.y) * d.tileSize);
            // Tile looks are spread by the cell, so a tile keeps its look
            // when the map grows elsewhere; a zone's tiles take its looks.
            const std::uint32_t pick =
                Stir(static_cast<std::uint32_t>(t.cell.x), static_cast<std::uint32_t>(t.cell.y));
            t.mesh = MeshFor(d, "Sand", pick);
            if (row < d.ground.size() && col < d.ground[row].size()) {
                t.zone = d.ground[row][col];
                const auto zone = d.zones.find(t.zone);
                if (zone == d.zones.end())
                    errors.push_back(
                        fmt::format("ground row {} column {}: '{}' is no zone", row, col, t.zone));
                else if (!zone->second.meshes.empty())
                    t.mesh = zone->second.meshes[pick % zone->second.meshes.size()];
            } else if (!d.ground.empty()) {
                errors.push_back(
                    fmt::format("ground row {} column {}: land with no zone", row, col));
            }
            if (static_cast<int>(island.stages.size()) <= stage)
                island.stages.resize(stage + 1);
            island.stages[stage].tiles.push_back(static_cast<int>(island.tiles.size()));
            island.tiles.push_back(t);
        }
    }
    for (std::size_t s = 0; s < island.stages.size(); ++s)
        island.stages[s].stage = static_cast<int>(s);
}

int TileAt(const Island& island, glm::ivec2 cell) {
    for (std::size_t i = 0; i < island.tiles.size(); ++i) {
        if (island.tiles[i].cell == cell)
            return static_cast<int>(i);
    }
    return -1;
}

// Each tile touches a tile of its own or an earlier stage: the island grows
// as one piece from the start.
void CheckGrowth(const Island& island, std::vector<std::string>& errors) {
    for (const Tile& t : island.tiles) {
        if (t.stage == 0)
            continue;
        bool joined = false;
        for (glm::ivec2 step :
             {glm::ivec2{1, 0}, glm::ivec2{-1, 0}, glm::ivec2{0, 1}, glm::ivec2{0, -1}}) {
            const int n = TileAt(island, t.cell + step);
            if (n >= 0 && island.tiles[n].stage <= t.stage)
                joined = true;
        }
        if (!joined)
            errors.push_back(
                fmt::format("the stage {} tile at column {} row {} touches no tile of "
                            "its own or an earlier stage",
                            t.stage, t.cell.x, t.cell.y));
    }
}

void PriceLand(const Description& d, Island& island, const StagePlan& plan,
               std::vector<std::string>& errors) {
    const Stage& stage = island.stages[plan.stage];
    if (plan.land.size() > stage.tiles.size())
        errors.push_back(fmt::format("stage {} prices {} tiles but the map has {}", plan.stage,
                                     plan.land.size(), stage.tiles.size()));
    for (std::size_t i = 0; i < stage.tiles.size(); ++i) {
        Tile& t = island.tiles[stage.tiles[i]];
        const bool own = i < plan.land.size() && plan.land[i];
        t.cost = own ? *plan.land[i] : CurveCost(d, "Sand", plan.stage, static_cast<int>(i));
    }
}

bool IsBig(const std::string& type) {
    return type == "Building" || type == "Arbor";
}

bool ZoneTakes(const Description& d, char zone, const std::string& type) {
    const auto it = d.zones.find(zone);
    return it != d.zones.end() && std::find(it->second.types.begin(), it->second.types.end(),
                                            type) != it->second.types.end();
}

// Whether an object of `type` may stand on tile `t`: a free spot, one hut or
// arbor to a tile, and no tree beside a jetty (its crown would hang over
// the deck).
bool Fits(const Tile& t, const std::string& type) {
    if (t.slotsUsed >= kSlotsPerTile)
        return false;
    if (IsBig(type) && t.big)
        return false;
    return !(type == "Tree" && t.jetty);
}

// The tile for an object without a cell. Without a ground map: the stage's
// own tiles in turn, then earlier stages' from the latest back, wherever a
// spot is free. With one, things gather in the zones that take their type
// (fields, groves, the camp), as near the stage's own land as they can.
int ChooseTile(const Description& d, const Island& island, int stage, const std::string& type,
               std::size_t n) {
    if (d.ground.empty()) {
        const auto& own = island.stages[stage].tiles;
        for (std::size_t k = 0; k < own.size(); ++k) {
            const int t = own[(n + k) % own.size()];
            if (island.tiles[t].slotsUsed < kSlotsPerTile)
                return t;
        }
        for (int s = stage - 1; s >= 0; --s) {
            for (int t : island.stages[s].tiles) {
                if (island.tiles[t].slotsUsed < kSlotsPerTile)
                    return t;
            }
        }
        return -1;
    }
    int best = -1, bestScore = 0;
    for (std::size_t i = 0; i < island.tiles.size(); ++i) {
        const Tile& t = island.tiles[i];
        if (t.stage > stage || !Fits(t, type))
            continue;
        const int score =
            (ZoneTakes(d, t.zone, type) ? 0 : 100) + 2 * (stage - t.stage) + t.slotsUsed;
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

bool IsSea(const Island& island, glm::ivec2 cell) {
    return TileAt(island, cell) < 0;
}

bool JettyBeside(const Island& island, glm::ivec2 cell) {
    for (glm::ivec2 step :
         {glm::ivec2{1, 0}, glm::ivec2{-1, 0}, glm::ivec2{0, 1}, glm::ivec2{0, -1}}) {
        const int n = TileAt(island, cell + step);
        if (n >= 0 && island.tiles[n].jetty)
            return true;
    }
    return false;
}

// A jetty for a bridge of `stage`: from a tile of that stage (or the latest
// earlier one) with no tree, no jetty beside it and the two spots on that
// side free, facing open sea (two cells of water ahead), on the sides the
// camera sees first. Returns the tile and the step (in cells) to the sea.
std::pair<int, glm::ivec2> ChooseJetty(const Description& d, const Island& island, int stage) {
    static constexpr glm::ivec2 kSides[] = {{0, 1}, {-1, 0}, {1, 0}, {0, -1}};  // S, W, E, N
    for (int s = stage; s >= 0; --s) {
        for (glm::ivec2 side : kSides) {
            const glm::vec2 out(side.x, -side.y);  // rows run south (-z)
            for (int t : island.stages[s].tiles) {
                const Tile& tile = island.tiles[t];
                if (tile.jetty || tile.tree || JettyBeside(island, tile.cell))
                    continue;
                bool sideFree = true;
                for (int k = 0; k < kSlotsPerTile; ++k) {
                    if (glm::dot(Slot(k, d.tileSize), out) > 0.f && (tile.spots & (1u << k)))
                        sideFree = false;
                }
                if (sideFree && IsSea(island, tile.cell + side) &&
                    IsSea(island, tile.cell + side * 2))
                    return {t, side};
            }
        }
    }
    return {-1, {0, 0}};
}

// The yaw of a thing facing the step `side` in map cells (rows run south).
float YawOf(glm::ivec2 side) {
    if (side.y > 0)
        return 180.f;
    if (side.x < 0)
        return 270.f;
    if (side.x > 0)
        return 90.f;
    return 0.f;
}

// The yaw of an object: huts and arbors turn their fronts to the camera's
// side (south or west), fields lie square to the tiles, the rest at any angle.
float ObjectYaw(const std::string& type, std::size_t index, std::uint32_t pick) {
    if (IsBig(type))
        return pick % 2 ? 180.f : 270.f;
    if (type == "Crops")
        return pick % 2 ? 0.f : 90.f;
    return static_cast<float>((index * 67) % 360);
}

void PlaceObjects(const Description& d, Island& island, const StagePlan& plan,
                  std::vector<std::string>& errors) {
    for (std::size_t i = 0; i < plan.objects.size(); ++i) {
        const ObjectPlan& o = plan.objects[i];
        Placed p;
        p.stage = plan.stage;
        p.type = BuildTypeIndex(o.type);
        glm::ivec2 jettySide{0, 0};
        if (o.cell) {
            p.tile = TileAt(island, *o.cell);
        } else if (o.type == "Bridge" && !d.ground.empty()) {
            std::tie(p.tile, jettySide) = ChooseJetty(d, island, plan.stage);
        } else {
            p.tile = ChooseTile(d, island, plan.stage, o.type, i);
        }
        if (p.tile < 0 || island.tiles[p.tile].stage > plan.stage) {
            errors.push_back(
                fmt::format("stage {} object {} ({}) has no land of its own or an "
                            "earlier stage to stand on",
                            plan.stage, i, o.type));
            continue;
        }
        Tile& tile = island.tiles[p.tile];
        const std::uint32_t pick =
            Stir(static_cast<std::uint32_t>(tile.cell.x), static_cast<std::uint32_t>(tile.cell.y),
                 static_cast<std::uint32_t>(tile.slotsUsed + 1));
        glm::vec2 offset;
        if (jettySide != glm::ivec2(0, 0)) {
            // Rows run south (-z).
            const glm::vec2 out(jettySide.x, -jettySide.y);  // rows run south (-z)
            offset = out * (kJettyFoot * d.tileSize);
            p.yaw = YawOf(jettySide);
            tile.jetty = true;
            // The side's two spots stay clear of the deck.
            for (int k = 0; k < kSlotsPerTile; ++k) {
                if (glm::dot(Slot(k, d.tileSize), out) > 0.f && !(tile.spots & (1u << k))) {
                    tile.spots |= 1u << k;
                    ++tile.slotsUsed;
                }
            }
        } else {
            int spot = 0;
            while (spot < kSlotsPerTile - 1 && (tile.spots & (1u << spot)))
                ++spot;
            tile.spots |= 1u << spot;
            offset = o.offset ? *o.offset : Slot(spot, d.tileSize);
            if (IsBig(o.type) && !o.offset && !d.ground.empty())
                offset *= kBigInset;
            p.yaw = d.ground.empty() ? static_cast<float>((island.objects.size() * 67) % 360)
                                     : ObjectYaw(o.type, island.objects.size(), pick);
            ++tile.slotsUsed;
        }
        tile.tree = tile.tree || o.type == "Tree";
        tile.big = tile.big || IsBig(o.type);
        p.position = tile.position + glm::vec3(offset.x, 0.f, offset.y);
        p.cost = o.cost ? *o.cost : CurveCost(d, o.type, plan.stage, static_cast<int>(i));
        // A type's looks are spread by where the object stands.
        p.mesh = MeshFor(d, o.type, pick);
        island.stages[plan.stage].objects.push_back(static_cast<int>(island.objects.size()));
        island.objects.push_back(p);
    }
}

void CheckCounts(const Description& d, const Island& island, std::vector<std::string>& errors) {
    const int start = island.stages.empty() ? 0 : static_cast<int>(island.stages[0].tiles.size());
    if (start < kMinStartTiles || start > kMaxStartTiles)
        errors.push_back(fmt::format("the start has {} tiles; {} to {} wanted", start,
                                     kMinStartTiles, kMaxStartTiles));
    const int last = static_cast<int>(island.stages.size()) - 1;
    if (last < kMinStages)
        errors.push_back(
            fmt::format("{} stages after the start; at least {} wanted", last, kMinStages));
    for (int s = 1; s <= last; ++s) {
        const Stage& st = island.stages[s];
        const int tiles = static_cast<int>(st.tiles.size());
        const int objects = static_cast<int>(st.objects.size());
        if (tiles < kMinStageTiles || tiles > kMaxStageTiles)
            errors.push_back(fmt::format("stage {} has {} tiles; {} to {} wanted", s, tiles,
                                         kMinStageTiles, kMaxStageTiles));
        if (objects < kMinStageObjects || objects > kMaxStageObjects)
            errors.push_back(fmt::format("stage {} has {} objects; {} to {} wanted", s, objects,
                                         kMinStageObjects, kMaxStageObjects));
    }
    if (static_cast<int>(island.tiles.size()) < kMinTiles)
        errors.push_back(
            fmt::format("{} tiles; at least {} wanted", island.tiles.size(), kMinTiles));
    if (static_cast<int>(island.objects.size()) < kMinObjects)
        errors.push_back(
            fmt::format("{} objects; at least {} wanted", island.objects.size(), kMinObjects));
    std::set<int> types;
    for (const Placed& p : island.objects)
        types.insert(p.type);
    for (std::size_t t = 1; t < kBuildTypes.size(); ++t) {
        if (!types.contains(static_cast<int>(t)))
            errors.push_back(fmt::format("no {} on the island", kBuildTypes[t]));
    }
    if (d.fires < kMinFires || static_cast<int>(island.fires.size()) < d.fires)
        errors.push_back(fmt::format("{} fires asked, {} bonfires to stand at; at least {} wanted",
                                     d.fires, island.fires.size(), kMinFires));
    if (static_cast<int>(d.fish.size()) < kMinFish)
        errors.push_back(fmt::format("{} fish; at least {} wanted", d.fish.size(), kMinFish));
    if (d.boats.empty())
        errors.push_back("no boats");
}

// Every stage asks more in all than the one before.
void CheckCostsRise(const Island& island, std::vector<std::string>& errors) {
    int previous = 0;
    for (std::size_t s = 1; s < island.stages.size(); ++s) {
        int total = 0;
        for (int t : island.stages[s].tiles)
            total += island.tiles[t].cost.Total();
        for (int o : island.stages[s].objects)
            total += island.objects[o].cost.Total();
        if (total <= previous)
            errors.push_back(fmt::format("stage {} costs {} in all, no more than stage {} ({})", s,
                                         total, s - 1, previous));
        previous = total;
    }
}

}  // namespace

int Price(float amount) {
    if (!(amount > 0.f))
        return 0;
    const float magnitude = std::pow(10.f, std::floor(std::log10(amount)) - 1.f);
    const float step = std::max(5.f, magnitude);
    return std::max(5, static_cast<int>(std::lround(amount / step) * static_cast<long>(step)));
}

Island BuildIsland(const Description& d, std::vector<std::string>& errors) {
    Island island;
    ReadMap(d, island, errors);
    CheckGrowth(island, errors);
    std::set<int> described;
    for (const StagePlan& plan : d.stages) {
        if (plan.stage < 1 || plan.stage >= static_cast<int>(island.stages.size()) ||
            island.stages[plan.stage].tiles.empty()) {
            errors.push_back(
                fmt::format("stage {} is described but has no tiles on the map", plan.stage));
            continue;
        }
        if (!described.insert(plan.stage).second) {
            errors.push_back(fmt::format("stage {} is described twice", plan.stage));
            continue;
        }
    }
    // Objects are placed stage by stage, so a stage's spare spots are known
    // when a later one looks back.
    for (int s = 1; s < static_cast<int>(island.stages.size()); ++s) {
        if (island.stages[s].tiles.empty())
            errors.push_back(fmt::format("stage {} has no tiles: the offers would stop there", s));
        auto plan = std::find_if(d.stages.begin(), d.stages.end(),
                                 [s](const StagePlan& x) { return x.stage == s; });
        if (plan == d.stages.end()) {
            if (!island.stages[s].tiles.empty())
                errors.push_back(fmt::format("stage {} is on the map but not described", s));
            continue;
        }
        PriceLand(d, island, *plan, errors);
        PlaceObjects(d, island, *plan, errors);
    }
    for (const Stage& st : island.stages) {
        for (int o : st.objects) {
            const Placed& p = island.objects[o];
            if (kBuildTypes[p.type] == "Bonfire" && static_cast<int>(island.fires.size()) < d.fires)
                island.fires.push_back(p.position);
        }
    }
    CheckCounts(d, island, errors);
    CheckCostsRise(island, errors);
    return island;
}

}  // namespace layout
