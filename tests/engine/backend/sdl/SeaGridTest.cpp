/*
 * Checks the sea's grid first as plain data and then as drawn pixels. SeaGrid::Make yields points,
 * indices and a list of blocks, each block owning one stretch of the indices, and VisibleRanges
 * turns the blocks a predicate accepts into runs to draw. The drawing tests set up a camera and a
 * light, Step so that the scene takes effect, and compare shots: with and without culling, with
 * and without a land tile, and before and after time passes. Shots that must match exactly are
 * taken with no Step between them.
 */
#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "OffscreenGl.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/backend/sdl/SeaGrid.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace {

using engine::sdl::SeaGrid;

TEST(SeaGridTest, TheBlocksTileTheIndicesAndHoldEveryCellOnce) {
    const SeaGrid g = SeaGrid::Make(1.25f);
    const int n = SeaGrid::cells;
    // A row of n cells has n + 1 points, and a cell is two triangles of three indices. With 4
    // cells a side that would be 25 points and 96 indices.
    ASSERT_EQ(g.points.size(), static_cast<std::size_t>((n + 1) * (n + 1)));
    ASSERT_EQ(g.indices.size(), static_cast<std::size_t>(n * n * 6));
    ASSERT_EQ(g.blockList.size(),
              static_cast<std::size_t>(SeaGrid::blocksPerSide * SeaGrid::blocksPerSide));
    std::uint32_t next = 0;
    std::set<std::array<std::uint32_t, 3>> triangles;
    for (const SeaGrid::Block& b : g.blockList) {
        // Blocks must follow one another without gaps, since merging neighbours into one run
        // relies on the next block starting where the last one ended.
        EXPECT_EQ(b.first, next);
        next += b.count;
        for (std::uint32_t i = b.first; i < b.first + b.count; i += 3) {
            std::array<std::uint32_t, 3> t{g.indices[i], g.indices[i + 1], g.indices[i + 2]};
            for (std::uint32_t v : t) {
                // Inside its block's square.
                const glm::vec2 p = g.points[v];
                EXPECT_TRUE(p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y)
                    << p.x << "," << p.y;
            }
            // Sorting drops the corner order, so (9,5,2) and (5,2,9) both become (2,5,9) and count
            // as the same triangle. The winding is lost by this, which is why it has a test of its
            // own.
            std::sort(t.begin(), t.end());
            EXPECT_TRUE(triangles.insert(t).second) << "a triangle drawn twice";
        }
    }
    // Together with the unbroken starts above, this shows that no index is left outside the
    // blocks.
    EXPECT_EQ(next, g.indices.size());
}

// Every facet faces the same way (up), whichever way its diagonal runs.
TEST(SeaGridTest, EveryFacetIsWoundTheSameWay) {
    const SeaGrid g = SeaGrid::Make(1.25f);
    int up = 0, down = 0;
    for (std::size_t i = 0; i < g.indices.size(); i += 3) {
        // The y of these 2D points is the world's z. For a (0,0), b (0,1) and c (1,0) the formula
        // below gives 1, so the facet counts as up.
        const glm::vec2 a = g.points[g.indices[i]], b = g.points[g.indices[i + 1]],
                        c = g.points[g.indices[i + 2]];
        // y of (b - a) x (c - a) with the points on the XZ plane.
        const float y = (b.y - a.y) * (c.x - a.x) - (b.x - a.x) * (c.y - a.y);
        (y > 0.f ? up : down)++;
    }
    // Which way is left open, as long as it is one way. A facet without area gives 0 and is
    // counted as down.
    EXPECT_TRUE(up == 0 || down == 0) << up << " one way, " << down << " the other";
}

TEST(SeaGridTest, CellsGrowBeyondTheFineMiddle) {
    const std::vector<float> o = SeaGrid::Offsets(1.25f);
    ASSERT_EQ(o.size(), static_cast<std::size_t>(SeaGrid::cells + 1));
    const int mid = SeaGrid::cells / 2;
    EXPECT_FLOAT_EQ(o[mid], 0.f);
    // Differences of neighbouring offsets are cell widths. The last fine cell still has the base
    // width, and the next one is wider by one growth factor: with a factor of 1.2 it would be 1.5.
    EXPECT_FLOAT_EQ(o[mid + SeaGrid::fine] - o[mid + SeaGrid::fine - 1], 1.25f);
    EXPECT_FLOAT_EQ(o[mid + SeaGrid::fine + 1] - o[mid + SeaGrid::fine], 1.25f * SeaGrid::growth);
    // The grid reaches equally far on both sides of its middle.
    EXPECT_FLOAT_EQ(o[0], -o.back());
}

TEST(SeaGridTest, NeighbouringVisibleBlocksAreDrawnAsOneRun) {
    const SeaGrid g = SeaGrid::Make(1.25f);
    const int side = SeaGrid::blocksPerSide;
    // Blocks 1..3 of the second row, and the last block of all.
    std::vector<SeaGrid::Range> runs;
    SeaGrid::VisibleRanges(
        g.blockList,
        [&](const SeaGrid::Block& b) {
            // The block's number comes from its address, so VisibleRanges must pass references
            // into blockList itself; a copy would give a meaningless number.
            const auto i = static_cast<int>(&b - g.blockList.data());
            return (i >= side + 1 && i <= side + 3) || i == side * side - 1;
        },
        runs);
    // With 8 blocks a side these would be blocks 9, 10, 11 and 63: the first three touch in the
    // index list and merge, the last stands alone.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].first, g.blockList[side + 1].first);
    // Multiplying the first block's count works because the blocks are expected to hold equally
    // many indices.
    EXPECT_EQ(runs[0].count, 3 * g.blockList[0].count);
    EXPECT_EQ(runs[1].first, g.blockList.back().first);
    // The same vector is passed again with two runs still in it, so this also checks that old
    // results are cleared when nothing is visible.
    SeaGrid::VisibleRanges(
        g.blockList, [](const SeaGrid::Block&) { return false; }, runs);
    EXPECT_TRUE(runs.empty());
}

}  // namespace

namespace {

using testing_support::OffscreenGlTest;
using testing_support::Picture;

// The sea drawn block by block (those in view that reach into the haze)
// looks exactly as the whole grid does, from every kind of viewpoint the
// game and the showcase use.
class SeaDrawTest : public OffscreenGlTest {};

TEST_F(SeaDrawTest, LeavingOutTheBlocksOutOfViewChangesNoPixel) {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 50.f;
    engine::GameObject::Create("Directional Light")->AddComponent<engine::Light>();
    struct Pose {
        const char* what;
        glm::vec3 from, to;
    };
    // The poses range from steep to nearly level. The one looking down aims 0.01 off in z, so its
    // direction is not exactly vertical, where a look-at has no clear sideways axis.
    const Pose poses[] = {
        {"the game's oblique view", {-20.9f, 14.1f, -20.4f}, {0.f, -1.f, 0.f}},
        {"the wide late-game view", {-28.5f, 57.9f, -33.9f}, {0.f, -1.f, 0.f}},
        {"straight down", {3.f, 40.f, 2.f}, {3.f, -1.f, 2.01f}},
        {"low over the water towards the horizon", {0.f, 1.f, -10.f}, {0.f, 0.5f, 30.f}},
        {"off to one side", {80.f, 12.f, 40.f}, {60.f, -1.f, 70.f}},
    };
    int drawnEverything = 0;
    for (const Pose& p : poses) {
        SCOPED_TRACE(p.what);
        cam->transform().SetPosition(p.from);
        cam->transform().LookAt(p.to);
        // The one Step comes before both shots, so the camera's new place is taken up and the
        // glints are the same in the two pictures.
        Step(1);
        sdl->GetRenderer().SetSeaCulling(false);
        const Picture whole = Shoot();
        // The stats describe the last frame drawn, so they have to be read before the culled shot
        // replaces them.
        drawnEverything = sdl->LastFrameStats().seaTriangles;
        sdl->GetRenderer().SetSeaCulling(true);
        const Picture culled = Shoot();
        // Out of view, or near enough to be the colour the frame was cleared to.
        EXPECT_LT(sdl->LastFrameStats().seaTriangles, drawnEverything);
        // Every byte must match, with no tolerance: a block wrongly left out shows up even if it
        // changes one pixel slightly.
        EXPECT_EQ(whole.rgb, culled.rgb);
    }
    // Holds the count from the last pose's full draw, at two triangles a cell.
    EXPECT_EQ(drawnEverything, SeaGrid::cells * SeaGrid::cells * 2);
}

}  // namespace

namespace {

using testing_support::OffscreenGlTest;
using testing_support::Picture;

// One land tile of the island's kind: 3 x 3, its top 0.3 above the sea.
class CoastDrawTest : public OffscreenGlTest {
  protected:
    void SetUp() override {
        OffscreenGlTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked again
        // here before anything is built on a context that may not exist.
        if (IsSkipped())
            return;
        camera = AddMainCamera({-6.f, 9.f, -8.f}, {0.f, -1.f, 0.f});
        engine::GameObject::Create("Directional Light")->AddComponent<engine::Light>();
        tile = engine::GameObject::Create("Land_00_0");
        tile->SetTag("Land");
        // The box is 0.6 tall and centred on the sea's height of -1, so it spans y -1.3 to -0.7
        // and the waterline runs round its sides.
        tile->transform().SetPosition({0.f, -1.f, 0.f});
        auto* r = tile->AddComponent<engine::MeshRenderer>();
        engine::Mesh box = engine::Mesh::Box({3.f, 0.6f, 3.f});
        box.colors.assign(box.positions.size(), engine::Color{0.93f, 0.82f, 0.6f, 1.f});
        r->mesh = std::make_shared<engine::Mesh>(std::move(box));
        Step(1);
    }
    Picture::Rgb At(const Picture& p, glm::vec3 world) const {
        // Screen points count y from the bottom and picture rows from the top, hence the flip: in
        // a picture 100 high, y 0 is row 99.
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        return p.At(static_cast<int>(s.x), height - 1 - static_cast<int>(s.y));
    }
    static int Sum(const Picture::Rgb& c) { return c.r + c.g + c.b; }
    // Both stay null until SetUp has run to its end, so At must not be called before that.
    engine::Camera* camera = nullptr;
    engine::GameObject* tile = nullptr;
};

TEST_F(CoastDrawTest, TheBuiltCoastHasFoamAndShallowWaterAndLandNotBuiltHasNone) {
    // Off the tile's near side (-z): in the foam, and in the shallow water
    // beyond it, past where the foam runs.
    const glm::vec3 foam{0.f, -1.f, -1.5f - 0.2f}, shallow{0.f, -1.f, -1.5f - 1.5f};
    // The tile is 3 wide, so its near edge is at z -1.5. The foam point lies 0.2 out from it at
    // -1.7 and the shallow one 1.5 out at -3.
    const Picture built = Shoot();
    tile->SetActive(false);
    // Switching the tile off needs a step before the shot, so that the coast is drawn without it.
    Step(1);
    const Picture gone = Shoot();
    const auto f = At(built, foam), s = At(built, shallow);
    const auto seaAtFoam = At(gone, foam), seaAtShallow = At(gone, shallow);
    EXPECT_GT(Sum(f), Sum(seaAtFoam) + 60) << "foam " << f.r << "," << f.g << "," << f.b;
    EXPECT_GT(Sum(s), Sum(seaAtShallow) + 12) << "shallow " << s.r << "," << s.g << "," << s.b;
    EXPECT_GT(s.g, seaAtShallow.g + 6);
    EXPECT_GT(s.g, s.r + 50) << "shallow water is turquoise, not white";
    // Where the tile is not built the water is as open as further out.
    const auto further = At(gone, foam + glm::vec3(0.f, 0.f, -3.f));
    // With the tile gone, the same two points must match water 3 units further out, so no trace of
    // foam or shallows may linger.
    EXPECT_NEAR(Sum(seaAtFoam), Sum(further), 12);
    EXPECT_NEAR(Sum(seaAtShallow), Sum(further), 12);
}

TEST_F(CoastDrawTest, TheFoamMovesWithTheClockAndTheOpenWaterStaysStill) {
    const Picture before = Shoot();
    Step(45);
    const Picture after = Shoot();
    int coastChanged = 0, openChanged = 0, open = 0;
    // Samples a strip along the near edge, staying 0.1 short of the tile's corners and reaching
    // 1.2 out: about 370 points. They are world points, so neighbours may fall on the same pixel
    // and be counted more than once.
    for (float along = -1.4f; along <= 1.4f; along += 0.1f) {
        for (float out = 0.f; out <= 1.2f; out += 0.1f) {
            const glm::vec3 at{along, -1.f, -1.5f - out};
            const auto a = At(before, at), b = At(after, at);
            coastChanged += std::abs(Sum(a) - Sum(b)) > 12;
        }
    }
    EXPECT_GT(coastChanged, 20) << "the foam did not move in 0.75 s";
    // Far from the coast only the sun's few glints may change.
    for (int y = height * 3 / 4; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto a = before.At(x, y), b = after.At(x, y);
            ++open;
            openChanged += std::abs(Sum(a) - Sum(b)) > 12;
        }
    }
    EXPECT_LT(openChanged, open / 20);
}

}  // namespace
