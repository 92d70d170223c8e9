/*
 * Checks how canvases are sized and placed, how screen points convert to canvas points and back,
 * and which graphics reach the draw list in what order. A test builds a small hierarchy with the
 * Make helpers, triggers layout by setting the screen size, calling RefreshCanvases or stepping
 * frames, and then reads transforms or the result of BuildDrawList. Much of it turns on which
 * canvas is a root: a root is fitted to the screen or its camera, while a nested canvas keeps the
 * place its parent gives it. Transform::GlobalChangeStamp serves as the probe for layouts that
 * should not have happened.
 */
#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using ui_test::kCentre;
using ui_test::TestCamera;
using ui_test::UiTest;

// One row of the scaler table: a screen and the scaler's settings, with the canvas scale factor
// they should lead to.
struct ScalerCase {
    const char* name;
    glm::ivec2 screen;
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    float matchWidthOrHeight;
    float expected;
};

class ScalerTest : public UiTest, public ::testing::WithParamInterface<ScalerCase> {};

// The scale factor of 1.5 is set in every case, but only ConstantPixelSize may use it; the
// screen-size modes have to ignore it. The screen size comes last, so the factor must follow a
// change made after the scaler was set up.
TEST_P(ScalerTest, ScaleFactorFollowsTheScreen) {
    const ScalerCase& c = GetParam();
    Canvas* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(c.mode);
    scaler->SetScreenMatchMode(c.match);
    scaler->SetMatchWidthOrHeight(c.matchWidthOrHeight);
    scaler->SetScaleFactor(1.5f);
    Driver().SetScreenSize(c.screen.x, c.screen.y);
    EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-4f);
    // The canvas covers the screen whatever the factor.
    const Rect r = canvas->rectTransform()->GetRect();
    // Canvas units times the factor give pixels: a 1080 wide screen at 1.44 makes a canvas of 750
    // units.
    EXPECT_NEAR(r.width * c.expected, c.screen.x, 1e-2f);
    EXPECT_NEAR(r.height * c.expected, c.screen.y, 1e-2f);
}

using SM = CanvasScaler::ScaleMode;
using MM = CanvasScaler::ScreenMatchMode;
// The expected factors count on a reference of 750 by 1334, which no case sets. For a 1500 by 1334
// screen the two ratios are 2 and 1: Expand takes the smaller, Shrink the larger, and a match of
// 0.5 gives sqrt(2 * 1). The lambda turns each name into part of the test's name, so names must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScalerTest,
    ::testing::Values(
        ScalerCase{
            "Reference", {750, 1334}, SM::ScaleWithScreenSize, MM::MatchWidthOrHeight, 0, 1.f},
        ScalerCase{"ByWidth",
                   {1080, 1920},
                   SM::ScaleWithScreenSize,
                   MM::MatchWidthOrHeight,
                   0,
                   1080.f / 750.f},
        ScalerCase{"ByHeight",
                   {1536, 2048},
                   SM::ScaleWithScreenSize,
                   MM::MatchWidthOrHeight,
                   1,
                   2048.f / 1334.f},
        // Halfway in log space: the geometric mean of the two ratios.
        ScalerCase{"Halfway",
                   {1500, 1334},
                   SM::ScaleWithScreenSize,
                   MM::MatchWidthOrHeight,
                   0.5f,
                   std::sqrt(2.f)},
        ScalerCase{"Expand", {1500, 1334}, SM::ScaleWithScreenSize, MM::Expand, 0, 1.f},
        ScalerCase{"Shrink", {1500, 1334}, SM::ScaleWithScreenSize, MM::Shrink, 0, 2.f},
        ScalerCase{"ConstantPixelSize",
                   {1080, 1920},
                   SM::ConstantPixelSize,
                   MM::MatchWidthOrHeight,
                   0,
                   1.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, RootOverlayCanvasCoversTheScreenInPixels) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
    (void)scaler;
    Driver().SetScreenSize(1500, 2668);  // twice the reference
    // At factor 2 the rect is still 750 by 1334 units, while position and scale are in pixels: the
    // centre of a 1500 by 2668 screen is (750, 1334).
    RectTransform* rt = canvas->rectTransform();
    EXPECT_EQ(rt->GetRect().Size(), glm::vec2(750, 1334));
    EXPECT_EQ(rt->Position(), glm::vec3(750, 1334, 0));
    EXPECT_EQ(rt->LossyScale(), glm::vec3(2, 2, 2));

    // A corner badge (20 units, 10 in from the corner to its centre) lands
    // at the screen's corner in pixels.
    RectTransform* badge = MakeRect("Badge", *rt, {-10, -10}, {20, 20}, {1, 1});
    // World corners start at the bottom left and go clockwise, so 0 is bottom left and 2 is top
    // right. The badge reaches 20 units in from the corner, which is 40 pixels at factor 2.
    glm::vec3 corners[4];
    badge->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 1500 - 40, 1e-3f);
    EXPECT_NEAR(corners[0].y, 2668 - 40, 1e-3f);
    EXPECT_NEAR(corners[2].x, 1500, 1e-3f);

    // A smaller screen moves it with the corner.
    Driver().SetScreenSize(750, 1334);
    // At factor 1 the same 20 units are 20 pixels. The corners are read without a frame in
    // between, so SetScreenSize alone must bring the layout up to date.
    badge->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 750 - 20, 1e-3f);
    EXPECT_NEAR(corners[0].y, 1334 - 20, 1e-3f);
}

// An overlay canvas has no camera, hence the null, and its world space is screen pixels. At factor
// 2 an offset of (100, -50) pixels becomes (50, -25) units and has to come back unchanged. The
// marker is 10 units wide, so it reaches 10 pixels from its centre: 9 is inside, 11 is outside.
TEST_F(UiTest, OverlayConversionsUndoTheScaleFactor) {
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->gameObject().AddComponent<CanvasScaler>();
    Driver().SetScreenSize(1500, 2668);  // scale factor 2
    const glm::vec2 centre{750, 1334};
    glm::vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *canvas->rectTransform(), centre + glm::vec2(100, -50), nullptr, local));
    EXPECT_NEAR(local.x, 50, 1e-3f);
    EXPECT_NEAR(local.y, -25, 1e-3f);
    RectTransform* marker = MakeRect("Marker", canvas->transform(), local, {10, 10});
    const glm::vec2 back = RectTransformUtility::WorldToScreenPoint(nullptr, marker->Position());
    EXPECT_NEAR(back.x, centre.x + 100, 1e-3f);
    EXPECT_NEAR(back.y, centre.y - 50, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*marker, back + glm::vec2(9, 9),
                                                                   nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(
        *marker, back + glm::vec2(11, 0), nullptr));
}

TEST_F(UiTest, CameraCanvasFillsTheCameraViewAtItsPlaneDistance) {
    auto* camObject = GameObject::Create("UICamera");
    auto* cam = camObject->AddComponent<TestCamera>();
    cam->SetOrthographic({0, 0, -10}, 5.f, {750, 1334});
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas->SetPlaneDistance(20);
    canvas->SetWorldCamera(cam);
    Ui().RefreshCanvases();

    RectTransform* rt = canvas->rectTransform();
    // The camera stands at z -10, so a plane distance of 20 puts the canvas at z 10. The view is 5
    // high to each side of its centre, which gives the corner heights below.
    EXPECT_NEAR(rt->Position().z, 10.f, 1e-3f) << "20 in front of the camera";
    glm::vec3 corners[4];
    rt->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].y, -5.f, 1e-3f) << "bottom of the view";
    EXPECT_NEAR(corners[1].y, 5.f, 1e-3f) << "top of the view";

    // Screen points map onto the canvas through the camera.
    RectTransform* button = MakeRect("Button", *rt, {100, 200}, {50, 50});
    const glm::vec2 screen =
        RectTransformUtility::WorldToScreenPoint(canvas->EventCamera(), button->Position());
    EXPECT_NEAR(screen.x, kCentre.x + 100, 1e-2f);
    EXPECT_NEAR(screen.y, kCentre.y + 200, 1e-2f);
    glm::vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *rt, kCentre + glm::vec2(-30, 40), canvas->EventCamera(), local));
    EXPECT_NEAR(local.x, -30, 1e-2f);
    EXPECT_NEAR(local.y, 40, 1e-2f);
    // The button's half size is 25 around (100, 200): the point (110, 190) is 10 off on both axes
    // and hits, (130, 190) is 30 off in x and misses.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(
        *button, kCentre + glm::vec2(110, 190), canvas->EventCamera()));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(
        *button, kCentre + glm::vec2(130, 190), canvas->EventCamera()));
}

// The UI root's arrangement: an orthographic camera at z -100, half the
// reference screen high, and a camera canvas 100 in front of it.
std::pair<Canvas*, Camera*> MakeCameraCanvas() {
    auto* cam = GameObject::Create("UICamera")->AddComponent<Camera>();
    cam->transform().SetPosition({0, 0, -100});
    cam->orthographic = true;
    cam->orthographicSize = 667.f;
    Canvas* canvas = CreateUiObject("Normal")->gameObject().AddComponent<Canvas>();
    canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    // From z -100 this puts the canvas at z 0. With 667 as half the view height, one canvas unit
    // is one world unit on a 1334 high screen.
    canvas->SetPlaneDistance(100);
    canvas->SetWorldCamera(cam);
    return {canvas, cam};
}

// Laying out touches transforms, and a touched transform is a moved one for
// every cache of world poses: a steady UI must not touch anything.
TEST_F(UiTest, ASteadyUiLaysOutNothingAndAnyChangeLaysOutAgain) {
    auto [camCanvas, cam] = MakeCameraCanvas();
    GameObject* camObject = &cam->gameObject();
    Canvas* overlay = MakeCanvas("Top");
    // Lets the first layouts happen, so that the stamp taken next belongs to a UI at rest. Any
    // transform touched in the five frames after it would change the stamp.
    Step(2);
    const std::uint64_t steady = Transform::GlobalChangeStamp();
    Step(5);
    EXPECT_EQ(Transform::GlobalChangeStamp(), steady) << "no layout in a steady frame";

    // Someone moves the overlay: the next frame puts it back.
    overlay->transform().SetPosition({1, 2, 3});
    Step();
    EXPECT_EQ(overlay->transform().Position(), glm::vec3(kCentre, 0.f));
    // The same when it stands under a root that moves, however long after.
    Transform& holder = GameObject::Create("Holder")->transform();
    // Keeps the world position, so the overlay itself doesn't move here. When the holder moves
    // later, only the overlay's world pose changes, and the layout has to notice that as well.
    overlay->transform().SetParent(&holder, true);
    Step(3);
    holder.SetPosition({7, 8, 9});
    Step();
    EXPECT_EQ(overlay->transform().Position(), glm::vec3(kCentre, 0.f));
    holder.SetLocalScale({2, 2, 2});
    Step();
    EXPECT_EQ(overlay->transform().LossyScale(), glm::vec3(1.f));

    // The camera moves or changes its lens: its canvas follows.
    camObject->transform().SetPosition({10, 0, -100});
    Step();
    EXPECT_NEAR(camCanvas->rectTransform()->Position().x, 10.f, 1e-3f);
    // Doubling the half height doubles the view, so the canvas has to span 2 * 1334 = 2668 world
    // units.
    cam->orthographicSize = 1334.f;
    Step();
    glm::vec3 corners[4];
    camCanvas->rectTransform()->GetWorldCorners(corners);
    EXPECT_NEAR(corners[1].y - corners[0].y, 2668.f, 0.1f);

    // A new plane distance is a new layout, too.
    camCanvas->SetPlaneDistance(50);
    Step();
    EXPECT_NEAR(camCanvas->rectTransform()->Position().z, -50.f, 1e-3f);
}

// Which canvas is a root, and its mode, change without any transform moving.
TEST_F(UiTest, ACanvasThatBecomesARootOrLosesItsCameraIsLaidOutAtTheNextFrame) {
    Canvas* outer = MakeCanvas("Outer");
    // The offset from the centre makes the nested position differ from the one the inner canvas
    // gets as a root, so the two states can be told apart.
    RectTransform* holder = MakeRect("Holder", outer->transform(), {30, 40}, {100, 100});
    auto* inner = holder->gameObject().AddComponent<Canvas>();
    Step(2);
    ASSERT_FALSE(inner->IsRootCanvas());
    const glm::vec3 nested = inner->transform().Position();
    // With the outer canvas disabled, no enabled canvas is left above the inner one. It becomes a
    // root and has to be laid out, although nobody moved a transform.
    outer->SetEnabled(false);
    Step();
    ASSERT_TRUE(inner->IsRootCanvas());
    EXPECT_NE(inner->transform().Position(), nested);
    EXPECT_EQ(inner->transform().Position(), glm::vec3(kCentre, 0.f)) << "it covers the screen";
    // Back under an enabled canvas, then out from under it again by a move
    // of the hierarchy alone.
    outer->SetEnabled(true);
    Step();
    ASSERT_FALSE(inner->IsRootCanvas());
    inner->transform().SetLocalPosition({5, 6, 0});
    Step();
    EXPECT_EQ(inner->transform().LocalPosition(), glm::vec3(5, 6, 0)) << "nested: left alone";
    // Now the hierarchy alone changes: the outer canvas stays enabled, but the inner one no longer
    // stands under it.
    inner->transform().SetParent(nullptr, false);
    Step();
    ASSERT_TRUE(inner->IsRootCanvas());
    EXPECT_EQ(inner->transform().Position(), glm::vec3(kCentre, 0.f));

    auto [camCanvas, cam] = MakeCameraCanvas();
    GameObject* camObject = &cam->gameObject();
    Step(2);
    ASSERT_NEAR(camCanvas->transform().Position().z, 0.f, 1e-3f);
    // The camera is freed at the end of the first frame, so the second Step gives the canvas a
    // frame without it. The mode that was set is still ScreenSpaceCamera; only the effective mode
    // falls back to overlay, and the canvas moves to the screen centre.
    GetScene().Destroy(camObject);
    Step(2);
    EXPECT_EQ(camCanvas->EffectiveRenderMode(), Canvas::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(camCanvas->transform().Position(), glm::vec3(kCentre, 0.f))
        << "without its camera it is laid out as an overlay";
}

// A canvas switched on or off changes only the canvases below it: the other
// trees keep their layouts (a window opening leaves the rest of the UI be).
TEST_F(UiTest, ACanvasSwitchedOnOrOffLaysOutOnlyItsOwnTree) {
    Canvas* top = MakeCanvas("Top");
    // A second tree that has nothing to do with the switch; laying it out again would change the
    // stamp as well.
    MakeCanvas("Other");
    RectTransform* holder = MakeRect("Holder", top->transform(), {30, 40}, {100, 100});
    auto* inner = holder->gameObject().AddComponent<Canvas>();
    RectTransform* deeper = MakeRect("Deeper", holder->transform(), {0, 0}, {10, 10});
    auto* innermost = deeper->gameObject().AddComponent<Canvas>();
    Step(2);
    const std::uint64_t steady = Transform::GlobalChangeStamp();
    inner->SetEnabled(false);
    Step();
    // The innermost canvas still has the enabled top canvas above it, so disabling the one in
    // between doesn't make it a root.
    ASSERT_FALSE(innermost->IsRootCanvas());
    inner->SetEnabled(true);
    Step();
    EXPECT_EQ(Transform::GlobalChangeStamp(), steady) << "the roots were not laid out again";

    // The tree below a switched canvas is still looked at.
    top->SetEnabled(false);
    Step();
    // With the top canvas off, the enabled canvas nearest to the root takes over: the inner one
    // becomes the root and the innermost stays nested below it.
    EXPECT_FALSE(innermost->IsRootCanvas());
    ASSERT_TRUE(inner->IsRootCanvas());
    EXPECT_EQ(inner->transform().Position(), glm::vec3(kCentre, 0.f)) << "it covers the screen";
}

// The UI root's own camera: the scene's orthographic Camera, half a screen
// high, so a camera canvas in front of it maps canvas units to pixels.
TEST_F(UiTest, TheSceneCameraServesACameraCanvas) {
    auto* camObject = GameObject::Create("UICamera");
    camObject->transform().SetPosition({0, 0, -100});
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 667.f;
    Canvas* canvas = MakeCanvas("Normal");
    canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas->SetPlaneDistance(100);
    canvas->SetWorldCamera(cam);
    ASSERT_EQ(canvas->EventCamera(), static_cast<const ICanvasCamera*>(cam));
    Ui().RefreshCanvases();

    RectTransform* rt = canvas->rectTransform();
    glm::vec3 corners[4];
    rt->GetWorldCorners(corners);
    // Half the view is 667 high, and with the screen's shape 667 * 750 / 1334 = 375 wide.
    EXPECT_NEAR(corners[0].x, -375.f, 0.05f);
    EXPECT_NEAR(corners[0].y, -667.f, 0.05f);
    EXPECT_NEAR(corners[2].x, 375.f, 0.05f);
    EXPECT_NEAR(corners[2].y, 667.f, 0.05f);
    RectTransform* button = MakeRect("Button", *rt, {100, -200}, {50, 50});
    const glm::vec2 screen =
        RectTransformUtility::WorldToScreenPoint(canvas->EventCamera(), button->Position());
    EXPECT_NEAR(screen.x, kCentre.x + 100, 0.05f);
    EXPECT_NEAR(screen.y, kCentre.y - 200, 0.05f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(
        *button, kCentre + glm::vec2(120, -180), canvas->EventCamera()));
}

// Sends the rect's position to the screen and back. A screen point alone has no depth, so the way
// back has to meet the rect's plane to recover z 5.
TEST_F(UiTest, WorldSpaceCanvasConvertsThroughAPerspectiveCamera) {
    auto* cam = GameObject::Create("Main Camera")->AddComponent<TestCamera>();
    cam->SetPerspective({0, 0, -10}, 60.f, {750, 1334});
    Canvas* canvas = MakeCanvas("Popup");
    canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
    canvas->SetWorldCamera(cam);
    RectTransform* rt = canvas->rectTransform();
    rt->SetSizeDelta({4, 2});
    rt->SetPosition({1, 2, 5});

    const glm::vec2 screen = RectTransformUtility::WorldToScreenPoint(cam, rt->Position());
    glm::vec3 world;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, screen, cam, world));
    EXPECT_NEAR(world.x, 1, 1e-3f);
    EXPECT_NEAR(world.y, 2, 1e-3f);
    EXPECT_NEAR(world.z, 5, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, screen, cam));
    // The rect is 4 wide around x 1 and so ends at x 3, which leaves 3.5 outside.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(
        *rt, RectTransformUtility::WorldToScreenPoint(cam, {3.5f, 2, 5}), cam));
    EXPECT_EQ(rt->GetRect().Size(), glm::vec2(4, 2)) << "a world canvas keeps its own size";
}

// The top canvas is made before the bottom one, so creation order can't pass for sorting order.
// Within a canvas a parent comes before its children and a child before the next sibling: A, A1,
// B.
TEST_F(UiTest, DrawOrderIsLayersThenHierarchy) {
    Canvas* top = MakeCanvas("Top", 5);
    Canvas* bottom = MakeCanvas("Bottom", 1);
    Image* a = MakeImage("A", bottom->transform(), {0, 0}, {10, 10});
    MakeImage("A1", a->transform(), {0, 0}, {10, 10});
    MakeImage("B", bottom->transform(), {0, 0}, {10, 10});
    MakeImage("T", top->transform(), {0, 0}, {10, 10});
    // A nested canvas that sorts on its own goes to its own layer.
    Canvas* nested = MakeRect("Nested", bottom->transform(), {0, 0}, {10, 10})
                         ->gameObject()
                         .AddComponent<Canvas>();
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(9);
    MakeImage("N", nested->transform(), {0, 0}, {10, 10});
    // A camera canvas draws below every overlay canvas whatever its order.
    auto* cam = GameObject::Create("Cam")->AddComponent<TestCamera>();
    cam->SetOrthographic({0, 0, -10}, 5.f, {750, 1334});
    Canvas* world = MakeCanvas("CameraCanvas", 100);
    world->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    world->SetWorldCamera(cam);
    MakeImage("C", world->transform(), {0, 0}, {10, 10});

    const UiDrawList& list = Ui().BuildDrawList();
    std::vector<std::string> order;
    for (const UiDrawItem& item : list.items)
        order.push_back(item.graphic->gameObject().Name());
    EXPECT_EQ(order, (std::vector<std::string>{"C", "A", "A1", "B", "T", "N"}));
    // Four layers in drawing order: the camera canvas, Bottom with 1, Top with 5 and the nested
    // canvas with 9. Without its own sorting the nested one would be drawn as part of Bottom.
    ASSERT_EQ(list.layers.size(), 4u);
    EXPECT_EQ(list.layers[3], nested);
}

TEST_F(UiTest, DrawListCarriesGroupAlphaAndMaskClip) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* window = MakeRect("Window", canvas->transform(), {0, 0}, {300, 300});
    window->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    RectTransform* view = MakeRect("View", *window, {0, 0}, {100, 100});
    view->gameObject().AddComponent<RectMask2D>();
    auto* inner =
        MakeRect("Inner", *view, {0, 0}, {50, 50})->gameObject().AddComponent<CanvasGroup>();
    inner->SetAlpha(0.5f);
    MakeImage("Item", inner->transform(), {0, 0}, {500, 20});
    auto* lone = MakeRect("Lone", inner->transform(), {0, 0}, {5, 5})
                     ->gameObject()
                     .AddComponent<CanvasGroup>();
    lone->SetAlpha(0.8f);
    lone->SetIgnoreParentGroups(true);
    MakeImage("Free", lone->transform(), {0, 0}, {5, 5});

    const UiDrawList& list = Ui().BuildDrawList();
    // Only the two images make items; the groups and the mask just change what lies below them.
    // Item gets 0.5 * 0.5 = 0.25 from the two groups above it. It is 500 wide, but the clip rect
    // is that of the 100 by 100 mask, in screen pixels. Free would get 0.2 if its own group didn't
    // cut off the ones above.
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_FLOAT_EQ(list.items[0].alpha, 0.25f);
    EXPECT_TRUE(list.items[0].clipped);
    EXPECT_EQ(list.items[0].clipRect, (Rect{kCentre.x - 50, kCentre.y - 50, 100, 100}));
    EXPECT_FLOAT_EQ(list.items[1].alpha, 0.8f) << "ignores the groups above it";
}

// Three ways to be left out: an inactive object takes its children with it, a disabled image hides
// itself, and a disabled canvas hides what is below it. One shown image proves that the list isn't
// simply empty.
TEST_F(UiTest, InactiveObjectsAndDisabledGraphicsAreNotDrawn) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* hidden = MakeImage("Hidden", canvas->transform(), {0, 0}, {10, 10});
    MakeImage("Child", hidden->transform(), {0, 0}, {10, 10});
    hidden->gameObject().SetActive(false);
    Image* off = MakeImage("Off", canvas->transform(), {0, 0}, {10, 10});
    off->SetEnabled(false);
    MakeImage("Shown", canvas->transform(), {0, 0}, {10, 10});
    Canvas* disabled = MakeCanvas("Disabled");
    MakeImage("UnderDisabled", disabled->transform(), {0, 0}, {10, 10});
    disabled->SetEnabled(false);

    const UiDrawList& list = Ui().BuildDrawList();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].graphic->gameObject().Name(), "Shown");
}

TEST_F(UiTest, SwappingAComponentIsSeenEvenWhenTheCountStaysTheSame) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* img = MakeImage("Swap", canvas->transform(), {0, 0}, {10, 10});
    // Building once before the swap matters: whatever is kept from this build still refers to the
    // image, which is about to be freed.
    ASSERT_EQ(Ui().BuildDrawList().items.size(), 1u);
    GameObject& o = img->gameObject();
    GetScene().Destroy(img);
    Step();  // the image is freed at the end of the frame
    auto* text = o.AddComponent<Text>();
    // One image went and one text came, so a check of the component count sees no change. The item
    // has to point to the new text and not to the freed image.
    const UiDrawList& list = Ui().BuildDrawList();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].graphic, text);
}

}  // namespace
}  // namespace engine
