#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/backend/sdl/StaticBatch.h"

namespace {

using engine::Bounds;
using engine::Color;
using engine::MeshPtr;
using engine::sdl::StaticBatch;

// A renderer as the batch sees it: a key, a mesh, a place, a colour.
struct Thing {
    int id = 0;
    MeshPtr mesh;
    glm::mat4 model{1.f};
    Color color{1.f};
    int layer = 0;
    bool on = true;
    Bounds WorldBounds() const { return mesh->bounds.Transformed(model); }
};

MeshPtr BoxMesh(Color vertexColor = Color(1.f)) {
    engine::Mesh m = engine::Mesh::Box(glm::vec3(1.f));
    m.colors.assign(m.positions.size(), vertexColor);
    return std::make_shared<engine::Mesh>(std::move(m));
}

glm::mat4 At(glm::vec3 p) {
    return glm::translate(glm::mat4(1.f), p);
}

// The triangles of an index list, in a fixed order, to compare as sets.
std::vector<std::array<std::uint32_t, 3>> Triangles(const std::vector<std::uint32_t>& indices) {
    std::vector<std::array<std::uint32_t, 3>> t;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        t.push_back({indices[i], indices[i + 1], indices[i + 2]});
    std::sort(t.begin(), t.end());
    return t;
}

class StaticBatchTest : public ::testing::Test {
  protected:
    // One frame: every thing that is on is offered; true for each drawn from a chunk.
    std::vector<bool> Frame() {
        std::vector<bool> batched;
        batch.Begin();
        for (Thing& t : things) {
            batched.push_back(t.on &&
                              batch.Offer(&t, t.mesh, t.model, t.color, t.layer, t.WorldBounds()));
        }
        batch.End();
        return batched;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Long enough for renderers seen for the first time to join.
    void Settle() { Frames(settings.settleFrames + 1); }
    const StaticBatch::Chunk* ChunkOf(const Thing& t) const {
        for (const StaticBatch::Chunk* c : batch.Chunks()) {
            for (const StaticBatch::Entry* e : c->members) {
                if (e->model == t.model && e->mesh == t.mesh)
                    return c;
            }
        }
        return nullptr;
    }
    StaticBatch::Settings settings{9.f, 5, 3};
    StaticBatch batch{settings};
    std::vector<Thing> things;
};

TEST_F(StaticBatchTest, ARendererJoinsOnceItHasStayedPutForTheSettleTime) {
    things.push_back({1, BoxMesh(), At({1.f, 0.f, 1.f})});
    // Seen once, then unchanged for the settle time.
    for (int i = 0; i < settings.settleFrames; ++i)
        EXPECT_FALSE(Frame()[0]) << "frame " << i;
    EXPECT_TRUE(Frame()[0]);
    ASSERT_EQ(batch.Chunks().size(), 1u);
    EXPECT_EQ(batch.Chunks()[0]->members.size(), 1u);
    EXPECT_EQ(batch.RebuildsLastFrame(), 1);
}

TEST_F(StaticBatchTest, NothingIsRebuiltWhileNothingChanges) {
    things.push_back({1, BoxMesh(), At({1.f, 0.f, 1.f})});
    things.push_back({2, BoxMesh(), At({2.f, 0.f, 1.f})});
    Settle();
    const std::uint64_t rebuilds = batch.RebuildsTotal();
    const std::uint64_t version = batch.Chunks().at(0)->version;
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Frame(), (std::vector<bool>{true, true}));
    EXPECT_EQ(batch.RebuildsTotal(), rebuilds);
    EXPECT_EQ(batch.Chunks().at(0)->version, version);
}

// Whatever changes what a renderer draws takes it out of its chunk at once
// (so it is never drawn twice, or drawn where it was), and the chunk is
// rebuilt without it in the same frame.
TEST_F(StaticBatchTest, AChangeTakesTheRendererOutAndRebuildsItsChunkThatFrame) {
    struct Case {
        const char* what;
        void (*change)(Thing&);
    };
    const Case cases[] = {
        {"moved",
         [](Thing& t) {
             t.model = At({1.5f, 0.f, 1.f});
         }},
        {"scaled by a growth tween",
         [](Thing& t) { t.model = glm::scale(t.model, glm::vec3(0.9f)); }},
        {"another mesh (a pose)", [](Thing& t) { t.mesh = BoxMesh(); }},
        {"its mesh edited in place",
         [](Thing& t) { std::const_pointer_cast<engine::Mesh>(t.mesh)->MarkChanged(); }},
        {"a new tint",
         [](Thing& t) {
             t.color = {0.5f, 1.f, 1.f, 1.f};
         }},
        {"another layer", [](Thing& t) { t.layer = 3; }},
        {"turned off", [](Thing& t) { t.on = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        batch.Clear();
        things.clear();
        things.push_back({1, BoxMesh(), At({1.f, 0.f, 1.f})});
        things.push_back({2, BoxMesh(), At({2.f, 0.f, 1.f})});
        Settle();
        ASSERT_EQ(batch.Members(), 2u);
        const std::uint64_t version = batch.Chunks().at(0)->version;

        c.change(things[0]);
        const std::vector<bool> batched = Frame();
        EXPECT_FALSE(batched[0]);
        EXPECT_TRUE(batched[1]);
        EXPECT_EQ(batch.Members(), 1u);
        EXPECT_EQ(batch.RebuildsLastFrame(), 1);
        EXPECT_GT(batch.Chunks().at(0)->version, version);
        EXPECT_EQ(batch.Chunks().at(0)->vertexCount, things[1].mesh->positions.size());
    }
}

// A growing object stays out while it grows and joins when it has stopped.
TEST_F(StaticBatchTest, AMovingRendererStaysOutUntilItSettles) {
    things.push_back({1, BoxMesh(), At({1.f, 0.f, 1.f})});
    Settle();
    for (int i = 0; i < 40; ++i) {
        things[0].model =
            glm::scale(At({1.f, 0.f, 1.f}), glm::vec3(1.f + 0.01f * static_cast<float>(i + 1)));
        EXPECT_FALSE(Frame()[0]);
    }
    EXPECT_EQ(batch.Members(), 0u);
    // It left once, so it waits twice as long as a newcomer before joining again.
    for (int i = 1; i < 2 * settings.settleFrames; ++i)
        EXPECT_FALSE(Frame()[0]) << "frame " << i;
    EXPECT_TRUE(Frame()[0]);
}

TEST_F(StaticBatchTest, ARendererThatKeepsComingBackWaitsLongerEachTime) {
    things.push_back({1, BoxMesh(), At({1.f, 0.f, 1.f})});
    int waits[5] = {};
    for (int round = 0; round < 5; ++round) {
        int frames = 1;
        while (!Frame()[0])
            ++frames;
        waits[round] = frames;
        things[0].model = At({1.f, 0.f, 1.f + static_cast<float>(round + 1)});
    }
    // Frames from the one that saw it arrive (or move) to the one it joined in.
    EXPECT_EQ(waits[0], settings.settleFrames + 1);
    EXPECT_EQ(waits[1], 2 * settings.settleFrames + 1);
    EXPECT_EQ(waits[2], 4 * settings.settleFrames + 1);
    EXPECT_EQ(waits[3], 8 * settings.settleFrames + 1);
    EXPECT_EQ(waits[4], 8 * settings.settleFrames + 1);  // 2^maxBackoff at most
}

TEST_F(StaticBatchTest, RenderersAreChunkedBySquareOfTheWorldAndByLayer) {
    things.push_back({1, BoxMesh(), At({1.f, 0.f, 1.f})});
    things.push_back({2, BoxMesh(), At({8.f, 0.f, 8.f})});                 // the same 9 x 9 square
    things.push_back({3, BoxMesh(), At({10.f, 0.f, 1.f})});                // the next one along X
    things.push_back({4, BoxMesh(), At({1.f, 0.f, -1.f})});                // the one behind along Z
    things.push_back({5, BoxMesh(), At({1.f, 0.f, 1.f}), Color(1.f), 5});  // another layer
    Settle();
    ASSERT_EQ(batch.Chunks().size(), 4u);
    EXPECT_EQ(ChunkOf(things[0]), ChunkOf(things[1]));
    EXPECT_NE(ChunkOf(things[0]), ChunkOf(things[2]));
    EXPECT_NE(ChunkOf(things[0]), ChunkOf(things[3]));
    EXPECT_NE(ChunkOf(things[0]), ChunkOf(things[4]));
    EXPECT_EQ(ChunkOf(things[2])->cell, glm::ivec2(1, 0));
    EXPECT_EQ(ChunkOf(things[3])->cell, glm::ivec2(0, -1));
    EXPECT_EQ(ChunkOf(things[4])->layer, 5);
    // A chunk's bounds hold all its members, for culling.
    const Bounds b = ChunkOf(things[0])->bounds;
    EXPECT_FLOAT_EQ(b.Min().x, 0.5f);
    EXPECT_FLOAT_EQ(b.Max().x, 8.5f);
    EXPECT_FLOAT_EQ(b.Min().z, 0.5f);
    EXPECT_FLOAT_EQ(b.Max().z, 8.5f);
}

TEST_F(StaticBatchTest, AChunkThatEmptiesGoesAndHandsBackItsBuffers) {
    things.push_back({1, BoxMesh(), At({1.f, 0.f, 1.f})});
    Settle();
    ASSERT_EQ(batch.Chunks().size(), 1u);
    const_cast<StaticBatch::Chunk*>(batch.Chunks()[0])->gpu = {7, 8, 9, 36};  // "uploaded"
    things[0].on = false;
    Frame();
    EXPECT_TRUE(batch.Chunks().empty());
    const std::vector<engine::sdl::GpuMesh> retired = batch.TakeRetired();
    ASSERT_EQ(retired.size(), 1u);
    EXPECT_EQ(retired[0].vao, 7u);
    EXPECT_TRUE(batch.TakeRetired().empty());
}

// What a chunk holds is what the renderers would have drawn: world-space
// corners, normals turned with the object, colours tinted.
TEST_F(StaticBatchTest, AChunkHoldsItsMembersInWorldSpaceWithTheirTint) {
    const glm::mat4 model =
        glm::scale(glm::rotate(At({2.f, 1.f, 3.f}), glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f)),
                   glm::vec3(2.f));
    things.push_back({1, BoxMesh({0.5f, 1.f, 1.f, 1.f}), model, {1.f, 0.5f, 1.f, 1.f}});
    Settle();
    ASSERT_EQ(batch.Chunks().size(), 1u);
    const StaticBatch::Chunk& c = *batch.Chunks()[0];
    const engine::Mesh& m = *things[0].mesh;
    ASSERT_EQ(c.vertices.size(), m.positions.size());
    ASSERT_EQ(Triangles(c.indices), Triangles(m.indices));
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const glm::vec3 p = glm::vec3(model * glm::vec4(m.positions[i], 1.f));
        const glm::vec3 n = glm::normalize(glm::vec3(model * glm::vec4(m.normals[i], 0.f)));
        EXPECT_NEAR(glm::distance(c.vertices[i].position, p), 0.f, 1e-5f) << i;
        EXPECT_NEAR(glm::distance(glm::normalize(c.vertices[i].normal), n), 0.f, 1e-5f) << i;
        EXPECT_EQ(c.vertices[i].color, Color(0.5f, 0.5f, 1.f, 1.f)) << i;
    }
}

TEST_F(StaticBatchTest, TallThingsComeFirstInAChunkSoTheyHideTheGroundEarly) {
    things.push_back({1, BoxMesh(), At({1.f, 0.f, 1.f})});  // a tile
    things.push_back({2, BoxMesh(), At({2.f, 1.f, 1.f})});  // a hut on it
    Settle();
    const StaticBatch::Chunk& c = *batch.Chunks().at(0);
    ASSERT_EQ(c.vertices.size(), 48u);
    EXPECT_GT(c.vertices[0].position.y, 0.49f);
    EXPECT_LT(c.vertices[47].position.y, 0.51f);
}

// A chunk's triangles come in two parts, those facing up or sideways and
// those facing down (the boxes' bottoms); in each, the triangles reaching
// under a height (the sea's) are a tail, so everything above it can be
// drawn without blending.
TEST_F(StaticBatchTest, TrianglesFacingDownAndThoseReachingUnderAHeightAreTailsOfTheChunk) {
    things.push_back({1, BoxMesh(), At({1.f, -0.8f, 1.f})});  // a tile, its foot in the sea
    things.push_back({2, BoxMesh(), At({1.5f, 0.2f, 1.f})});  // a hut on it
    Settle();
    const StaticBatch::Chunk& c = *batch.Chunks().at(0);
    const std::size_t n = c.indices.size() / 3;
    ASSERT_EQ(c.lowest.size(), n);
    ASSERT_EQ(c.facingDown, n - 4);  // two bottoms of two triangles
    ASSERT_EQ(c.downPlanes.size(), 4u);
    auto corner = [&](std::size_t t, int k) {
        return c.vertices[c.indices[t * 3 + static_cast<std::size_t>(k)]].position;
    };
    for (std::size_t t = 0; t < n; ++t) {
        const glm::vec3 a = corner(t, 0), b = corner(t, 1), d = corner(t, 2);
        EXPECT_EQ(c.lowest[t], std::min({a.y, b.y, d.y})) << t;
        // Only the bottoms: the sides' outward sides are level.
        EXPECT_EQ(t >= c.facingDown, glm::cross(b - a, d - a).y < -1e-6f) << t;
    }
    for (const float sea : {-2.f, -1.31f, -1.f, -0.3f, 0.f, 0.69f, 1.f}) {
        SCOPED_TRACE(sea);
        for (const auto& [first, end] : {std::pair<std::size_t, std::size_t>{0, c.facingDown},
                                         std::pair<std::size_t, std::size_t>{c.facingDown, n}}) {
            const std::size_t above = c.TrianglesAbove(sea, first, end);
            for (std::size_t t = first; t < end; ++t)
                EXPECT_EQ(t < first + above, c.lowest[t] >= sea) << t;
        }
    }
    EXPECT_EQ(c.TrianglesAbove(-1.31f, 0, n), n);  // nothing reaches under the tile's foot
    EXPECT_EQ(c.TrianglesAbove(0.71f, 0, c.facingDown), 0u);
    EXPECT_EQ(c.TrianglesAbove(0.69f, 0, c.facingDown), 2u);   // the hut's top
    EXPECT_EQ(c.TrianglesAbove(-0.31f, c.facingDown, n), 2u);  // the hut's bottom
}

// Seen from above, every underside turns its back on the eye; from below
// (or level with the tile's foot, off to the side) some do not.
TEST_F(StaticBatchTest, TheUndersidesFaceAwayFromAnEyeAboveThem) {
    things.push_back({1, BoxMesh(), At({1.f, -0.8f, 1.f})});
    things.push_back({2, BoxMesh(), At({1.5f, 0.2f, 1.f})});
    Settle();
    const StaticBatch::Chunk& c = *batch.Chunks().at(0);
    EXPECT_TRUE(c.DownFacesAway({1.f, 20.f, -15.f}));
    EXPECT_TRUE(c.DownFacesAway({40.f, 2.f, 1.f}));
    EXPECT_FALSE(c.DownFacesAway({1.f, -5.f, 1.f}));
    EXPECT_FALSE(c.DownFacesAway({1.5f, -0.5f, 1.f}));  // under the hut, above the tile
}

TEST_F(StaticBatchTest, AMeshWhoseArraysDisagreeIsNeverBaked) {
    engine::Mesh bad = engine::Mesh::Box(glm::vec3(1.f));
    bad.indices.push_back(999);
    bad.indices.push_back(0);
    bad.indices.push_back(1);
    things.push_back({1, std::make_shared<engine::Mesh>(bad), At({1.f, 0.f, 1.f})});
    for (int i = 0; i < 3 * settings.settleFrames; ++i)
        EXPECT_FALSE(Frame()[0]) << i;
    EXPECT_TRUE(batch.Chunks().empty());
    EXPECT_FALSE(StaticBatch::Batchable(bad));
    EXPECT_TRUE(StaticBatch::Batchable(*BoxMesh()));
}

}  // namespace
