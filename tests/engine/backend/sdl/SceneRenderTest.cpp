#include <memory>

#include <gtest/gtest.h>

#include "OffscreenGl.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using testing_support::OffscreenGlTest;
using testing_support::Picture;

// The frame drawn from the scene's own components: a main camera looking at
// the origin from above the sea, a sun, and what each test adds.
class SceneRenderTest : public OffscreenGlTest {
  protected:
    void SetUp() override {
        OffscreenGlTest::SetUp();
        if (IsSkipped())
            return;
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        camera->fieldOfView = 50.f;
        cam->transform().SetPosition({0.f, 6.f, -12.f});
        cam->transform().LookAt({0.f, 0.f, 0.f});
        engine::GameObject* sun = engine::GameObject::Create("Directional Light");
        light = sun->AddComponent<engine::Light>();
        sun->transform().SetEulerAngles({50.f, 30.f, 0.f});
    }
    engine::MeshRenderer* Box(engine::Color color, glm::vec3 at = glm::vec3(0.f)) {
        engine::GameObject* o = engine::GameObject::Create("Box");
        o->transform().SetPosition(at);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = std::make_shared<engine::Mesh>(engine::Mesh::Box(glm::vec3(3.f)).Faceted());
        r->tint = color;
        return r;
    }
    Picture::Rgb PixelOf(const Picture& p, glm::vec3 world) const {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        // Screen points run up from the bottom; picture rows down from the top.
        return p.At(static_cast<int>(s.x), height - 1 - static_cast<int>(s.y));
    }
    engine::RectTransform* Panel(engine::Transform* parent, glm::vec2 min, glm::vec2 max,
                                 engine::Color color) {
        engine::RectTransform* rt = engine::CreateUiObject("Panel", parent);
        rt->SetAnchors(min, max);
        rt->SetSizeDelta({0.f, 0.f});
        rt->SetAnchoredPosition({0.f, 0.f});
        rt->gameObject().AddComponent<engine::Image>()->SetColor(color);
        return rt;
    }
    engine::RectTransform* OverlayCanvas() {
        engine::RectTransform* root = engine::CreateUiObject("Canvas");
        root->gameObject().AddComponent<engine::Canvas>();
        return root;
    }
    engine::Camera* camera = nullptr;
    engine::Light* light = nullptr;
};

bool Reddish(const Picture::Rgb& c) {
    return c.r > c.g + 60 && c.r > c.b + 60;
}
int Brightness(const Picture::Rgb& c) {
    return c.r + c.g + c.b;
}

TEST_F(SceneRenderTest, TheMainCameraDrawsTheRenderersOfItsLayersOnly) {
    engine::MeshRenderer* box = Box({0.9f, 0.1f, 0.1f, 1.f});
    Step(1);
    EXPECT_TRUE(Reddish(PixelOf(Shoot(), {0.f, 1.5f, 0.f})));

    box->gameObject().SetLayer(8);
    camera->cullingMask = ~(1u << 8);
    Step(1);
    EXPECT_FALSE(Reddish(PixelOf(Shoot(), {0.f, 1.5f, 0.f})));
}

TEST_F(SceneRenderTest, ADimLightDarkensTheIslandSkyAndSeaForTheNightLook) {
    Box({0.9f, 0.8f, 0.5f, 1.f});
    Step(1);
    const Picture day = Shoot();
    light->intensity = 0.15f;
    light->color = {0.6f, 0.7f, 1.f, 1.f};
    const Picture night = Shoot();
    EXPECT_LT(Brightness(PixelOf(night, {0.f, 1.5f, 0.f})),
              Brightness(PixelOf(day, {0.f, 1.5f, 0.f})) - 150);
    EXPECT_LT(Brightness(night.At(width / 2, height - 5)),
              Brightness(day.At(width / 2, height - 5)) - 100);
    EXPECT_LT(Brightness(night.At(width / 2, 1)), Brightness(day.At(width / 2, 1)) - 150);
}

TEST_F(SceneRenderTest, UiImagesDrawEachAfterItsParentWithTheGroupsAlpha) {
    engine::RectTransform* canvas = OverlayCanvas();
    // The lower half red, a green panel inside its left half.
    engine::RectTransform* parent = Panel(canvas, {0.f, 0.f}, {1.f, 0.5f}, {1.f, 0.f, 0.f, 1.f});
    engine::RectTransform* child = Panel(parent, {0.f, 0.f}, {0.5f, 1.f}, {0.f, 1.f, 0.f, 1.f});
    Step(1);
    Picture p = Shoot();
    const auto right = p.At(width * 3 / 4, height * 3 / 4);
    const auto left = p.At(width / 4, height * 3 / 4);
    EXPECT_EQ(right.r, 255);
    EXPECT_LE(right.g, 1);
    EXPECT_EQ(left.g, 255);
    EXPECT_LE(left.r, 1);
    EXPECT_FALSE(Reddish(p.At(width / 2, height / 4)));  // the upper half is the scene

    child->gameObject().AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    Step(1);
    p = Shoot();
    const auto half = p.At(width / 4, height * 3 / 4);
    EXPECT_NEAR(half.r, 128, 3);
    EXPECT_NEAR(half.g, 128, 3);
}

TEST_F(SceneRenderTest, UiTextShowsItsGlyphsInsideItsRectangle) {
    engine::RectTransform* canvas = OverlayCanvas();
    engine::RectTransform* panel = Panel(canvas, {0.f, 0.4f}, {1.f, 0.6f}, {1.f, 1.f, 1.f, 1.f});
    engine::RectTransform* label = engine::CreateUiObject("Label", panel);
    label->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    label->SetSizeDelta({0.f, 0.f});
    auto* text = label->gameObject().AddComponent<engine::Text>();
    text->SetText("12.5K");
    text->SetFontSize(36);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetColor({0.f, 0.f, 0.f, 1.f});
    Step(1);
    const Picture p = Shoot();
    int dark = 0;
    for (int y = height * 2 / 5; y < height * 3 / 5; ++y) {
        for (int x = 0; x < width; ++x)
            dark += p.At(x, y).r < 80;
    }
    EXPECT_GT(dark, 250);
    // Centred: the panel's ends stay white.
    EXPECT_GT(p.At(3, height / 2).r, 240);
    EXPECT_GT(p.At(width - 4, height / 2).r, 240);
}

TEST_F(SceneRenderTest, ParticlesAndWorldLabelsShowInFrontOfTheCamera) {
    engine::GameObject* fire = engine::GameObject::Create("Fire");
    auto* ps = fire->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->emission.rateOverTime = 0.f;
    ps->emission.bursts = {{0.f, 300}};
    ps->emission.startSpeed = 0.f;
    ps->emission.startLifetime = 100.f;
    ps->emission.startSize = 1.2f;
    ps->emission.startColor = {1.f, 0.9f, 0.2f, 1.f};
    ps->emission.shape = engine::ParticleShape::Sphere;
    ps->emission.shapeRadius = 0.6f;
    const Picture before = Shoot();
    ps->Play();
    Step(2);
    const Picture after = Shoot();
    const auto c = PixelOf(after, {0.f, 0.f, 0.f});
    EXPECT_GT(c.r, PixelOf(before, {0.f, 0.f, 0.f}).r + 80);
    EXPECT_GT(c.r, c.b + 80);

    engine::GameObject* label = engine::GameObject::Create("Pop");
    label->transform().SetPosition({-4.f, 3.f, 0.f});
    label->transform().SetRotation(camera->transform().Rotation());
    auto* tm = label->AddComponent<engine::TextMesh>();
    tm->text = "+45";
    tm->characterSize = 2.f;
    tm->anchor = engine::TextAnchor::MiddleCenter;
    tm->color = {0.f, 0.f, 0.f, 1.f};
    const Picture labelled = Shoot();
    int dark = 0;
    for (int dy = -15; dy <= 15; ++dy) {
        for (int dx = -25; dx <= 25; ++dx) {
            const glm::vec3 s = camera->WorldToScreenPoint({-4.f, 3.f, 0.f});
            dark +=
                labelled.At(static_cast<int>(s.x) + dx, height - 1 - static_cast<int>(s.y) + dy).r <
                60;
        }
    }
    EXPECT_GT(dark, 60);
}

}  // namespace
