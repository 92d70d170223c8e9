/*
 * Checks the ToolMgr helpers that act on live UI objects: placing world points on a canvas,
 * finding a widget's centre, scrolling an item to the middle, setting sprites and blinking a
 * label. Each test builds its objects under the fixture's canvas, calls the helper and reads the
 * objects back. Scrolling and blinking are spread over time, so those tests advance the game with
 * Seconds and check states along the way as well as the end. The expected numbers rest on the
 * fixture's 750 x 1334 screen with canvases at scale 1.
 */
#include <gtest/gtest.h>

#include "UiWidgetFixture.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/util/ToolMgr.h"

namespace island::widget_test {
namespace {

class ToolMgrUiTest : public WidgetTest {};

TEST_F(ToolMgrUiTest, AWorldPointSeenByACameraLandsRelativeToTheCanvasCentre) {
    auto* go = engine::GameObject::Create("Main Camera");
    auto* cam = go->AddComponent<engine::Camera>();
    go->transform().SetPosition({0, 0, -10});  // looking along +z at the origin
    // Passing the canvas rectangle and a camera selects the overload that projects the world point
    // itself.
    auto& canvas = *UIRootTwoD::Instance()->normalCanvas->rectTransform();
    EXPECT_NEAR(glm::length(ToolMgr::WorldPositionToUiPosition(canvas, *cam, {0, 0, 0})), 0.f,
                1e-3f)
        << "straight ahead is the centre";
    const glm::vec3 world{2, 1, 0};
    // The conversion to two components drops the depth.
    const glm::vec2 screen(cam->WorldToScreenPoint(world));
    const glm::vec2 ui = ToolMgr::WorldPositionToUiPosition(canvas, *cam, world);
    // Canvas and screen have the same size, so only the origin moves: half of 750 and half of 1334
    // are taken off.
    EXPECT_NEAR(ui.x, screen.x - 375.f, 1e-2f);  // canvas of the screen's size
    EXPECT_NEAR(ui.y, screen.y - 667.f, 1e-2f);
    // The point lies right of and above the camera's axis, so both signs must be positive.
    EXPECT_GT(ui.x, 0.f);
    EXPECT_GT(ui.y, 0.f);
}

TEST_F(ToolMgrUiTest, WidgetPointsAreTheRectangleCentreWhateverThePivot) {
    engine::RectTransform* box = MakeUi("box", Canvas(), {0, 0}, {200, 100});
    // With size 200 x 100 this puts the box's centre 100 right of and 50 above the canvas centre,
    // away from its pivot. A helper that returned the pivot would give 375, 667.
    box->SetPivot({0, 0});  // its lower-left corner at the canvas centre
    const glm::vec3 centre = ToolMgr::Instance().GetWidgetWorldPoint(*box);
    EXPECT_NEAR(centre.x, 375.f + 100.f, 1e-3f);
    EXPECT_NEAR(centre.y, 667.f + 50.f, 1e-3f);
    // The way back is measured from the pivot, so the centre comes out as half the size and not as
    // zero.
    const glm::vec3 local = ToolMgr::Instance().GetWorldPointInWidget(*box, centre);
    EXPECT_NEAR(local.x, 100.f, 1e-3f);
    EXPECT_NEAR(local.y, 50.f, 1e-3f);
}

TEST_F(ToolMgrUiTest, CenteringScrollsTheItemToTheMiddleAsFarAsTheContentAllows) {
    // A vertical list 300 high in a 100-high viewport, ten items of 30.
    engine::RectTransform* view = MakeUi("list", Canvas(), {0, 0}, {200, 100});
    auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
    engine::RectTransform* content = MakeUi("Items", *view, {0, 0}, {200, 300});
    // Anchors and pivot at the top edge make an anchored y of 0 mean that the list is scrolled to
    // its start.
    content->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    content->SetPivot({0.5f, 1.f});
    content->SetAnchoredPosition({0, 0});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    std::vector<engine::RectTransform*> items;
    for (int i = 0; i < 10; ++i) {
        engine::RectTransform* item =
            MakeUi("item" + std::to_string(i), *content, {0, 0}, {200, 30});
        item->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
        // Item i has its centre 15 + 30 x i below the top of the content, 165 for item 5.
        item->SetAnchoredPosition({0, -15.f - 30.f * static_cast<float>(i)});
        items.push_back(item);
    }
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.f, 1e-4f) << "at the top";

    ToolMgr::Instance().CenterOnItem(*items[5], *scroll, *view, *content);
    Seconds(0.2);
    // Read midway to show that the scroll is animated: the value must lie strictly between the
    // start and the end.
    const float halfWay = scroll->VerticalNormalizedPosition();
    Seconds(0.2);
    // Item 5's centre is 165 below the top: 115 below the view's centre, of 200 to scroll.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.f - 115.f / 200.f, 1e-3f);
    EXPECT_GT(halfWay, scroll->VerticalNormalizedPosition());
    EXPECT_LT(halfWay, 1.f);
    // The same result checked in world space: item and view share a centre height.
    const glm::vec3 itemCentre = ToolMgr::Instance().GetWidgetWorldPoint(*items[5]);
    const glm::vec3 viewCentre = ToolMgr::Instance().GetWidgetWorldPoint(*view);
    EXPECT_NEAR(itemCentre.y, viewCentre.y, 0.5f);

    // The content is as wide as the view, which leaves a scroll range of zero across. Dividing by
    // it would give a value that is not finite, hence the check below.
    const float across = scroll->HorizontalNormalizedPosition();
    // Item 9's centre is 285 below the top, so centring it would take a scroll of 235, while only
    // 200 are available.
    ToolMgr::Instance().CenterOnItem(*items[9], *scroll, *view, *content);
    Seconds(0.4);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.f, 1e-4f) << "clamped at the bottom";
    EXPECT_TRUE(std::isfinite(scroll->HorizontalNormalizedPosition()));
    EXPECT_EQ(scroll->HorizontalNormalizedPosition(), across) << "no room across: that axis stays";
}

TEST_F(ToolMgrUiTest, SpritesComeFromTheirAtlasAndAMissingOneClearsTheImage) {
    auto* img =
        MakeUi("icon", Canvas(), {0, 0}, {10, 10})->gameObject().AddComponent<engine::Image>();
    // The last argument asks for the image to take the sprite's own size in place of its 10 x 10.
    ToolMgr::SetSprite(img, "Diamond", "UI", true);
    ASSERT_NE(img->GetSprite(), nullptr);
    EXPECT_EQ(img->rectTransform()->SizeDelta(),
              glm::vec2(img->GetSprite()->width, img->GetSprite()->height));
    // A missing sprite does not keep the old picture. The error names the atlas and the sprite.
    ToolMgr::SetSprite(img, "NoSuchSprite", "UI", false);
    EXPECT_EQ(img->GetSprite(), nullptr);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "setsprite is nullUI/NoSuchSprite"));
    // A null image must be tolerated; returning at all is what is checked.
    ToolMgr::SetSprite(nullptr, "Diamond", "UI", true);
}

TEST_F(ToolMgrUiTest, AFlashingLabelBlinksFiveTimesAndEndsInItsColour) {
    auto* label =
        MakeUi("txt", Canvas(), {0, 0}, {10, 10})->gameObject().AddComponent<engine::Text>();
    const engine::Color white{1, 1, 1, 1}, red{1, 0, 0, 1};
    label->SetColor(white);
    engine::Sequence flash = ToolMgr::TextColorFade(label, white, red);
    // The duration is that of one blink, not of all five.
    EXPECT_FLOAT_EQ(flash.Duration(), 0.3f);
    // Half of a 0.3 s blink. Green is 1 in white and 0 in red, so it shows how far the fade has
    // come.
    Seconds(0.15);
    EXPECT_NEAR(label->GetColor().g, 0.f, 0.05f) << "red at the top of a blink";
    // 1.35 s have now passed, inside the fifth blink; the next step brings it to 1.55 s, just past
    // the end.
    Seconds(1.2);
    EXPECT_TRUE(flash.IsActive()) << "five blinks take 1.5 s";
    Seconds(0.2);
    EXPECT_FALSE(flash.IsActive());
    EXPECT_EQ(label->GetColor(), white);
    // A null label gives a sequence that is not running, so a caller can still query the result.
    EXPECT_FALSE(
        ToolMgr::TextColorFade(static_cast<engine::Text*>(nullptr), white, red).IsActive());
}

}  // namespace
}  // namespace island::widget_test
