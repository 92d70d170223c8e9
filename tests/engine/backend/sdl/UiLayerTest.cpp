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
#include "engine/resources/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using testing_support::OffscreenGlTest;
using testing_support::Picture;

// The screen-space UI's kept pictures against the same UI drawn straight
// into the frame: a HUD of see-through panels over one another, with text,
// over a box that moves under it.
class UiLayerTest : public OffscreenGlTest {
  protected:
    void SetUp() override {
        OffscreenGlTest::SetUp();
        if (IsSkipped())
            return;
        AddMainCamera({0.f, 6.f, -12.f}, {0.f, 0.f, 0.f});
        engine::GameObject* sun = engine::GameObject::Create("Directional Light");
        sun->AddComponent<engine::Light>();
        sun->transform().SetEulerAngles({50.f, 30.f, 0.f});
        box = engine::GameObject::Create("Box");
        auto* r = box->AddComponent<engine::MeshRenderer>();
        r->mesh = std::make_shared<engine::Mesh>(engine::Mesh::Box(glm::vec3(3.f)).Faceted());
        r->tint = {0.9f, 0.3f, 0.2f, 1.f};

        engine::RectTransform* canvas = engine::CreateUiObject("Canvas");
        canvas->gameObject().AddComponent<engine::Canvas>();
        top = Panel(canvas, {0.05f, 0.7f}, {0.95f, 0.95f}, {0.1f, 0.2f, 0.3f, 0.6f});
        Panel(top, {0.1f, 0.1f}, {0.6f, 0.9f}, {0.9f, 0.8f, 0.3f, 0.5f});
        pulse = Panel(canvas, {0.3f, 0.35f}, {0.7f, 0.55f}, {0.2f, 0.7f, 0.9f, 0.7f});
        bottom = Panel(canvas, {0.f, 0.f}, {1.f, 0.2f}, {0.95f, 0.9f, 0.8f, 0.55f});
        engine::RectTransform* label = engine::CreateUiObject("Label", top);
        label->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        label->SetSizeDelta({0.f, 0.f});
        text = label->gameObject().AddComponent<engine::Text>();
        text->SetText("12.5K");
        text->SetFontSize(30);
        text->SetAlignment(engine::TextAnchor::MiddleCenter);
        text->SetColor({1.f, 1.f, 1.f, 0.9f});
        Step(1);
    }
    engine::sdl::Renderer& R() { return sdl->GetRenderer(); }
    const engine::sdl::FrameStats& Stats() const { return sdl->LastFrameStats(); }
    // The same frame with the UI drawn straight into it.
    Picture Straight() {
        R().SetUiLayer(false);
        Picture p = Shoot();
        R().SetUiLayer(true);
        return p;
    }
    // The largest difference of a channel, and how many pixels differ at all.
    static std::pair<int, int> Difference(const Picture& a, const Picture& b) {
        int most = 0, pixels = 0;
        for (std::size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
            int d = 0;
            for (std::size_t c = 0; c < 3; ++c)
                d = std::max(d, std::abs(a.rgb[i + c] - b.rgb[i + c]));
            most = std::max(most, d);
            pixels += d > 0;
        }
        return {most, pixels};
    }
    // A kept picture laid over the world gives what drawing the UI straight
    // into it gives, but for the rounding of see-through layers blended in
    // another order: a step of the last bit, on edges and overlaps.
    static void ExpectAsStraight(const Picture& kept, const Picture& straight) {
        const auto [most, pixels] = Difference(kept, straight);
        EXPECT_LE(most, 2);
        EXPECT_LT(pixels, width * height / 10);
    }

  public:  // the cases below change them
    engine::GameObject* box = nullptr;
    engine::RectTransform *top = nullptr, *pulse = nullptr, *bottom = nullptr;
    engine::Text* text = nullptr;
};

TEST_F(UiLayerTest, AStillUiIsKeptAndLaidOverAsItWasDrawnWhileTheWorldMovesUnderIt) {
    Shoot();  // nothing to compare with yet: drawn straight
    EXPECT_EQ(Stats().uiRedrawn, 0);
    const Picture drawn = Shoot();
    EXPECT_EQ(Stats().uiRedrawn, 1);
    const Picture kept = Shoot();
    EXPECT_EQ(Stats().uiRedrawn, 0);
    EXPECT_EQ(Stats().uiReused, 1);
    EXPECT_EQ(Stats().uiQuadsDrawn, 0u);
    EXPECT_EQ(Difference(drawn, kept), std::make_pair(0, 0));
    ExpectAsStraight(kept, Straight());

    // The box moves under the panels; the UI's picture stays.
    for (int i = 0; i < 3; ++i) {
        box->transform().SetPosition({-2.f + 2.f * static_cast<float>(i), 1.f, 0.f});
        Step(1);
        const Picture moved = Shoot();
        EXPECT_EQ(Stats().uiRedrawn, 0);
        EXPECT_EQ(Stats().uiReused, 1);
        ExpectAsStraight(moved, Straight());
    }
}

// Whatever the UI shows is seen in the very frame it changes, as drawn
// straight, and the change draws the pictures again.
TEST_F(UiLayerTest, AnyChangeToTheUiIsDrawnAtOnce) {
    struct Case {
        const char* what;
        void (*change)(UiLayerTest&);
    };
    const Case cases[] = {
        {"text", [](UiLayerTest& t) { t.text->SetText("12.6K"); }},
        {"colour",
         [](UiLayerTest& t) {
             t.bottom->gameObject().GetComponent<engine::Image>()->SetColor(
                 {0.3f, 0.9f, 0.3f, 0.55f});
         }},
        {"place",
         [](UiLayerTest& t) {
             t.pulse->SetAnchoredPosition({6.f, -9.f});
         }},
        {"hidden", [](UiLayerTest& t) { t.top->gameObject().SetActive(false); }},
        {"sprite",
         [](UiLayerTest& t) {
             auto sprite = std::make_shared<engine::Sprite>();
             sprite->width = sprite->height = 2;
             sprite->SetPixels({255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255});
             t.pulse->gameObject().GetComponent<engine::Image>()->SetSprite(sprite);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shoot();
        Shoot();
        const Picture before = Shoot();
        ASSERT_EQ(Stats().uiReused, 1);
        c.change(*this);
        Step(1);
        const Picture after = Shoot();
        EXPECT_GT(Difference(before, after).second, 20);
        ExpectAsStraight(after, Straight());
        // Steady again: the whole UI in one picture once more (drawn in the
        // frame after the change), then laid over as it was drawn.
        Shoot();
        const Picture drawn = Shoot();
        const Picture again = Shoot();
        EXPECT_EQ(Stats().uiRedrawn, 0);
        EXPECT_EQ(Stats().uiReused, 1);
        EXPECT_EQ(Stats().uiQuadsDrawn, 0u);
        EXPECT_EQ(Difference(drawn, again), std::make_pair(0, 0));
        ExpectAsStraight(again, Straight());
    }
}

// A button that pulses every frame: the quads before and after it stay in
// their pictures and only its own are drawn, in its place in the order
// (above the top panel, below the bottom one where they overlap).
TEST_F(UiLayerTest, WhatChangesEveryFrameIsDrawnAloneBetweenTheKeptPictures) {
    auto* image = pulse->gameObject().GetComponent<engine::Image>();
    for (int i = 0; i < 8; ++i) {
        image->SetColor({0.2f, 0.5f + 0.05f * static_cast<float>(i), 0.9f, 0.7f});
        Step(1);
        const Picture p = Shoot();
        if (i >= 3) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Stats().uiRedrawn, 0);
            EXPECT_EQ(Stats().uiReused, 2);
            EXPECT_EQ(Stats().uiQuadsDrawn, 2u);  // its two triangles
            ExpectAsStraight(p, Straight());
        }
    }
}

}  // namespace

// A see-through image over the whole screen that only catches touches (as
// the HUD's blockers do) changes no pixel: the picture is laid over only
// where the visible panels are, and looks as it did without it.
TEST_F(UiLayerTest, AnInvisibleImageOverTheWholeScreenAddsNothingToLayOver) {
    Shoot();
    Shoot();
    const Picture without = Shoot();
    ASSERT_EQ(Stats().uiReused, 1);
    const std::size_t laid = Stats().uiPixelsLaid;
    EXPECT_GT(laid, 0u);
    EXPECT_LT(laid, static_cast<std::size_t>(width * height) * 3 / 4);

    Panel(top->Parent(), {0.f, 0.f}, {1.f, 1.f}, {1.f, 1.f, 1.f, 0.f});
    Step(1);
    Shoot();
    Shoot();
    const Picture with = Shoot();
    EXPECT_EQ(Stats().uiReused, 1);
    EXPECT_EQ(Stats().uiPixelsLaid, laid);
    // The glints moved on in the step between: a few pixels of the sea.
    ExpectAsStraight(with, without);
    ExpectAsStraight(with, Straight());
}

// A picture is laid over only where it holds something: a clear sprite on
// a visible quad adds nothing to lay over, and an opaque panel replaces
// what is under it exactly as blending it would.
TEST_F(UiLayerTest, OnlyTilesThePicturesHoldSomethingInAreLaidOver) {
    Shoot();
    Shoot();
    Shoot();
    const std::size_t laid = Stats().uiPixelsLaid;

    auto clear = std::make_shared<engine::Sprite>();
    clear->width = clear->height = 2;
    clear->SetPixels(std::vector<std::uint8_t>(16, 0));
    Panel(top->Parent(), {0.f, 0.3f}, {1.f, 0.6f}, {1.f, 1.f, 1.f, 1.f})
        ->gameObject()
        .GetComponent<engine::Image>()
        ->SetSprite(clear);
    Step(1);
    Shoot();
    Shoot();
    const Picture withClear = Shoot();
    EXPECT_EQ(Stats().uiReused, 1);
    EXPECT_EQ(Stats().uiPixelsLaid, laid);
    ExpectAsStraight(withClear, Straight());

    Panel(top->Parent(), {0.2f, 0.25f}, {0.8f, 0.3f}, {0.3f, 0.5f, 0.9f, 1.f});  // opaque
    Step(1);
    Shoot();
    Shoot();
    const Picture withOpaque = Shoot();
    EXPECT_EQ(Stats().uiReused, 1);
    EXPECT_GT(Stats().uiPixelsLaid, laid);
    ExpectAsStraight(withOpaque, Straight());
}
