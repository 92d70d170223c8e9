/*
 * Proves that the art meshes are sound, first as bare geometry and then inside a booted game.
 * Inspect reduces a mesh to counts of faults and TopAt to a height at one point, and the tests
 * compare those with what each entry's pivot, group and documented size demand. Entries come from
 * the shared library behind Lib(), while one test builds a second library to compare with it. The
 * table of documented sizes is matched with the library in both directions, so a model and its row
 * have to be added or removed together. The tests on a booted game call Load first, since the
 * render world they question belongs to that game.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/object/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "src/game/GameBootFixture.h"
#include "view/art/ArtLibrary.h"
#include "view/art/ArtModels.h"

namespace island::art {
namespace {

using engine::Mesh;

// ---------------------------------------------------------------------------
// Geometry checks

using Key = std::tuple<long, long, long>;
// Rounds a position to steps of 0.0001, so (0.5, 0, -0.25) becomes (5000, 0, -2500). Faces that
// meet may hold their own copies of a corner, with tiny float differences. Comparing rounded keys
// instead of indices lets Inspect see such copies as one point.
Key Quantised(const glm::vec3& p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// The counts Inspect gathers over one mesh. A sound model has zero in each field but parts, which
// only gives the failure message its total.
struct Solidity {
    int degenerate = 0;      // triangles without area
    int normalMismatch = 0;  // stored normals that disagree with the winding
    int openEdges = 0;       // directed edges without their reverse
    int inwardParts = 0;     // connected parts whose volume is not positive
    int parts = 0;
};

// A closed surface wound outwards has every edge once in each direction,
// and each of its connected parts encloses a positive volume.
Solidity Inspect(const Mesh& m) {
    // Indices and normals are read unchecked here, so each index has to lie inside positions and
    // there must be a normal for each position.
    Solidity s;
    const std::size_t tris = m.TriangleCount();
    std::map<std::pair<Key, Key>, int> directed;
    // Keyed by the edge with its smaller end first, so both directions land in one entry. The list
    // holds the triangles that use the edge, which is what joins them into parts further down.
    std::map<std::pair<Key, Key>, std::vector<std::size_t>> undirected;
    for (std::size_t t = 0; t < tris; ++t) {
        const glm::vec3 p[3] = {m.positions[m.indices[3 * t]], m.positions[m.indices[3 * t + 1]],
                                m.positions[m.indices[3 * t + 2]]};
        // The cross product points to the side from which the corners run counter-clockwise, and
        // its length is twice the triangle's area. One vector therefore serves both the area test
        // and the winding test.
        const glm::vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
        if (glm::length(n) < 1e-9f) {
            ++s.degenerate;
        } else {
            for (int k = 0; k < 3; ++k) {
                // A dot product of 0.9 allows about 26 degrees between the stored normal and the
                // face. A normal that points the wrong way gives a negative value and fails
                // clearly.
                if (glm::dot(glm::normalize(n), m.normals[m.indices[3 * t + k]]) < 0.9f) {
                    ++s.normalMismatch;
                    // Stops at the first bad corner, so the count is of triangles and not of
                    // corners.
                    break;
                }
            }
        }
        for (int k = 0; k < 3; ++k) {
            // The remainder closes the loop: k = 2 pairs corner 2 with corner 0. Triangles without
            // area add their edges too, so leaving them out of the normal check opens no hole
            // here.
            const Key a = Quantised(p[k]), b = Quantised(p[(k + 1) % 3]);
            ++directed[{a, b}];
            undirected[{std::min(a, b), std::max(a, b)}].push_back(t);
        }
    }
    // Counts are compared, not just presence, so an edge shared by two touching solids passes when
    // it runs twice each way. Two uses one way and one the other count as two open edges, one for
    // each direction.
    for (const auto& [edge, count] : directed) {
        auto back = directed.find({edge.second, edge.first});
        if (back == directed.end() || back->second != count)
            ++s.openEdges;
    }
    // Parts: triangles joined through shared edges.
    std::vector<std::size_t> parent(tris);
    // Union-find over triangles: each starts as its own root, and the edges below merge them.
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    auto root = [&](std::size_t i) {
        // Follows parents up to the root and shortens the path on the way by pointing each visited
        // triangle at its grandparent. Without the shortening the result is the same, only slower
        // on long chains.
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    // Joins the triangles around an edge to its first user. Solids that touch at a single corner
    // stay separate parts, while solids that share a whole edge become one.
    for (const auto& [edge, users] : undirected) {
        for (std::size_t u = 1; u < users.size(); ++u)
            parent[root(users[u])] = root(users[0]);
    }
    std::map<std::size_t, double> volume;
    // Adds up signed tetrahedra from the origin to each triangle. For a closed part the sum is its
    // volume wherever the origin lies: a unit cube gives 1 when wound outwards and -1 when inside
    // out. Doubles keep the cancelling terms accurate.
    for (std::size_t t = 0; t < tris; ++t) {
        const glm::dvec3 a(m.positions[m.indices[3 * t]]), b(m.positions[m.indices[3 * t + 1]]),
            c(m.positions[m.indices[3 * t + 2]]);
        volume[root(t)] += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    s.parts = static_cast<int>(volume.size());
    for (const auto& [part, v] : volume) {
        // Written as a negation so that a volume of zero and a NaN count as bad too.
        if (!(v > 0.0))
            ++s.inwardParts;
    }
    return s;
}

// The highest surface straight above or below (x, z), if any.
std::optional<float> TopAt(const Mesh& m, float x, float z) {
    // Stays empty when no triangle covers the point, so callers have to test it before reading the
    // height.
    std::optional<float> best;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                        c = m.positions[m.indices[t + 2]];
        // Twice the signed area of the triangle as seen from above. It is about zero for upright
        // walls, which have no single height at a point and would lead to a division by zero
        // below.
        const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::fabs(d) < 1e-12f)
            continue;
        // Weights of the three corners at (x, z), which add up to 1. With corners a, b, c at (0,
        // 0), (1, 0), (0, 1) in x and z, the point (0.25, 0.25) gives d = 1, u = 0.5, v = 0.25 and
        // w = 0.25.
        const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
        const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
        const float w = 1.f - u - v;
        // A negative weight means the point is outside. The small allowance keeps points that lie
        // on an edge between two triangles from slipping through both.
        if (u < -1e-5f || v < -1e-5f || w < -1e-5f)
            continue;
        const float y = u * a.y + v * b.y + w * c.y;
        // The winding is not looked at, so undersides are candidates too; on a solid the top face
        // wins by being higher.
        if (!best || y > *best)
            best = y;
    }
    return best;
}

// ---------------------------------------------------------------------------
// What docs/art.md promises about each model: its size (x wide, y tall, z
// deep) within a tenth, and how it sits on its origin.

struct Documented {
    // One row of the table; the name has to equal the library entry's name exactly.
    const char* name;
    glm::vec3 size;
};

// Sizes are extents of the bounds and say nothing of position, so frames that are only lifted
// share the same numbers. The names are checked against the library both ways and the sizes with a
// tolerance.
const Documented kDocumented[] = {
    {"Art/LandTile", {3.9f, 0.53f, 4.0f}},
    {"Art/LandTile_Shells", {4.0f, 0.62f, 3.95f}},
    {"Art/LandTile_Grass", {3.9f, 0.86f, 3.8f}},
    {"Art/LandTile_Rocks", {3.8f, 0.78f, 3.9f}},
    {"Art/LandTile_Meadow", {3.9f, 0.78f, 3.9f}},
    {"Art/PalmTree", {2.25f, 2.5f, 2.15f}},
    {"Art/Tree", {1.55f, 1.92f, 1.2f}},
    {"Art/PineTree", {1.4f, 2.1f, 1.35f}},
    {"Art/Arbor", {1.66f, 1.58f, 1.66f}},
    {"Art/Crops", {1.6f, 0.39f, 1.6f}},
    {"Art/Bonfire", {1.53f, 0.79f, 1.72f}},
    {"Art/Bridge", {1.0f, 1.01f, 2.63f}},
    {"Art/Building", {1.64f, 1.42f, 1.67f}},
    {"Art/BuildTip", {1.42f, 1.25f, 0.21f}},
    {"Art/BuildTip/bob", {1.42f, 1.25f, 0.21f}},
    {"Art/BuildTip/bob/1", {1.42f, 1.25f, 0.21f}},
    {"Art/BuildTip/bob/2", {1.42f, 1.25f, 0.21f}},
    {"Art/BuildTip/bob/3", {1.42f, 1.25f, 0.21f}},
    {"Art/BuildTip/bob/4", {1.42f, 1.25f, 0.21f}},
    {"Art/BuildTip/bob/5", {1.42f, 1.25f, 0.21f}},
    {"Art/BuildTip/bob/6", {1.42f, 1.25f, 0.21f}},
    {"Art/BuildTip/bob/7", {1.42f, 1.25f, 0.21f}},
    {"Art/BuildSpot", {1.1f, 0.035f, 1.1f}},
    {"Art/BuildSpot/bob", {1.1f, 0.035f, 1.1f}},
    {"Art/BuildSpot/bob/1", {1.1f, 0.035f, 1.1f}},
    {"Art/BuildSpot/bob/2", {1.1f, 0.035f, 1.1f}},
    {"Art/BuildSpot/bob/3", {1.1f, 0.035f, 1.1f}},
    {"Art/BuildSpot/bob/4", {1.1f, 0.035f, 1.1f}},
    {"Art/BuildSpot/bob/5", {1.1f, 0.035f, 1.1f}},
    {"Art/BuildSpot/bob/6", {1.1f, 0.035f, 1.1f}},
    {"Art/BuildSpot/bob/7", {1.1f, 0.035f, 1.1f}},
    {"Art/Float_Wood0", {1.96f, 0.61f, 2.18f}},
    {"Art/Float_Wood1", {1.26f, 1.24f, 2.22f}},
    {"Art/Float_Wood2", {1.57f, 1.17f, 2.4f}},
    {"Art/Float_Wood3", {1.62f, 1.24f, 1.62f}},
    {"Art/Float_Wood4", {1.04f, 1.04f, 1.7f}},
    {"Art/Float_Wood5", {1.9f, 0.74f, 2.24f}},
    {"Art/Float_Stone0", {2.1f, 1.01f, 2.21f}},
    {"Art/Float_Sand0", {2.1f, 1.03f, 2.19f}},
    {"Art/Float_DiamondBox", {1.6f, 1.72f, 1.18f}},
    {"Art/Worker0", {0.46f, 0.94f, 0.38f}},
    {"Art/Worker0/walk", {0.47f, 0.94f, 0.45f}},
    {"Art/Worker0/walk/1", {0.47f, 0.94f, 0.45f}},
    {"Art/Worker0/swim", {0.48f, 0.62f, 0.86f}},
    {"Art/Worker0/swim/1", {0.48f, 0.62f, 0.86f}},
    {"Art/Worker0/sleep", {0.7f, 0.28f, 1.14f}},
    {"Art/Worker1", {0.46f, 0.92f, 0.4f}},
    {"Art/Worker1/walk", {0.47f, 0.92f, 0.44f}},
    {"Art/Worker1/walk/1", {0.47f, 0.92f, 0.44f}},
    {"Art/Worker1/swim", {0.48f, 0.6f, 0.86f}},
    {"Art/Worker1/swim/1", {0.48f, 0.6f, 0.86f}},
    {"Art/Worker1/sleep", {0.6f, 0.28f, 1.14f}},
    {"Art/Fish_chaetodon_collare", {0.1f, 0.42f, 0.52f}},
    {"Art/Fish_longnose", {0.08f, 0.38f, 0.62f}},
    {"Art/Fish_zanclus_cornutus", {0.08f, 0.82f, 0.52f}},
    {"Art/Fish_zebrasoma", {0.1f, 0.58f, 0.61f}},
    {"Art/Fish", {0.1f, 0.58f, 0.61f}},
    {"Art/Boat", {1.12f, 3.04f, 3.0f}},
    {"Art/RowBoat", {3.22f, 0.6f, 2.15f}},
};

// Triangle budgets per group, for phones.
int Budget(const std::string& group) {
    // The group comes from the entry itself. A group without a line of its own gets the last
    // figure.
    if (group == "Land")
        return 200;
    if (group == "Worker")
        return 400;
    if (group == "Fish")
        return 200;
    return 400;
}

// Goes through one shared instance, so the tests read the same meshes that the game is later
// expected to register.
const ArtLibrary& Lib() {
    return ArtLibrary::Shared();
}

// ---------------------------------------------------------------------------

TEST(ArtLibraryTest, EveryModelIsAClosedFlatShadedSolidFacingOutwards) {
    // An empty library would let the loop below pass without checking anything.
    ASSERT_FALSE(Lib().Entries().empty());
    for (const ArtEntry& e : Lib().Entries()) {
        SCOPED_TRACE(e.name);
        // Asserted and not just expected, as the next line dereferences it.
        ASSERT_NE(e.mesh, nullptr);
        const Mesh& m = *e.mesh;
        ASSERT_GT(m.TriangleCount(), 0u);
        // An empty text means Validate found nothing to complain about.
        EXPECT_EQ(m.Validate(), "");
        // Has to hold before Inspect runs, because it looks up normals with the indices of
        // positions.
        ASSERT_EQ(m.normals.size(), m.positions.size());
        const Solidity s = Inspect(m);
        EXPECT_EQ(s.degenerate, 0);
        EXPECT_EQ(s.normalMismatch, 0);
        EXPECT_EQ(s.openEdges, 0);
        EXPECT_EQ(s.inwardParts, 0) << "of " << s.parts << " parts";
    }
}

TEST(ArtLibraryTest, TheChecksCatchHolesAndInsideOutParts) {
    // Guards the test above: a box with a face missing, and one turned inside out.
    Mesh box = Mesh::Box().Faceted();
    Mesh holed = box;
    // Six indices are two triangles. The border they shared with the rest of the box loses its
    // reverse edges, which is what openEdges counts.
    holed.indices.resize(holed.indices.size() - 6);
    EXPECT_GT(Inspect(holed).openEdges, 0);
    Mesh inverted = box;
    for (std::size_t t = 0; t < inverted.indices.size(); t += 3)
        std::swap(inverted.indices[t + 1], inverted.indices[t + 2]);
    // The normals are turned along with the winding, so they still agree with each other and no
    // edge opens up. Only the sign of the volume can give this box away.
    for (auto& n : inverted.normals)
        n = -n;
    const Solidity s = Inspect(inverted);
    EXPECT_EQ(s.openEdges, 0);
    EXPECT_EQ(s.inwardParts, 1);
    // The untouched box is the control: the same check has to pass when nothing was changed.
    EXPECT_EQ(Inspect(box).inwardParts, 0);
}

TEST(ArtLibraryTest, NamesAreUniqueAndEveryNameIsDocumented) {
    std::set<std::string> names;
    for (const ArtEntry& e : Lib().Entries()) {
        // The second member of insert's result is false when the name was already in the set.
        EXPECT_TRUE(names.insert(e.name).second) << e.name << " twice";
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test.
        EXPECT_EQ(e.name.rfind("Art/", 0), 0u) << e.name;
        const bool documented = std::any_of(std::begin(kDocumented), std::end(kDocumented),
                                            [&](const Documented& d) { return e.name == d.name; });
        EXPECT_TRUE(documented) << e.name << " is not in the table of docs/art.md";
    }
    // The other direction: a row left behind after its model was renamed or removed fails here.
    for (const Documented& d : kDocumented)
        EXPECT_NE(Lib().Find(d.name), nullptr) << d.name << " is documented but not built";
}

TEST(ArtLibraryTest, SizesMatchTheNotesAndTrianglesStayWithinBudget) {
    for (const Documented& d : kDocumented) {
        SCOPED_TRACE(d.name);
        const ArtEntry* e = Lib().Find(d.name);
        ASSERT_NE(e, nullptr);
        const glm::vec3 size = e->mesh->bounds.Size();
        // The fixed 0.02 matters for thin models. A height of 0.035 may differ by 0.0035 + 0.02 =
        // 0.0235, where a tenth alone would leave almost no room; a width of 4.0 may differ by
        // 0.42.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(size[axis], d.size[axis], 0.1f * d.size[axis] + 0.02f) << "axis " << axis;
        EXPECT_LE(static_cast<int>(e->mesh->TriangleCount()), Budget(e->group));
    }
}

TEST(ArtLibraryTest, ModelsSitOnTheirOriginsAsTheirPivotsSay) {
    for (const ArtEntry& e : Lib().Entries()) {
        SCOPED_TRACE(e.name);
        const engine::Bounds& b = e.mesh->bounds;
        const glm::vec3 lo = b.Min(), hi = b.Max();
        // The bounds are judged by the pivot each entry declares, in the model's own space. A
        // pivot value added later needs its own case here to be checked at all.
        switch (e.pivot) {
            case ArtPivot::TileTop:
                // Skirt below, only small things above the top.
                EXPECT_LT(lo.y, -0.3f);
                EXPECT_LT(hi.y, 0.35f);
                break;
            case ArtPivot::Ground:
                // Standing on its foot: the origin under the model.
                EXPECT_NEAR(lo.y, 0.f, 0.005f);
                // The origin lies strictly inside the footprint; the two lines below limit how far
                // the middle may be off it.
                EXPECT_TRUE(lo.x < 0.f && hi.x > 0.f && lo.z < 0.f && hi.z > 0.f);
                EXPECT_LT(std::fabs(b.center.x), 0.6f);
                EXPECT_LT(std::fabs(b.center.z), 0.6f);
                break;
            case ArtPivot::Shore:
                // The foot on the beach, the rest reaching out over the sea
                // (0.3 below the land) on posts that stand in it.
                EXPECT_NEAR(b.center.x, 0.f, 0.1f);
                EXPECT_TRUE(lo.z < 0.f && lo.z > -0.6f) << lo.z;
                EXPECT_GT(hi.z, 1.8f);
                EXPECT_LT(lo.y, -0.35f);
                ASSERT_TRUE(TopAt(*e.mesh, 0.f, 0.f).has_value());
                EXPECT_NEAR(*TopAt(*e.mesh, 0.f, 1.5f), 0.15f, 0.05f) << "the deck over the sea";
                break;
            case ArtPivot::WaterLine:
                EXPECT_LT(lo.y, -0.1f) << "nothing under the water";
                EXPECT_GT(hi.y, 0.2f) << "nothing above the water";
                EXPECT_LT(std::fabs(b.center.x), 0.3f);
                EXPECT_LT(std::fabs(b.center.z), 0.3f);
                break;
            case ArtPivot::Swimmer:
                // The sea is 0.2 above a swimmer's origin: the back at the
                // surface, the head above it.
                EXPECT_LT(lo.y, 0.2f);
                // With the sea at 0.2, this asks for at least 0.25 of the swimmer above the
                // surface.
                EXPECT_GT(hi.y, 0.45f);
                EXPECT_NEAR(b.center.x, 0.f, 0.01f);
                EXPECT_NEAR(b.center.z, 0.f, 0.01f);
                break;
            case ArtPivot::Centre:
                // The body's middle; tall fins may lift the bounds a little.
                EXPECT_LT(glm::length(b.center), 0.15f);
                break;
            case ArtPivot::Tip:
                // The tip at the origin, or over it by the lift of a bob frame.
                EXPECT_GE(lo.y, -1e-4f);
                // The search includes the slash after "bob", so "Art/BuildTip/bob/3" may be lifted
                // by up to kMarkerBob, while "Art/BuildTip/bob" is held to no lift like the plain
                // marker.
                EXPECT_LE(lo.y,
                          (e.name.find("/bob/") == std::string::npos ? 0.f : kMarkerBob) + 1e-4f);
                // Some part of the marker has to lie on the vertical line through the origin, so
                // that it points at its spot and not beside it.
                ASSERT_TRUE(TopAt(*e.mesh, 0.f, 0.f).has_value());
                break;
        }
    }
}

TEST(ArtLibraryTest, LandTilesAreFlatAtTheBuildSpotsAndAlongTheEdgesWhereTilesMeet) {
    for (const ArtEntry& e : Lib().Entries()) {
        if (e.pivot != ArtPivot::TileTop)
            continue;
        SCOPED_TRACE(e.name);
        const Mesh& m = *e.mesh;
        // Where the island's layout puts objects (a quarter of the tile in
        // from the centre) and the middle.
        for (float x : {-0.75f, 0.75f}) {
            // The flat top spans -1.5 to 1.5, and a quarter of those 3 units is 0.75. TopAt
            // reports the highest surface, so a shell or tuft standing on one of these points
            // fails as much as a bump in the ground.
            for (float z : {-0.75f, 0.75f}) {
                const auto top = TopAt(m, x, z);
                ASSERT_TRUE(top.has_value());
                EXPECT_NEAR(*top, 0.f, 1e-4f) << x << ", " << z;
            }
        }
        // Just inside the edges and corners the top is at 0 too, so two
        // tiles side by side meet without a step.
        for (float t = -1.49f; t <= 1.49f; t += 0.149f) {
            // Each t gives four probes, one along each side, 0.01 inside the edge at 1.5. At the
            // ends of the range they reach the corners.
            for (const glm::vec2 p : {glm::vec2(t, -1.49f), glm::vec2(t, 1.49f),
                                      glm::vec2(-1.49f, t), glm::vec2(1.49f, t)}) {
                // p holds a place on the ground, so its y is the tile's z.
                const auto top = TopAt(m, p.x, p.y);
                ASSERT_TRUE(top.has_value());
                EXPECT_NEAR(*top, 0.f, 1e-4f) << p.x << ", " << p.y;
            }
        }
        // Outside the top the shore only falls away (to below the sea, 0.3
        // down): nothing there shows over a neighbour's top.
        for (const glm::vec3& p : m.positions) {
            // The limit is a hair beyond 1.5, which leaves out the rim's own vertices: they belong
            // to the top and lie at height 0.
            if (std::max(std::fabs(p.x), std::fabs(p.z)) > 1.5001f) {
                EXPECT_LT(p.y, -0.05f) << p.x << ", " << p.z;
            }
        }
        // The skirt reaches at least 0.15 below the sea, so its lower edge stays under water.
        EXPECT_LT(m.bounds.Min().y, -0.45f);
    }
}

TEST(ArtLibraryTest, BothWorkersHaveAllThreePosesAndThePosesLookTheirPart) {
    for (const char* worker : {"Art/Worker0", "Art/Worker1"}) {
        SCOPED_TRACE(worker);
        const std::string base = worker;
        const ArtEntry* stand = Lib().Find(base);
        const ArtEntry* walk = Lib().Find(base + "/walk");
        const ArtEntry* swim = Lib().Find(base + "/swim");
        const ArtEntry* sleep = Lib().Find(base + "/sleep");
        // One pose missing would make the dereferences below fail, so all four are asserted
        // together.
        ASSERT_TRUE(stand && walk && swim && sleep);
        const glm::vec3 standing = stand->mesh->bounds.Size();
        // Walking: as tall, legs apart front to back.
        EXPECT_NEAR(walk->mesh->bounds.Size().y, standing.y, 0.03f);
        EXPECT_GT(walk->mesh->bounds.Size().z, standing.z);
        // Swimming and sleeping: lying along Z, far lower than standing.
        for (const ArtEntry* lying : {swim, sleep}) {
            const glm::vec3 s = lying->mesh->bounds.Size();
            // For a worker standing 0.94 tall this means lying lower than about 0.66, and on the
            // next line longer than about 0.80.
            EXPECT_LT(s.y, standing.y * 0.7f) << lying->name;
            EXPECT_GT(s.z, standing.y * 0.85f) << lying->name;
        }
        // One person in every pose: the same parts, the same colours.
        EXPECT_EQ(walk->mesh->TriangleCount(), stand->mesh->TriangleCount());
        // Walking and swimming have a second frame: the other limb forward,
        // so the same shape mirrored, not the same mesh.
        for (const ArtEntry* pose : {walk, swim}) {
            // Later frames add their number to the pose's name, as in "Art/Worker0/walk/1".
            const ArtEntry* other = Lib().Find(pose->name + "/1");
            ASSERT_NE(other, nullptr) << pose->name;
            EXPECT_EQ(other->pivot, pose->pivot);
            EXPECT_EQ(other->mesh->TriangleCount(), pose->mesh->TriangleCount());
            // If both frames had the same positions, the limbs would not move when the animator
            // switches between them.
            EXPECT_NE(other->mesh->positions, pose->mesh->positions);
            const glm::vec3 a = pose->mesh->bounds.Size(), b = other->mesh->bounds.Size();
            EXPECT_NEAR(a.y, b.y, 0.02f);
            EXPECT_NEAR(a.z, b.z, 0.05f);
        }
    }
    // The two workers are told apart by their clothes.
    auto colours = [](const Mesh& m) {
        // Colours are put into steps of 1/50, so 0.51 gives 25 and 0.53 gives 26. A set ignores
        // how often and in which order they occur, so only the palette is compared.
        std::set<std::tuple<int, int, int>> out;
        for (const auto& c : m.colors)
            out.insert({static_cast<int>(c.r * 50), static_cast<int>(c.g * 50),
                        static_cast<int>(c.b * 50)});
        return out;
    };
    EXPECT_NE(colours(*Lib().Find("Art/Worker0")->mesh), colours(*Lib().Find("Art/Worker1")->mesh));
}

TEST(ArtLibraryTest, TheFourFishKindsDifferInSizeAndColour) {
    const char* kinds[] = {"Art/Fish_chaetodon_collare", "Art/Fish_longnose",
                           "Art/Fish_zanclus_cornutus", "Art/Fish_zebrasoma"};
    std::set<std::tuple<int, int>> shapes;
    for (const char* kind : kinds) {
        const glm::vec3 s = Lib().Find(kind)->mesh->bounds.Size();
        // Height and length in steps of 0.05. The documented sizes give (8, 10), (7, 12), (16, 10)
        // and (11, 12), so no two kinds fall into one cell.
        shapes.insert({static_cast<int>(s.y * 20), static_cast<int>(s.z * 20)});
        EXPECT_GT(s.z, s.x * 3.f) << kind << ": thin from the side, long along Z";
    }
    EXPECT_EQ(shapes.size(), 4u);
}

// Small on screen a fish is drawn as its stand-in: the same size and
// colours, fewer triangles, every face still turned the way it looks.
TEST(ArtLibraryTest, EachFishHasAStandInOfItsOwnLookInFewerTriangles) {
    const char* kinds[] = {"Art/Fish_chaetodon_collare", "Art/Fish_longnose",
                           "Art/Fish_zanclus_cornutus", "Art/Fish_zebrasoma"};
    auto colours = [](const Mesh& m) {
        std::set<std::tuple<int, int, int>> out;
        // Rounds where the workers' test cuts off. A channel of 0.52 sits right at step 26, and a
        // tiny error downwards would cut to 25 but still rounds to 26, so the same colour in both
        // meshes gives the same key.
        for (const engine::Color& c : m.colors)
            out.insert({static_cast<int>(std::lround(c.r * 50)),
                        static_cast<int>(std::lround(c.g * 50)),
                        static_cast<int>(std::lround(c.b * 50))});
        return out;
    };
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        const Mesh& fish = *Lib().Find(kind)->mesh;
        ASSERT_NE(fish.lowDetail, nullptr);
        const Mesh& far = *fish.lowDetail;
        EXPECT_GT(fish.lowDetailPixels, 0.f);
        EXPECT_EQ(far.Validate(), "");
        // Fewer than four fifths of the triangles, written without a division: for a fish of 150
        // at most 119 pass, since 119 * 5 = 595 is below 600.
        EXPECT_LT(far.TriangleCount() * 5, fish.TriangleCount() * 4);
        // Seen from the side it shows as much; seen along its fins' plane,
        // where they would vanish, the fish itself is drawn.
        auto fromSide = [](const Mesh& m) {
            // The x of the cross product is twice the triangle's area as seen along X. Faces
            // turned away are clamped to zero, as on a closed mesh they would cancel the ones
            // facing the viewer.
            float area = 0.f;
            for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
                const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                                c = m.positions[m.indices[t + 2]];
                area += std::max(0.f, glm::cross(b - a, c - a).x) * 0.5f;
            }
            return area;
        };
        EXPECT_NEAR(fromSide(far), fromSide(fish), 0.03f * fromSide(fish));
        // The same axis that fromSide measures along.
        EXPECT_EQ(fish.lowDetailSide, glm::vec3(1.f, 0.f, 0.f));
        // The fins' thin edges are left out, and with them their shade.
        const auto own = colours(fish), drawn = colours(far);
        EXPECT_TRUE(std::includes(own.begin(), own.end(), drawn.begin(), drawn.end()));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(far.bounds.Min()[axis], fish.bounds.Min()[axis], 0.02f) << axis;
            EXPECT_NEAR(far.bounds.Max()[axis], fish.bounds.Max()[axis], 0.02f) << axis;
        }
        const Solidity s = Inspect(far);
        EXPECT_EQ(s.degenerate, 0);
        EXPECT_EQ(s.normalMismatch, 0);
    }
}

TEST(ArtLibraryTest, BuildingAgainGivesTheSameMeshes) {
    const ArtLibrary again = ArtLibrary::Build();
    // The loop walks both lists with one index, so their lengths have to agree first.
    ASSERT_EQ(again.Entries().size(), Lib().Entries().size());
    for (std::size_t i = 0; i < again.Entries().size(); ++i) {
        const Mesh& a = *again.Entries()[i].mesh;
        const Mesh& b = *Lib().Entries()[i].mesh;
        SCOPED_TRACE(a.name);
        // Compared exactly, without a tolerance: building has to be repeatable to the last bit, so
        // a model cannot draw on the clock or on unseeded random numbers.
        EXPECT_EQ(a.positions, b.positions);
        EXPECT_EQ(a.colors, b.colors);
        EXPECT_EQ(a.indices, b.indices);
    }
}

// ---------------------------------------------------------------------------
// The library in the game

// Every "Art/..." mesh a template or scene names.
std::set<std::string> ArtNamesInResources() {
    // Scans the files as plain text instead of parsing them, so a name is found in whatever field
    // it stands.
    std::set<std::string> names;
    for (const auto& f : std::filesystem::recursive_directory_iterator(ISLAND_RESOURCE_DIR)) {
        if (!f.is_regular_file() || f.path().extension() != ".json")
            continue;
        std::ifstream in(f.path());
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        for (std::size_t at = text.find("\"Art/"); at != std::string::npos;
             at = text.find("\"Art/", at + 1)) {
            // at is the opening quote. For "Art/Boat" with that quote at 10, the closing one is at
            // 19, and the 8 characters from 11 on are the name.
            const std::size_t end = text.find('"', at + 1);
            if (end != std::string::npos)
                names.insert(text.substr(at + 1, end - at - 1));
        }
    }
    return names;
}

// Adds nothing to the base fixture; the name sets the tests that need a booted game apart from the
// ones on bare meshes.
class ArtInGameTest : public GameBootTest {};

TEST_F(ArtInGameTest, TheBootRegistersEveryModelBeforeTheSceneLoads) {
    Load(At("2026-12-22 12:00:00"), false);
    auto* world = game->GetSystem<engine::RenderWorld>();
    ASSERT_NE(world, nullptr);
    // The world has to hand out the library's own mesh under each name, not one that merely looks
    // alike.
    for (const ArtEntry& e : Lib().Entries())
        EXPECT_EQ(world->FindMesh(e.name), e.mesh) << e.name;
    // The scene's tiles and objects name their meshes, so the scan finds some.
    const std::set<std::string> named = ArtNamesInResources();
    // Guards the loop after it, which would pass on an empty set if the scan found no files.
    EXPECT_FALSE(named.empty());
    for (const std::string& name : named)
        EXPECT_NE(world->FindMesh(name), nullptr) << name << " is named in resources/";
}

TEST_F(ArtInGameTest, AWorkersAnimatorPosesItsModel) {
    Load(At("2026-12-22 12:00:00"), false);
    auto* world = game->GetSystem<engine::RenderWorld>();
    std::vector<std::string> warnings;
    // The state names differ from the pose names, and it is the pose that is added to the mesh's
    // name. "wave" is a pose neither worker has, kept for the last check.
    auto controller = engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
      "defaultState": "Sleep",
      "states": [{"name": "Sleep", "pose": "sleep"}, {"name": "Walk", "pose": "walk"},
                 {"name": "Swim", "pose": "swim"}, {"name": "Wave", "pose": "wave"}]})"),
                                                           warnings);
    ASSERT_TRUE(controller);
    for (const char* worker : {"Art/Worker0", "Art/Worker1"}) {
        SCOPED_TRACE(worker);
        engine::GameObject* model = engine::GameObject::Create("model");
        auto* anim = model->AddComponent<engine::Animator>();
        // Each model gets its own copy of the controller.
        anim->controller = std::make_shared<const engine::AnimatorController>(*controller);
        auto* renderer = model->AddComponent<engine::MeshRenderer>();
        renderer->mesh = world->FindMesh(worker);
        const std::string base = worker;
        // Nothing was played yet, so this is the pose of the default state.
        EXPECT_EQ(world->MeshFor(*renderer).get(), Lib().Find(base + "/sleep")->mesh.get());
        anim->Play("Walk");
        // Read straight after Play with no frame in between: the new state shows at once and from
        // its first mesh.
        EXPECT_EQ(world->MeshFor(*renderer).get(), Lib().Find(base + "/walk")->mesh.get());
        anim->Play("Walk", 0, 0.6f);  // the second half of the stride
        EXPECT_EQ(world->MeshFor(*renderer).get(), Lib().Find(base + "/walk/1")->mesh.get());
        anim->Play("Swim");
        EXPECT_EQ(world->MeshFor(*renderer).get(), Lib().Find(base + "/swim")->mesh.get());
        anim->Play("Wave");  // no such pose: the standing figure
        EXPECT_EQ(world->MeshFor(*renderer).get(), Lib().Find(base)->mesh.get());
    }
}

}  // namespace
}  // namespace island::art
