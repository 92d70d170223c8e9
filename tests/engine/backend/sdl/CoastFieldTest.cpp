#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include "engine/backend/sdl/CoastField.h"
#include "engine/render/Mesh.h"

namespace {

using engine::sdl::CoastField;

// Two 3 x 3 tiles side by side along x, as the island's grid lays them.
const std::vector<glm::vec4> twoTiles{{0.f, 0.f, 1.5f, 1.5f}, {3.f, 0.f, 1.5f, 1.5f}};

TEST(CoastFieldTest, TheDistanceIsToTheEdgeOfTheLandAsAWhole) {
    struct Case {
        const char* what;
        glm::vec2 at;
        float distance;
    };
    const Case cases[] = {
        {"off the middle of a long side", {1.5f, 2.5f}, 1.f},
        {"off the end of the pair", {6.5f, 0.f}, 2.f},
        {"off a corner, diagonally", {-4.5f, -4.5f}, 4.2426f},
        {"on the coast", {-1.5f, 0.7f}, 0.f},
        {"inside, half a unit from the coast", {0.f, 1.f}, -0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CoastField::Distance(twoTiles, c.at), c.distance, 1e-3f) << c.what;
}

// Every cell of a band lies within its reach of the coast and not wholly
// under the land; and the band goes all the way round.
TEST(CoastFieldTest, EachBandHugsTheCoastAllTheWayRound) {
    struct Band {
        const char* what;
        float cell, reach;
    };
    const Band bands[] = {{"foam", CoastField::foamCell, CoastField::foamReach},
                          {"shallow water", CoastField::shallowCell, CoastField::shallowReach}};
    for (const Band& band : bands) {
        SCOPED_TRACE(band.what);
        const CoastField f = CoastField::Make(twoTiles, band.cell, band.reach);
        ASSERT_FALSE(f.indices.empty());
        ASSERT_EQ(f.indices.size() % 6, 0u);
        // One cell is two triangles, six indices in a row.
        std::vector<std::pair<glm::vec2, glm::vec2>> cells;
        for (std::size_t i = 0; i < f.indices.size(); i += 6) {
            float nearest = 1e9f, farthest = -1e9f;
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (std::size_t k = i; k < i + 6; ++k) {
                ASSERT_LT(f.indices[k], f.points.size());
                const CoastField::Point& p = f.points[f.indices[k]];
                EXPECT_NEAR(p.distance, CoastField::Distance(twoTiles, p.position), 1e-4f);
                nearest = std::min(nearest, p.distance);
                farthest = std::max(farthest, p.distance);
                lo = glm::min(lo, p.position);
                hi = glm::max(hi, p.position);
            }
            EXPECT_GT(farthest, 0.f) << "a cell wholly under the land";
            EXPECT_LE(nearest, band.reach) << "a cell beyond the band";
            EXPECT_NEAR(hi.x - lo.x, band.cell, 1e-4f);
            cells.emplace_back(lo, hi);
        }
        auto covered = [&](glm::vec2 at) {
            for (const auto& [lo, hi] : cells) {
                if (at.x >= lo.x && at.x <= hi.x && at.y >= lo.y && at.y <= hi.y)
                    return true;
            }
            return false;
        };
        // Off each side and round a corner, just out from the coast.
        for (const glm::vec2 at :
             {glm::vec2(1.5f, 1.8f), glm::vec2(1.5f, -1.8f), glm::vec2(4.8f, 0.f),
              glm::vec2(-1.8f, 0.f), glm::vec2(-1.7f, -1.7f)})
            EXPECT_TRUE(covered(at)) << at.x << "," << at.y;
        // Nor does the seam between the two tiles get any: no cell lies on it.
        EXPECT_FALSE(covered({1.5f, 0.f}));
    }
}

// The distance the band shades at `at`, interpolated across the triangle of
// `f` that holds it, as the rasteriser does; how many triangles hold it.
struct Sample {
    int holders = 0;
    float distance = 0.f;
};
Sample SampleAt(const CoastField& f, glm::vec2 at) {
    Sample s;
    for (std::size_t t = 0; t + 2 < f.indices.size(); t += 3) {
        const CoastField::Point &a = f.points[f.indices[t]], &b = f.points[f.indices[t + 1]],
                                &c = f.points[f.indices[t + 2]];
        const glm::vec2 ab = b.position - a.position, ac = c.position - a.position,
                        ap = at - a.position;
        const float det = ab.x * ac.y - ab.y * ac.x;
        if (std::fabs(det) < 1e-9f)
            continue;
        const float u = (ap.x * ac.y - ap.y * ac.x) / det, v = (ab.x * ap.y - ab.y * ap.x) / det;
        if (u < 0.f || v < 0.f || u + v > 1.f)
            continue;
        ++s.holders;
        s.distance = a.distance + (b.distance - a.distance) * u + (c.distance - a.distance) * v;
    }
    return s;
}

// Clipped at a distance, a band keeps every point within it as it was, once,
// and nothing beyond it.
TEST(CoastFieldTest, AClippedBandKeepsWhatLiesWithinItsLimit) {
    const float limit = 0.6f;
    const CoastField whole = CoastField::Make(twoTiles, CoastField::foamCell, 1.f);
    CoastField clipped = whole;
    clipped.ClipBeyond(limit);
    ASSERT_FALSE(clipped.indices.empty());
    for (std::uint32_t i : clipped.indices) {
        ASSERT_LT(i, clipped.points.size());
        EXPECT_LE(clipped.points[i].distance, limit + 1e-5f);
    }
    int within = 0, beyond = 0;
    // Off the grid's own lines, so no sample falls on an edge of two triangles.
    for (float z = -3.137f; z < 3.2f; z += 0.0917f) {
        for (float x = -3.163f; x < 6.2f; x += 0.0893f) {
            const Sample before = SampleAt(whole, {x, z});
            if (before.holders == 0)
                continue;
            const Sample after = SampleAt(clipped, {x, z});
            if (before.distance < limit - 1e-3f) {
                ++within;
                ASSERT_EQ(after.holders, 1) << x << "," << z;
                EXPECT_NEAR(after.distance, before.distance, 1e-4f) << x << "," << z;
            } else if (before.distance > limit + 1e-3f) {
                ++beyond;
                EXPECT_EQ(after.holders, 0) << x << "," << z;
            }
        }
    }
    EXPECT_GT(within, 100);
    EXPECT_GT(beyond, 100);
    // A band wholly within the limit is left as it was.
    CoastField same = whole;
    same.ClipBeyond(10.f);
    EXPECT_EQ(same.indices, whole.indices);
    EXPECT_EQ(same.points.size(), whole.points.size());
}

// Joined where the distance is one plane, a band is fewer triangles, yet
// every point of it has the distance it had on the grid, held once; and no
// corner of a triangle lies on another's side, where a crack could open.
TEST(CoastFieldTest, AJoinedBandIsTheSameDistanceInFewerTriangles) {
    struct Land {
        const char* what;
        std::vector<glm::vec4> boxes;
        float fewer;  // at most this share of the grid's triangles
    };
    const Land lands[] = {
        {"a long straight coast", {{0.f, 0.f, 6.f, 1.5f}}, 0.4f},
        // Straight coasts, convex corners and a concave one.
        {"an L of three tiles",
         {{0.f, 0.f, 1.5f, 1.5f}, {3.f, 0.f, 1.5f, 1.5f}, {0.f, 3.f, 1.5f, 1.5f}},
         0.8f},
    };
    for (const Land& land : lands) {
        SCOPED_TRACE(land.what);
        for (const float reach : {CoastField::foamReach, CoastField::shallowReach}) {
            const CoastField grid = CoastField::Make(land.boxes, CoastField::foamCell, reach);
            const CoastField joined = CoastField::Make(land.boxes, CoastField::foamCell, reach, 4);
            ASSERT_FALSE(joined.indices.empty());
            EXPECT_LE(static_cast<float>(joined.indices.size()),
                      land.fewer * static_cast<float>(grid.indices.size()));
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (const CoastField::Point& p : grid.points) {
                lo = glm::min(lo, p.position);
                hi = glm::max(hi, p.position);
            }
            int held = 0;
            for (float z = lo.y + 0.0131f; z < hi.y; z += 0.0917f) {
                for (float x = lo.x + 0.0173f; x < hi.x; x += 0.0893f) {
                    const Sample before = SampleAt(grid, {x, z});
                    const Sample after = SampleAt(joined, {x, z});
                    ASSERT_EQ(after.holders, before.holders) << x << "," << z;
                    if (before.holders == 0)
                        continue;
                    ++held;
                    EXPECT_NEAR(after.distance, before.distance, 1e-4f) << x << "," << z;
                }
            }
            EXPECT_GT(held, 500);
            // Each corner in use, against each side of each triangle.
            std::vector<std::uint32_t> used(joined.indices);
            std::sort(used.begin(), used.end());
            used.erase(std::unique(used.begin(), used.end()), used.end());
            for (std::size_t t = 0; t < joined.indices.size(); t += 3) {
                for (int k = 0; k < 3; ++k) {
                    const std::uint32_t ia = joined.indices[t + k];
                    const std::uint32_t ib = joined.indices[t + (k + 1) % 3];
                    const glm::vec2 a = joined.points[ia].position, b = joined.points[ib].position;
                    const glm::vec2 ab = b - a;
                    for (std::uint32_t i : used) {
                        if (i == ia || i == ib)
                            continue;
                        const glm::vec2 ap = joined.points[i].position - a;
                        const float along = glm::dot(ap, ab) / glm::dot(ab, ab);
                        const float off = std::fabs(ap.x * ab.y - ap.y * ab.x) / glm::length(ab);
                        EXPECT_FALSE(along > 1e-4f && along < 1.f - 1e-4f && off < 1e-4f)
                            << "a corner at " << joined.points[i].position.x << ","
                            << joined.points[i].position.y << " on a side";
                    }
                }
            }
        }
    }
}

TEST(CoastFieldTest, NoLandNoCoast) {
    const CoastField f = CoastField::Make({}, CoastField::foamCell, CoastField::foamReach);
    EXPECT_TRUE(f.points.empty());
    EXPECT_TRUE(f.indices.empty());
}

}  // namespace

namespace {

// A tile as the art draws it: a 3 x 3 top at 0, its beach sloping out to a
// foot 0.4 further out at -0.5, and a rock jutting out above the top.
engine::Mesh BeachTile() {
    engine::Mesh m;
    const float top = 1.5f, foot = 1.9f;
    m.positions = {{-top, 0.f, -top},   {top, 0.f, -top},      {top, 0.f, top},
                   {-top, 0.f, top},    {-foot, -0.5f, -foot}, {foot, -0.5f, -foot},
                   {foot, -0.5f, foot}, {-foot, -0.5f, foot},  {2.4f, 0.1f, 0.f},
                   {2.4f, 0.4f, 0.2f},  {2.2f, 0.1f, 0.3f}};
    m.indices = {0, 1, 2, 0, 2, 3, 0, 4, 5, 0, 5, 1, 1, 5, 6, 1, 6,
                 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0, 8, 9, 10};
    m.RecalculateBounds();
    return m;
}

TEST(CoastFieldTest, TheCoastOfATileIsWhereItsBeachMeetsTheWater) {
    const engine::Mesh tile = BeachTile();
    // The sea 0.3 under the tile's top meets the slope 0.24 out from the top.
    const engine::Bounds line = CoastField::WaterLine(tile, -0.3f);
    EXPECT_NEAR(line.extents.x, 1.74f, 1e-3f);
    EXPECT_NEAR(line.extents.z, 1.74f, 1e-3f);
    EXPECT_NEAR(line.center.x, 0.f, 1e-3f);
    EXPECT_NEAR(line.center.y, -0.3f, 1e-3f);
    // A sea that meets none of it leaves the whole box.
    const engine::Bounds none = CoastField::WaterLine(tile, -3.f);
    EXPECT_NEAR(none.extents.x, tile.bounds.extents.x, 1e-6f);
}

}  // namespace
