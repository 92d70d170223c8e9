#include <algorithm>
#include <cstdint>
#include <cstdlib>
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
        camera = AddMainCamera({0.f, 6.f, -12.f}, {0.f, 0.f, 0.f});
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

// A 16 x 16 sprite with a 4 pixel border: the top strip red, the bottom one
// yellow, the sides green and the centre blue.
engine::SpritePtr BandedSprite() {
    auto s = std::make_shared<engine::Sprite>();
    s->name = "Banded";
    s->width = s->height = 16;
    s->border = glm::vec4(4.f);
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < 16; ++y) {  // rows from the top
        for (int x = 0; x < 16; ++x) {
            const bool side = x < 4 || x >= 12;
            const std::uint8_t rgb[3] = {
                static_cast<std::uint8_t>(y < 4 || y >= 12 ? 255 : 0),
                static_cast<std::uint8_t>(y >= 12 || (y >= 4 && side) ? 255 : 0),
                static_cast<std::uint8_t>(y >= 4 && y < 12 && !side ? 255 : 0)};
            rows.insert(rows.end(), {rgb[0], rgb[1], rgb[2], 255});
        }
    }
    s->SetPixels(std::move(rows));
    return s;
}

enum class Band { Red, Yellow, Green, Blue, Other };
Band BandOf(const Picture::Rgb& c) {
    auto on = [](int v) { return v > 235; };
    auto off = [](int v) { return v < 20; };
    if (on(c.r) && off(c.g) && off(c.b))
        return Band::Red;
    if (on(c.r) && on(c.g) && off(c.b))
        return Band::Yellow;
    if (off(c.r) && on(c.g) && off(c.b))
        return Band::Green;
    if (off(c.r) && off(c.g) && on(c.b))
        return Band::Blue;
    return Band::Other;
}

TEST_F(SceneRenderTest, UiSlicedImageKeepsItsBorderPixelsAtTheirSizeTheRightWayUp) {
    engine::RectTransform* canvas = OverlayCanvas();
    // 140 x 120 pixels, its lower-left corner at (20, 100) from the bottom:
    // picture columns 20..159, rows 100..219.
    engine::RectTransform* rt = engine::CreateUiObject("Panel", canvas);
    rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
    rt->SetPivot({0.f, 0.f});
    rt->SetSizeDelta({140.f, 120.f});
    rt->SetAnchoredPosition({20.f, 100.f});
    auto* img = rt->gameObject().AddComponent<engine::Image>();
    img->SetSprite(BandedSprite());
    img->SetType(engine::Image::Type::Sliced);
    Step(1);
    Picture p = Shoot();
    const struct {
        int x, y;
        Band band;  // stretched whole, the strips would be 35 and 30 pixels wide
    } probes[] = {
        // Inside the stretched parts a probe keeps a texel (16.5 x 14 pixels
        // there) from the slice lines, where filtering blends neighbours.
        {22, 102, Band::Red},    {80, 101, Band::Red},    {157, 102, Band::Red},
        {22, 118, Band::Green},  {157, 160, Band::Green}, {22, 205, Band::Green},
        {45, 160, Band::Blue},   {80, 160, Band::Blue},   {135, 200, Band::Blue},
        {22, 217, Band::Yellow}, {80, 218, Band::Yellow}, {157, 217, Band::Yellow},
    };
    for (const auto& probe : probes) {
        const auto c = p.At(probe.x, probe.y);
        EXPECT_EQ(BandOf(c), probe.band)
            << "at " << probe.x << ", " << probe.y << ": " << c.r << "," << c.g << "," << c.b;
    }

    img->SetFillCenter(false);
    Step(1);
    p = Shoot();
    EXPECT_EQ(BandOf(p.At(80, 160)), Band::Other) << "the scene shows through a frame";
    EXPECT_EQ(BandOf(p.At(22, 118)), Band::Green);
}

TEST_F(SceneRenderTest, UiSlicedImageSqueezedAlongOneAxisStaysSharpAcrossIt) {
    // 256 x 16: red above, yellow below, blue between; drawn 33 pixels wide
    // its centre is squeezed tenfold across and stretched up and down.
    auto s = std::make_shared<engine::Sprite>();
    s->name = "Strip";
    s->width = 256;
    s->height = 16;
    s->border = glm::vec4(4.f);
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 256; ++x) {
            const std::uint8_t r = y < 4 || y >= 12 ? 255 : 0, g = y >= 12 ? 255 : 0,
                               b = y >= 4 && y < 12 ? 255 : 0;
            rows.insert(rows.end(), {r, g, b, 255});
        }
    }
    s->SetPixels(std::move(rows));
    engine::RectTransform* canvas = OverlayCanvas();
    engine::RectTransform* rt = engine::CreateUiObject("Strip", canvas);
    rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
    rt->SetPivot({0.f, 0.f});
    rt->SetSizeDelta({33.f, 60.f});
    rt->SetAnchoredPosition({40.f, 100.f});  // picture columns 40..72, rows 160..219
    auto* img = rt->gameObject().AddComponent<engine::Image>();
    img->SetSprite(s);
    img->SetType(engine::Image::Type::Sliced);
    Step(1);
    const Picture p = Shoot();
    for (const int y : {180, 190, 200}) {
        const auto c = p.At(56, y);
        EXPECT_EQ(BandOf(c), Band::Blue)
            << "row " << y << ": " << c.r << "," << c.g << "," << c.b << " (blurred across)";
    }
}

TEST_F(SceneRenderTest, UiSlicedImageNarrowerThanItsPictureHasTheEdgeOfItsCorners) {
    // 256 x 64, a border of 16 all round: a dark outline along the top five
    // rows, a light body below; every column alike. Drawn 100 wide and at
    // its own height, the top edge between the corners is squeezed more
    // than threefold across and not at all down: it should show the same
    // rows as the corners beside it, not a lighter notch.
    auto s = std::make_shared<engine::Sprite>();
    s->name = "Button";
    s->width = 256;
    s->height = 64;
    s->border = glm::vec4(16.f);
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 256; ++x) {
            if (y < 5)
                rows.insert(rows.end(), {40, 30, 20, 255});
            else
                rows.insert(rows.end(), {235, 200, 120, 255});
        }
    }
    s->SetPixels(std::move(rows));
    engine::RectTransform* canvas = OverlayCanvas();
    engine::RectTransform* rt = engine::CreateUiObject("Button", canvas);
    rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
    rt->SetPivot({0.f, 0.f});
    rt->SetSizeDelta({100.f, 64.f});
    rt->SetAnchoredPosition({20.f, 100.f});  // picture columns 20..119
    auto* img = rt->gameObject().AddComponent<engine::Image>();
    img->SetSprite(s);
    img->SetType(engine::Image::Type::Sliced);
    Step(1);
    const Picture p = Shoot();
    const int top = height - 164;  // the picture row of the image's top
    int worst = 0;
    for (int row = top; row < top + 14; ++row) {
        const auto corner = p.At(28, row);
        const auto middle = p.At(70, row);
        const int d = std::max({std::abs(corner.r - middle.r), std::abs(corner.g - middle.g),
                                std::abs(corner.b - middle.b)});
        worst = std::max(worst, d);
        EXPECT_LE(d, 16) << "row " << row - top << ": corner " << corner.r << "," << corner.g << ","
                         << corner.b << " edge " << middle.r << "," << middle.g << "," << middle.b;
    }
    EXPECT_LE(worst, 16);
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

// A mesh with a stand-in is drawn as the stand-in while it is small on
// screen, and as itself near the camera: the same mesh at two distances.
TEST_F(SceneRenderTest, AMeshSmallOnScreenIsDrawnAsItsStandIn) {
    auto coloured = [](engine::Color c) {
        engine::Mesh m = engine::Mesh::Box(glm::vec3(3.f)).Faceted();
        m.colors.assign(m.positions.size(), c);
        return m;
    };
    engine::Mesh mesh = coloured({0.9f, 0.1f, 0.1f, 1.f});
    mesh.lowDetail = std::make_shared<const engine::Mesh>(coloured({0.1f, 0.1f, 0.9f, 1.f}));
    // About 130 pixels across at the origin, 45 at 30 units beyond it.
    mesh.lowDetailPixels = 80.f;
    const auto shared = std::make_shared<const engine::Mesh>(std::move(mesh));
    for (const glm::vec3 at : {glm::vec3(0.f), glm::vec3(0.f, 0.f, 30.f)}) {
        engine::GameObject* o = engine::GameObject::Create("Box");
        o->transform().SetPosition(at);
        o->AddComponent<engine::MeshRenderer>()->mesh = shared;
    }
    Step(1);
    const Picture p = Shoot();
    const Picture::Rgb nearTop = PixelOf(p, {0.f, 1.5f, 0.f});
    const Picture::Rgb farTop = PixelOf(p, {0.f, 1.5f, 30.f});
    EXPECT_TRUE(Reddish(nearTop)) << nearTop.r << "," << nearTop.g << "," << nearTop.b;
    EXPECT_GT(farTop.b, farTop.r + 60) << farTop.r << "," << farTop.g << "," << farTop.b;
}

// A stand-in whose thin parts lie in a plane is not drawn while the eye
// looks along that plane: the mesh itself is.
TEST_F(SceneRenderTest, AStandInIsNotDrawnSeenAlongThePlaneOfItsThinParts) {
    struct Case {
        const char* what;
        glm::vec3 side;
        bool standIn;
    };
    // The camera looks from (0, 6, -12): along the plane x = 0, 27 degrees
    // off the plane y = 0.
    const Case cases[] = {{"along it", {1.f, 0.f, 0.f}, false},
                          {"off it", {0.f, 1.f, 0.f}, true},
                          {"no plane", {0.f, 0.f, 0.f}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Mesh mesh = engine::Mesh::Box(glm::vec3(3.f)).Faceted();
        mesh.colors.assign(mesh.positions.size(), {0.9f, 0.1f, 0.1f, 1.f});
        engine::Mesh far = mesh;
        far.colors.assign(far.positions.size(), {0.1f, 0.1f, 0.9f, 1.f});
        mesh.lowDetail = std::make_shared<const engine::Mesh>(std::move(far));
        mesh.lowDetailPixels = 1e6f;
        mesh.lowDetailSide = c.side;
        engine::GameObject* o = engine::GameObject::Create("Box");
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = std::make_shared<const engine::Mesh>(std::move(mesh));
        Step(1);
        const Picture::Rgb top = PixelOf(Shoot(), {0.f, 1.5f, 0.f});
        EXPECT_EQ(top.b > top.r + 60, c.standIn) << top.r << "," << top.g << "," << top.b;
        o->SetActive(false);
    }
}

}  // namespace
