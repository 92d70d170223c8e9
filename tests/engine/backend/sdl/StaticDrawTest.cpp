#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "OffscreenGl.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace {

using testing_support::OffscreenGlTest;
using testing_support::Picture;

// Settled meshes drawn from static chunks, and the world camera's kept
// picture of them, against what the frame would show without either.
class StaticDrawTest : public OffscreenGlTest {
  protected:
    void SetUp() override {
        OffscreenGlTest::SetUp();
        if (IsSkipped())
            return;
        camera = AddMainCamera({0.f, 10.f, -12.f}, {0.f, 0.f, 0.f});
        engine::GameObject* sun = engine::GameObject::Create("Directional Light");
        light = sun->AddComponent<engine::Light>();
        sun->transform().SetEulerAngles({50.f, 30.f, 0.f});
        // A few boxes are cheaper to draw than to copy in; these tests want the copy.
        R().SetStaticLayerMinVertices(0);
        Step(1);
    }
    engine::MeshRenderer* Box(engine::Color color, glm::vec3 at) {
        engine::GameObject* o = engine::GameObject::Create("Box");
        o->transform().SetPosition(at);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = std::make_shared<engine::Mesh>(engine::Mesh::Box(glm::vec3(2.f)).Faceted());
        r->tint = color;
        return r;
    }
    void AFewBoxes() {
        Box({0.9f, 0.2f, 0.2f, 1.f}, {-3.f, 0.f, 0.f});
        Box({0.2f, 0.8f, 0.3f, 1.f}, {0.f, 0.f, 1.f});
        Box({0.9f, 0.8f, 0.5f, 1.f}, {3.f, 0.f, -1.f});
        Step(1);
    }
    engine::sdl::Renderer& R() { return sdl->GetRenderer(); }
    // Draws frames (without stepping the game) until settled meshes have joined.
    void Settle() {
        for (int i = 0; i <= R().GetStaticBatch().GetSettings().settleFrames + 2; ++i)
            sdl->RenderFrame();
    }
    const engine::sdl::FrameStats& Stats() const { return sdl->LastFrameStats(); }
    Picture::Rgb PixelOf(const Picture& p, glm::vec3 world) const {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        return p.At(static_cast<int>(s.x), height - 1 - static_cast<int>(s.y));
    }
    // Pixels where a channel differs by more than `tolerance`.
    static int Differing(const Picture& a, const Picture& b, int tolerance = 3) {
        int n = 0;
        for (std::size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
            for (int c = 0; c < 3; ++c) {
                if (std::abs(a.rgb[i + c] - b.rgb[i + c]) > tolerance) {
                    ++n;
                    break;
                }
            }
        }
        return n;
    }
    engine::Camera* camera = nullptr;
    engine::Light* light = nullptr;
};

bool Reddish(const Picture::Rgb& c) {
    return c.r > c.g + 60 && c.r > c.b + 60;
}

TEST_F(StaticDrawTest, SettledMeshesComeFromChunksAndLookAsTheyDidDrawnOneByOne) {
    AFewBoxes();
    R().SetStaticBatching(false);
    const Picture plain = Shoot();
    EXPECT_EQ(Stats().meshesBatched, 0);

    R().SetStaticBatching(true);
    R().SetStaticLayer(false);
    Settle();
    const Picture batched = Shoot();
    EXPECT_EQ(Stats().meshesBatched, 3);
    EXPECT_EQ(Stats().chunksDrawn, 3);  // the boxes stand in three 9 x 9 squares
    EXPECT_EQ(Stats().meshesDrawn, 3);
    // The corners are carried to world space on the CPU instead of the GPU:
    // an edge pixel may round the other way, nothing more.
    EXPECT_LT(Differing(plain, batched), width * height / 500);

    R().SetStaticLayer(true);
    Settle();
    const Picture reused = Shoot();
    EXPECT_EQ(Stats().layersReused, 1);
    EXPECT_EQ(Stats().meshesDrawn, 3);
    EXPECT_EQ(Differing(batched, reused, 0), 0);
}

// Land standing in the sea: the chunks draw what is above the water
// unblended and blend only the triangles reaching under it into the water,
// as drawing each box blended into it does.
TEST_F(StaticDrawTest, ChunksInTheSeaShowWhatIsUnderTheWaterAsDrawnOneByOne) {
    Box({0.9f, 0.8f, 0.5f, 1.f}, {-3.f, -0.6f, 0.f});
    Box({0.2f, 0.8f, 0.3f, 1.f}, {0.5f, -0.2f, 1.f});
    Box({0.9f, 0.2f, 0.2f, 1.f}, {3.f, -1.4f, -1.f});  // barely out of the water
    Step(1);
    R().SetStaticBatching(false);
    const Picture plain = Shoot();
    R().SetStaticBatching(true);
    R().SetStaticLayer(false);
    Settle();
    const Picture batched = Shoot();
    EXPECT_EQ(Stats().meshesBatched, 3);
    EXPECT_LT(Differing(plain, batched), width * height / 500);
    // The water shows over the sunk part of a box: its foot is not the
    // colour of its side above the sea.
    const Picture::Rgb above = PixelOf(batched, {-3.f, 0.2f, -1.f});
    const Picture::Rgb under = PixelOf(batched, {-3.f, -1.4f, -1.f});
    EXPECT_GT(std::abs(above.r - under.r) + std::abs(above.b - under.b), 40);
}

TEST_F(StaticDrawTest, ChunksOutsideTheViewAreNotDrawn) {
    AFewBoxes();
    Box({0.2f, 0.2f, 0.9f, 1.f}, {60.f, 0.f, 0.f});  // far off to the side
    Step(1);
    R().SetStaticLayer(false);
    Settle();
    EXPECT_EQ(Stats().meshesBatched, 3);
    EXPECT_EQ(Stats().chunksDrawn, 3);
    EXPECT_EQ(Stats().chunksCulled, 1);
    EXPECT_EQ(Stats().meshesCulled, 1);
}

// The kept picture must never show a stale island: whatever the chunks look
// like depends on is seen in the very next frame, exactly as a frame drawn
// afresh shows it.
TEST_F(StaticDrawTest, TheKeptPictureGivesWayAtOnceToAnyChange) {
    AFewBoxes();
    Settle();
    Shoot();
    ASSERT_EQ(Stats().layersReused, 1);
    auto expectFresh = [&](const char* what) {
        SCOPED_TRACE(what);
        const Picture shown = Shoot();
        EXPECT_EQ(Stats().layersReused, 0);
        R().SetStaticLayer(false);
        const Picture fresh = Shoot();
        R().SetStaticLayer(true);
        EXPECT_EQ(Differing(shown, fresh, 0), 0);
        Settle();
        return shown;
    };

    // An object turned on shows at once (drawn on its own until it settles).
    engine::MeshRenderer* extra = Box({0.9f, 0.1f, 0.1f, 1.f}, {0.f, 0.f, -3.f});
    Step(1);
    EXPECT_TRUE(Reddish(PixelOf(Shoot(), {0.f, 1.f, -3.f})));
    Settle();
    // One in a chunk turned off is gone at once.
    extra->gameObject().SetActive(false);
    Step(1);
    EXPECT_FALSE(Reddish(PixelOf(expectFresh("turned off"), {0.f, 1.f, -3.f})));

    camera->transform().SetPosition({0.f, 8.f, -10.f});
    camera->transform().LookAt({0.f, 0.f, 0.5f});
    Step(1);
    expectFresh("camera moved");

    light->intensity = 0.15f;
    light->color = {0.6f, 0.7f, 1.f, 1.f};
    expectFresh("night");

    camera->cullingMask = ~1u;
    expectFresh("layers hidden");
    camera->cullingMask = ~0u;
    Settle();

    // Land built at the sea's edge brings its coast: foam and shallow water.
    Box({0.9f, 0.8f, 0.5f, 1.f}, {0.f, -1.5f, 3.f})->gameObject().SetTag("Land");
    Step(1);
    expectFresh("coast built");
}

// A box that keeps moving is drawn where it is every frame, never from a
// chunk or a kept picture.
TEST_F(StaticDrawTest, AMovingMeshIsDrawnWhereItIsEveryFrame) {
    AFewBoxes();
    engine::MeshRenderer* mover = Box({0.9f, 0.1f, 0.1f, 1.f}, {0.f, 0.f, -3.f});
    Step(1);
    Settle();
    for (int i = 1; i <= 40; ++i) {
        const glm::vec3 at{-2.f + 0.1f * static_cast<float>(i), 0.f, -3.f};
        mover->transform().SetPosition(at);
        Step(1);
        if (i % 10 == 0) {
            const Picture p = Shoot();
            EXPECT_TRUE(Reddish(PixelOf(p, at + glm::vec3(0.f, 1.f, 0.f)))) << i;
            EXPECT_EQ(Stats().meshesBatched, 3);
        } else {
            sdl->RenderFrame();
        }
    }
}

}  // namespace

namespace {

// Without a sea the picture kept is only the chunks': a few boxes draw for
// less than their copy costs.
TEST_F(StaticDrawTest, WithoutASeaChunksTooSmallToBeWorthACopyAreDrawnEveryFrame) {
    AFewBoxes();
    R().SetStaticLayerMinVertices(1000);  // the boxes have 72
    engine::sdl::DrawList noSea;
    noSea.drawSea = false;
    for (int i = 0; i <= R().GetStaticBatch().GetSettings().settleFrames + 2; ++i)
        sdl->RenderFrame(&noSea);
    Shoot(&noSea);
    EXPECT_EQ(Stats().meshesBatched, 3);
    EXPECT_EQ(Stats().layersReused, 0);
    EXPECT_EQ(Stats().chunksDrawn, 3);
}

// With a sea the kept picture holds the whole still view (the water covers
// it), so it is worth its copy however few the chunks, or none.
TEST_F(StaticDrawTest, WithTheSeaTheStillViewIsKeptHoweverFewTheChunks) {
    R().SetStaticLayerMinVertices(1000);
    Settle();
    Shoot();
    EXPECT_EQ(Stats().layersReused, 1);
    EXPECT_GT(Stats().seaTriangles, 0);
    AFewBoxes();
    Settle();
    const Picture reused = Shoot();
    EXPECT_EQ(Stats().layersReused, 1);
    EXPECT_EQ(Stats().meshesBatched, 3);
    R().SetStaticLayer(false);
    const Picture fresh = Shoot();
    EXPECT_EQ(Differing(reused, fresh, 0), 0);
}

}  // namespace
