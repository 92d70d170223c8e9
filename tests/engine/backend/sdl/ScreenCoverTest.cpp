/*
 * Renders a small scene offscreen, a lit box under a UI canvas, and reads the renderer's mesh
 * count to learn whether the world was drawn at all. The fixture builds the scene with a backdrop
 * stretched over the whole screen. One test expects a count of zero and checks the pixels; the
 * parameterised one applies a single change from a table and expects meshes again. The count
 * belongs to the last frame, so a change is followed by a step and a shot before it is read.
 */
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include "OffscreenGl.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/object/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using testing_support::OffscreenGlTest;
using testing_support::Picture;

// A screen picture that hides every pixel (the loading screen's backdrop)
// leaves the world undrawn under it; anything that lets the world show
// draws it as before.
class ScreenCoverTest : public OffscreenGlTest {
  public:
    void SetUp() override {
        OffscreenGlTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the scene would still be built.
        if (IsSkipped())
            return;
        AddMainCamera({0.f, 6.f, -12.f}, {0.f, 0.f, 0.f});
        engine::GameObject::Create("Directional Light")->AddComponent<engine::Light>();
        auto* box = engine::GameObject::Create("Box")->AddComponent<engine::MeshRenderer>();
        box->mesh = std::make_shared<engine::Mesh>(engine::Mesh::Box(glm::vec3(3.f)));
        box->tint = {0.9f, 0.3f, 0.2f, 1.f};
        canvas = engine::CreateUiObject("Canvas");
        canvas->gameObject().AddComponent<engine::Canvas>();
        backdrop = Panel(canvas, {0.f, 0.f}, {1.f, 1.f}, colour);
        // A picture over the backdrop, as the loading screen's are.
        Panel(canvas, {0.3f, 0.4f}, {0.7f, 0.6f}, {0.9f, 0.9f, 0.2f, 0.5f});
        Step(1);
    }
    engine::Image* Backdrop() { return backdrop->gameObject().GetComponent<engine::Image>(); }
    int MeshesDrawn() const { return sdl->LastFrameStats().meshesDrawn; }

    // Alpha is exactly 1 because even 0.999 brings the meshes back.
    const engine::Color colour{0.2f, 0.6f, 0.9f, 1.f};
    engine::RectTransform* canvas = nullptr;
    engine::RectTransform* backdrop = nullptr;
};

TEST_F(ScreenCoverTest, AnOpaqueBackdropOverTheWholeScreenLeavesTheWorldUndrawn) {
    const Picture covered = Shoot();
    EXPECT_EQ(MeshesDrawn(), 0);
    // What shows is the UI alone: the backdrop's colour at a corner, and the
    // same picture as when the world is drawn under it.
    const auto corner = covered.At(2, 2);
    // The colour in 8 bits: 0.2 * 255 = 51, 0.6 * 255 = 153 and 0.9 * 255 = 229.5, hence the
    // tolerance of 1. The corner lies outside the second panel, which starts at 0.3 of the width.
    EXPECT_NEAR(corner.r, 51, 1);
    EXPECT_NEAR(corner.g, 153, 1);
    EXPECT_NEAR(corner.b, 230, 1);
    Backdrop()->SetColor({colour.r, colour.g, colour.b, 0.999f});
    Step(1);
    Shoot();
    EXPECT_GT(MeshesDrawn(), 0);
    // Opaque again, the backdrop must give the first shot byte for byte, with nothing left over
    // from the frame that drew the world.
    Backdrop()->SetColor(colour);
    Step(1);
    EXPECT_EQ(Shoot().rgb, covered.rgb);
}

// One row of the table. The lambdas capture nothing, so they convert to plain function pointers,
// and they reach the fixture through its public members.
struct Uncover {
    const char* what;
    void (*change)(ScreenCoverTest&);
};

const Uncover uncovers[] = {
    {"see-through colour",
     [](ScreenCoverTest& t) {
         t.Backdrop()->SetColor({0.2f, 0.6f, 0.9f, 0.98f});
     }},
    {"short of an edge",
     [](ScreenCoverTest& t) {
         t.backdrop->SetAnchors({0.f, 0.f}, {1.f, 0.99f});
     }},
    {"a picture that may be see-through",
     [](ScreenCoverTest& t) {
         // The one pixel is fully opaque, yet the world must be drawn: an opaque sprite does not
         // count as cover.
         auto sprite = std::make_shared<engine::Sprite>();
         sprite->width = sprite->height = 1;
         sprite->SetPixels({255, 255, 255, 255});
         t.Backdrop()->SetSprite(sprite);
     }},
    {"a fading group",
     [](ScreenCoverTest& t) {
         // The backdrop's own alpha stays 1 here; only the group above it lowers what reaches the
         // screen.
         t.canvas->gameObject().AddComponent<engine::CanvasGroup>()->SetAlpha(0.95f);
     }},
    {"turned",
     [](ScreenCoverTest& t) {
         // A rectangle the size of the screen leaves corners bare once it is turned.
         t.backdrop->SetEulerAngles({0.f, 0.f, 10.f});
     }},
    {"hidden", [](ScreenCoverTest& t) { t.backdrop->gameObject().SetActive(false); }},
};

class ScreenUncoverTest : public ScreenCoverTest, public testing::WithParamInterface<int> {};

TEST_P(ScreenUncoverTest, WhateverLetsTheWorldShowDrawsIt) {
    const Uncover& c = uncovers[GetParam()];
    SCOPED_TRACE(c.what);
    // The world has to be hidden first, or meshes counted later would prove nothing about the
    // change.
    Shoot();
    ASSERT_EQ(MeshesDrawn(), 0);
    c.change(*this);
    Step(1);
    Shoot();
    EXPECT_GT(MeshesDrawn(), 0);
}

// Range leaves out its end, so the indices run over the whole table and a new row is picked up by
// itself.
INSTANTIATE_TEST_SUITE_P(Cases, ScreenUncoverTest,
                         testing::Range(0, static_cast<int>(std::size(uncovers))));

}  // namespace
