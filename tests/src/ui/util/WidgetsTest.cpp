/*
 * Exercises small UI helper components on a live canvas and checks what a player would see or
 * press. Objects come from template JSON, which also proves that the components' fields load, or
 * are made in code. Depending on the widget, a test taps through the driver, lets simulated time
 * pass and reads back positions, colours, texts or click counts. Three tests also destroy a
 * component or object, step one frame and act again, to show that what remains still works without
 * it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiWidgetFixture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PolygonCollider2D.h"
#include "engine/ui/Text.h"
#include "tables/RefLanguage.h"
#include "ui/util/EventPenetrateProxy.h"
#include "ui/util/LangProxy.h"
#include "ui/util/NonRectangularButtonImage.h"
#include "ui/util/ObjActiveProxy.h"
#include "ui/util/ToggleProxy.h"
#include "ui/util/ToolMgr.h"

namespace island::widget_test {
namespace {

class WidgetsTest : public WidgetTest {
  protected:
    // A live object tree from template JSON, under the normal canvas.
    engine::GameObject* Build(const char* json) {
        return Eng().GetResources().BuildTree(nlohmann::json::parse(json), "test", &Canvas(),
                                              false);
    }
    // A button that counts its clicks.
    engine::Button* CountingButton(const std::string& name, glm::vec2 pos, glm::vec2 size,
                                   int& clicks) {
        engine::RectTransform* rt = MakeUi(name, Canvas(), pos, size);
        rt->gameObject().AddComponent<engine::Image>();
        auto* b = rt->gameObject().AddComponent<engine::Button>();
        // The listener holds a reference to clicks, so the caller's counter has to outlive the
        // last tap on the button.
        b->onClick().AddListener([&clicks] { ++clicks; });
        return b;
    }
};

// ---- the switch ----

TEST_F(WidgetsTest, TheSwitchShowsItsStateAtOnceThenSlidesAndFadesOnEachChange) {
    engine::GameObject* sw = Build(R"({
      "name": "switch", "transform": {"type": "RectTransform", "sizeDelta": [100, 50]},
      "components": [{"type": "Image"}, {"type": "Toggle", "isOn": true},
                     {"type": "ToggleProxy", "duration": 0.5}],
      "children": [{"name": "Finger", "transform": {"type": "RectTransform", "sizeDelta": [40, 40]},
                    "components": [{"type": "Image", "raycastTarget": false}]}]
    })");
    ASSERT_NE(sw, nullptr);
    auto* proxy = sw->GetComponent<ToggleProxy>();
    auto* bg = sw->GetComponent<engine::Image>();
    auto* finger =
        sw->transform().Find("Finger")->gameObject().GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(proxy->duration, 0.5f);
    // No time has passed since the build, so the finger must be put in place without a slide.
    EXPECT_EQ(finger->AnchoredPosition(), glm::vec2(20, 0)) << "on: right, at once";
    EXPECT_EQ(bg->GetColor(), engine::Color(0, 1, 0, 1));

    Driver().Tap(Screen({0, 0}));  // the switch flips off
    EXPECT_FALSE(sw->GetComponent<engine::Toggle>()->IsOn());
    // Half of the 0.5 s slide: the finger must be strictly between its resting places, 20 and -20.
    // The later 0.3 s bring the total to 0.55 s, past the end, so position and colour can be
    // compared exactly.
    Seconds(0.25);
    EXPECT_GT(finger->AnchoredPosition().x, -20.f);
    EXPECT_LT(finger->AnchoredPosition().x, 20.f);
    Seconds(0.3);
    EXPECT_EQ(finger->AnchoredPosition(), glm::vec2(-20, 0));
    EXPECT_EQ(bg->GetColor(), ToolMgr::HexToColor("AB9FB7FF"));

    // Gone: the switch no longer calls into it.
    GetScene().Destroy(proxy);
    // Gives the destruction a frame to take effect. The 0.6 s wait below outlasts the 0.5 s slide,
    // so a listener left on the toggle would have carried the finger back to 20.
    Step(1);
    sw->GetComponent<engine::Toggle>()->SetIsOn(true);
    Seconds(0.6);
    EXPECT_EQ(finger->AnchoredPosition(), glm::vec2(-20, 0));
}

// ---- the active-state holder ----

TEST_F(WidgetsTest, TheActiveStateHolderActsAndCallsBackOnlyOnAChange) {
    auto* go = engine::GameObject::Create("tip");
    std::vector<bool> calls;
    // The starting state is applied without a callback. In SetActive the second argument says
    // whether a real change is reported: false switches silently, true also calls the listener.
    // That is why three calls leave a single entry.
    ObjActiveProxy proxy(go, false, [&calls](bool on) { calls.push_back(on); });
    EXPECT_FALSE(go->ActiveSelf()) << "set at construction";
    proxy.SetActive(false, true);
    EXPECT_TRUE(calls.empty()) << "the held state calls nothing";
    proxy.SetActive(true, false);
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_TRUE(calls.empty());
    proxy.SetActive(false, true);
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_EQ(calls, (std::vector<bool>{false}));
}

// ---- the hole and the polygon button ----

TEST_F(WidgetsTest, ABlockerWithAHoleLetsPressesThroughOnlyOverItsTarget) {
    int under = 0, beside = 0;
    engine::Button* target = CountingButton("btnBuild", {0, -300}, {200, 100}, under);
    CountingButton("btnUpgrade", {0, 300}, {200, 100}, beside);
    // Made after both buttons and large enough to lie over them, so a tap reaches a button just
    // when the blocker gives way.
    engine::RectTransform* blocker = MakeUi("Guide", Canvas(), {0, 0}, {750, 1334});
    blocker->gameObject().AddComponent<engine::Image>();
    auto* hole = blocker->gameObject().AddComponent<EventPenetrateProxy>();

    Driver().Tap(Screen({0, -300}));
    EXPECT_EQ(under, 0) << "without a target it blocks everything";
    hole->SetTarget(target->gameObject().GetComponent<engine::Image>());
    Driver().Tap(Screen({0, -300}));
    Driver().Tap(Screen({0, 300}));
    EXPECT_EQ(under, 1);
    EXPECT_EQ(beside, 0);
}

TEST_F(WidgetsTest, APolygonButtonTakesPressesInsideItsPolygonOnlyAndDrawsNothing) {
    engine::GameObject* go = Build(R"({
      "name": "btnFish", "transform": {"type": "RectTransform", "sizeDelta": [200, 200]},
      "components": [{"type": "NonRectangularButtonImage", "color": [1, 0, 0, 1]},
                     {"type": "PolygonCollider2D", "points": [[-100, -100], [100, -100], [-100, 100]]},
                     {"type": "Button"}]
    })");
    ASSERT_NE(go, nullptr);
    auto* area = go->GetComponent<NonRectangularButtonImage>();
    EXPECT_EQ(area->GetColor(), engine::Color(1, 0, 0, 1)) << "the image's own fields load";
    EXPECT_TRUE(area->Mesh().Empty());
    int clicks = 0;
    go->GetComponent<engine::Button>()->onClick().AddListener([&clicks] { ++clicks; });
    // The triangle's long side runs from (100, -100) to (-100, 100), the line x + y = 0. Here x +
    // y is 100, beyond that line; the tap at (-50, -50) gives -100, inside.
    Driver().Tap(Screen({50, 50}));  // in the rectangle, outside the triangle
    EXPECT_EQ(clicks, 0);
    Driver().Tap(Screen({-50, -50}));
    EXPECT_EQ(clicks, 1);

    GetScene().Destroy(go->GetComponent<engine::PolygonCollider2D>());
    Step(1);
    // The image must let go of the collider when it is destroyed, or the next tap would be tested
    // against a component that is gone.
    EXPECT_EQ(area->Polygon(), nullptr);
    Driver().Tap(Screen({-50, -50}));
    EXPECT_EQ(clicks, 1) << "without a polygon there is no area";
}

// ---- the localised label ----

TEST_F(WidgetsTest, ALocalisedLabelShowsItsKeyAndFollowsTheLanguage) {
    engine::GameObject* keyed = Build(R"({
      "name": "txtTitle", "transform": {"type": "RectTransform"},
      "components": [{"type": "Text", "text": "placeholder"}, {"type": "LangProxy", "key": "Upgrade"}]
    })");
    engine::GameObject* own = Build(R"({
      "name": "txtOk", "transform": {"type": "RectTransform"},
      "components": [{"type": "Text", "text": "Collect"}, {"type": "LangProxy"}]
    })");
    auto* title = keyed->GetComponent<engine::Text>();
    auto* ok = own->GetComponent<engine::Text>();
    EXPECT_EQ(title->GetText(), "Upgrade");
    EXPECT_EQ(ok->GetText(), "Collect") << "an empty key takes the label's own text";
    // The label's text becomes the key, which is what lets a later language change restore it.
    EXPECT_EQ(own->GetComponent<LangProxy>()->langKey, "Collect");

    // Overwriting both texts makes the notification visible: without it they would still read
    // "changed".
    title->SetText("changed");
    ok->SetText("changed");
    RefLanguage::SetCurLang(RefLanguage::CurLang());  // the same language still notifies
    EXPECT_EQ(title->GetText(), "Upgrade");
    EXPECT_EQ(ok->GetText(), "Collect");

    GetScene().Destroy(keyed);
    Step(1);
    RefLanguage::SetCurLang(engine::SystemLanguage::Chinese);  // a gone label is not called
    // title points into the destroyed object by now, so just the surviving label is read.
    EXPECT_EQ(ok->GetText(), "Collect");
}

}  // namespace
}  // namespace island::widget_test
