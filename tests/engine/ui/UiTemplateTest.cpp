/*
 * Loads window templates from the test data and checks what comes out: layout, widgets and their
 * settings, references between objects, and the warnings for fields that cannot be read. Open()
 * loads a template and instantiates it under a screen-filling canvas, and At() then fetches
 * components by path for inspection. One test drives a loaded window by touch to show that the
 * copied controls are wired up; another reads a template directly, without making a copy.
 */
#include <memory>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PolygonCollider2D.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using ui_test::kCentre;

class UiTemplateTest : public ui_test::UiTest {
  protected:
    // Points the engine's resources at the test data; the macro has to be defined by the build.
    std::filesystem::path ResourceRoot() const override {
        return std::filesystem::path(ISLAND_TEST_DATA_DIR) / "resources";
    }
    void SetUp() override {
        // The canvas needs the running engine, so the base set-up goes first.
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas");
    }
    // Instantiated under the canvas, as the window manager places windows.
    GameObject* Open(std::string_view path) {
        // Null when the template cannot be loaded, which the tests check before going on. Each
        // call makes a new copy, so changes to a window leave the template as it was.
        GameObject* t = Eng().GetResources().LoadTemplate(path);
        return t ? Instantiate(*t, &canvas->transform()) : nullptr;
    }
    template <class T>
    T* At(GameObject& root, std::string_view path) {
        // The path is relative to the root, with slashes between the levels. A missing object and
        // a missing component both give null.
        Transform* t = root.transform().Find(path);
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }
    Canvas* canvas = nullptr;
};

TEST_F(UiTemplateTest, WindowTemplateLoadsItsLayoutAndWidgets) {
    GameObject* win = Open("ui/Win_TestWindow");
    ASSERT_NE(win, nullptr);
    // Checked straight after loading: the odd fields in this template may cause warnings, as
    // tested at the end, but no errors.
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);

    // The window stretches over the canvas; the box sits 50 above the centre.
    auto* rt = win->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->GetRect().Size(), glm::vec2(750, 1334));
    auto* box = At<RectTransform>(*win, "box");
    // (375, 667 + 50), so (375, 717) on the screen.
    EXPECT_EQ(box->Position(), glm::vec3(kCentre + glm::vec2(0, 50), 0));

    auto* title = At<Text>(*win, "box/txtTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "升级");
    EXPECT_EQ(title->FontSize(), 40);
    EXPECT_EQ(title->Alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(title->HorizontalOverflow(), HorizontalWrapMode::Overflow);
    EXPECT_FLOAT_EQ(title->LineSpacing(), 1.2f);
    EXPECT_FALSE(title->RaycastTarget());
    EXPECT_EQ(title->rectTransform()->GetRect().Size(), glm::vec2(460, 80));
    EXPECT_EQ(At<Outline>(*win, "box/txtTitle")->EffectDistance(), glm::vec2(2, -2));

    auto* bg = At<Image>(*win, "bg");
    EXPECT_FLOAT_EQ(bg->GetColor().a, 128.f / 255.f);
    auto* panel = At<Image>(*win, "box");
    ASSERT_NE(panel->GetSprite(), nullptr);
    EXPECT_EQ(panel->GetSprite()->name, "Coin");
    EXPECT_TRUE(panel->PreserveAspect());

    auto* fill = At<Image>(*win, "box/progress/fill");
    EXPECT_EQ(fill->GetType(), Image::Type::Filled);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.25f);
    // The bar is 460 x 30 and a quarter of it is filled: 3450.
    EXPECT_NEAR(fill->Mesh().Area(), 0.25f * 460 * 30, 1e-2f);

    auto* toggle = At<Toggle>(*win, "box/switch");
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->IsOn());
    // Compared as pointers: a reference still aimed at the template's own Finger would have the
    // right name but be another object.
    EXPECT_EQ(toggle->CheckGraphic(), At<Image>(*win, "box/switch/Finger"))
        << "references point into the copy";
    EXPECT_FLOAT_EQ(toggle->CheckGraphic()->Tint().a, 0.f) << "check mark hidden while off";

    auto* scroll = At<ScrollRect>(*win, "box/list");
    EXPECT_EQ(scroll->Content(), At<RectTransform>(*win, "box/list/Items"));
    EXPECT_FALSE(scroll->Horizontal());
    EXPECT_EQ(scroll->GetMovementType(), ScrollRect::MovementType::Clamped);
    EXPECT_NE(At<RectMask2D>(*win, "box/list"), nullptr);

    auto* trigger = At<EventTrigger>(*win, "box/hitArea");
    // This is an ASSERT because the next line reads the second entry. The unknown \"Wiggle\" is
    // only warned about.
    ASSERT_EQ(trigger->Triggers().size(), 2u);
    EXPECT_EQ(trigger->Triggers()[1].eventID, EventTriggerType::PointerClick);
    EXPECT_EQ(At<PolygonCollider2D>(*win, "box/hitArea")->Points().size(), 3u);
    // The field's value is unusable, as the warning below says, so the group ends up blocking
    // raycasts.
    EXPECT_TRUE(At<CanvasGroup>(*win, "box/hitArea")->BlocksRaycasts());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "\"Wiggle\" is not an event type"));
    EXPECT_TRUE(
        Log::Contains(LogLevel::Warning, "field \"blocksRaycasts\" should be true or false"));
}

TEST_F(UiTemplateTest, ControlsOfALoadedWindowWorkUnderThePointer) {
    GameObject* win = Open("ui/Win_TestWindow");
    ASSERT_NE(win, nullptr);
    auto* close = At<Button>(*win, "box/btnClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->TargetGraphic(), At<Image>(*win, "box/btnClose"));
    int closes = 0;
    close->onClick().AddListener([&] { ++closes; });
    // Upper-right corner of the 500 x 700 box, 40 in: (250 - 40, 350 - 40 + 50).
    const glm::vec2 onClose = kCentre + glm::vec2(210, 360);
    // Makes sure the point really hits the button, so that a failure further down is not just a
    // wrong coordinate.
    EXPECT_EQ(TopHit(onClose), "btnClose");
    // Press and release are stepped separately, because the pressed tint can only be seen between
    // them.
    Driver().TouchDown(0, onClose);
    Step();
    EXPECT_EQ(close->TargetGraphic()->Tint(), Color(0.5f, 0.5f, 0.5f, 1)) << "pressed tint";
    Driver().TouchUp(0, onClose);
    Step();
    EXPECT_EQ(closes, 1);

    auto* toggle = At<Toggle>(*win, "box/switch");
    std::vector<bool> changes;
    toggle->onValueChanged().AddListener([&](bool on) { changes.push_back(on); });
    Driver().Tap(kCentre + glm::vec2(30, 150));  // right half of the switch, over no finger
    // The whole list is compared, so the toggle must report exactly one change, from off to on.
    EXPECT_EQ(changes, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(toggle->CheckGraphic()->Tint().a, 1.f);

    // The window's group can shut every control off at once.
    win->GetComponent<CanvasGroup>()->SetInteractable(false);
    // The same point that closed the window before; the count staying at 1 shows the click no
    // longer arrives.
    Driver().Tap(onClose);
    EXPECT_EQ(closes, 1);
}

TEST_F(UiTemplateTest, SlicedImagesLoadWithTheirCentreSetting) {
    GameObject* win = Open("ui/Win_Sliced");
    ASSERT_NE(win, nullptr);
    auto* frame = At<Image>(*win, "frame");
    EXPECT_EQ(frame->GetType(), Image::Type::Sliced);
    EXPECT_FALSE(frame->FillCenter());
    // The sprite's 2, 1, 3, 2 pixel border at 200 pixels per unit: the
    // corners take 1 and 1.5 units of the 300 x 100 frame; no centre.
    EXPECT_NEAR(frame->Mesh().Area(), 300.f * 100.f - 297.5f * 98.5f, 1e-2f);
    auto* panel = At<Image>(*win, "panel");
    EXPECT_TRUE(panel->FillCenter()) << "the centre is drawn by default";
    EXPECT_NEAR(panel->Mesh().Area(), 300.f * 100.f, 1e-2f);
    // Nine cells of two triangles, six indices each.
    EXPECT_EQ(panel->Mesh().indices.size(), 9u * 6u);

    auto* tiled = At<Image>(*win, "tiled");
    // An unknown type falls back to Simple, and an unreadable centre setting to true; each leaves
    // its own warning.
    EXPECT_EQ(tiled->GetType(), Image::Type::Simple);
    EXPECT_TRUE(tiled->FillCenter());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "\"imageType\": unknown value \"Tiled\""));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "field \"fillCenter\" should be true or false"));
}

// A bad field must not cost the whole template: it still loads, and each such field keeps its
// default.
TEST_F(UiTemplateTest, BrokenFieldsAreReportedAndFallBackToDefaults) {
    GameObject* t = Eng().GetResources().LoadTemplate("ui/Win_BrokenFields");
    ASSERT_NE(t, nullptr);
    auto* rt = t->GetComponent<RectTransform>();
    EXPECT_EQ(rt->Pivot(), glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(t->GetComponent<Canvas>()->GetRenderMode(), Canvas::RenderMode::ScreenSpaceOverlay);
    auto* img = t->GetComponent<Image>();
    // The 9 from the template is dropped for 0, not clamped to the largest valid origin.
    EXPECT_EQ(img->FillOrigin(), 0);
    EXPECT_EQ(img->GetColor(), colors::white);
    EXPECT_EQ(img->GetSprite(), nullptr);
    EXPECT_EQ(t->GetComponent<PolygonCollider2D>()->Points().size(), 0u);
    // One fragment for each broken field, so a fallback that happens silently fails the test as
    // well.
    for (const char* fragment :
         {"field \"pivot\" should be [x, y]", "\"renderMode\": unknown value \"Hologram\"",
          "no object at \"NoSuchCamera\"", "\"fillOrigin\": 9 is out of range",
          "field \"color\" should be \"#RRGGBB[AA]\"", "sprite \"UI/none\" not found",
          "no object at \"missing/path\"", "field \"points\" should be a list of [x, y]"}) {
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, fragment)) << fragment;
    }
}

}  // namespace
}  // namespace engine
