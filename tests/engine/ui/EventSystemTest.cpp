/*
 * Drives the UI with simulated pointer and touch input and checks which object a screen point hits
 * and which callbacks follow. A test builds images and buttons on a canvas, then either asks for
 * the hit directly or sends input through the driver, which is stepped so that the event system
 * handles it. Results are read from click counters and from a log that Record fills with entries
 * such as "Front:down". The scroll tests put long content in a small view and check when a press
 * becomes a drag and loses its click.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/PolygonCollider2D.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

using ui_test::kCentre;
using ui_test::UiTest;
using Log_ = std::vector<std::string>;

// A full-screen blocker with a hole over `target`: presses inside the
// target's rectangle pass through to whatever lies below.
class HoleFilter : public Component, public ICanvasRaycastFilter {
  public:
    RectTransform* target = nullptr;
    // A valid location is one where the cover takes the press. Inside the target's rectangle the
    // answer is false, so the search goes on to what lies below; with no target set the cover
    // blocks everywhere.
    bool IsRaycastLocationValid(glm::vec2 screenPoint, const ICanvasCamera* camera) override {
        return !target ||
               !RectTransformUtility::RectangleContainsScreenPoint(*target, screenPoint, camera);
    }
};

class EventSystemTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas");
    }
    Transform& Root() { return canvas->transform(); }
    // Screen point of a canvas-local point (scale 1, centred).
    static glm::vec2 At(glm::vec2 local) { return kCentre + local; }
    Canvas* canvas = nullptr;
};

// ---- hit order ----

TEST_F(EventSystemTest, TopMostTargetIsHitAndCoveredOnesNever) {
    MakeImage("Back", Root(), {0, 0}, {300, 300});
    MakeImage("Front", Root(), {50, 0}, {100, 100});
    MakeImage("Child", *Root().Find("Back"), {-100, 0}, {50, 50});
    EXPECT_EQ(TopHit(At({50, 0})), "Front") << "the later sibling is drawn over the earlier";
    EXPECT_EQ(TopHits(At({50, 0})), (std::vector<std::string>{"Front", "Back"}));
    EXPECT_EQ(TopHit(At({-100, 0})), "Child") << "a child is drawn over its parent";
    EXPECT_EQ(TopHit(At({0, 140})), "Back");
    EXPECT_EQ(TopHit(At({0, 200})), "") << "outside every rectangle";

    // Clicks go to the top-most only.
    Record(*Root().Find("Front"));
    // Back is recorded as well, so that an event leaking through Front would show in the log. The
    // exit after the click comes from the finger being lifted, which leaves it over nothing.
    Record(*Root().Find("Back"));
    Driver().Tap(At({50, 0}));
    EXPECT_EQ(log, (Log_{"Front:enter", "Front:down", "Front:up", "Front:click", "Front:exit"}));
}

TEST_F(EventSystemTest, SortingOrderPutsACanvasOverAnother) {
    Canvas* popup = MakeCanvas("Popup", 3);
    MakeImage("Dialog", popup->transform(), {0, 0}, {100, 100});
    MakeImage("Hud", Root(), {0, 0}, {100, 100});
    EXPECT_EQ(TopHit(kCentre), "Dialog");
    // Nothing is moved or made again: the order alone takes the dialog below the first canvas,
    // whose own order lies between -1 and 3.
    popup->SetSortingOrder(-1);
    EXPECT_EQ(TopHit(kCentre), "Hud");
}

TEST_F(EventSystemTest, NonTargetsInactiveObjectsAndDisabledGraphicsLetPressesThrough) {
    MakeImage("Back", Root(), {0, 0}, {300, 300});
    MakeImage("Label", Root(), {0, 0}, {100, 100})->SetRaycastTarget(false);
    EXPECT_EQ(TopHit(kCentre), "Back");
    Image* hidden = MakeImage("Hidden", Root(), {0, 0}, {100, 100});
    hidden->gameObject().SetActive(false);
    EXPECT_EQ(TopHit(kCentre), "Back");
    Image* off = MakeImage("Off", Root(), {0, 0}, {100, 100});
    off->SetEnabled(false);
    EXPECT_EQ(TopHit(kCentre), "Back");
    off->SetEnabled(true);
    EXPECT_EQ(TopHit(kCentre), "Off");
}

TEST_F(EventSystemTest, RaycastFilterWithAHoleLetsPressesReachTheTargetBelow) {
    Button* target = MakeButton("Target", Root(), {100, 100}, {80, 80});
    Button* elsewhere = MakeButton("Elsewhere", Root(), {-100, -100}, {80, 80});
    Image* cover = MakeImage("Cover", Root(), {0, 0}, {750, 1334});
    // Cover is the last sibling and fills the screen, so without the filter both buttons would be
    // out of reach. The hole is the target's square, from 60 to 140 each way.
    auto* hole = cover->gameObject().AddComponent<HoleFilter>();
    hole->target = target->gameObject().GetComponent<RectTransform>();
    int targetClicks = 0, elsewhereClicks = 0;
    target->onClick().AddListener([&] { ++targetClicks; });
    elsewhere->onClick().AddListener([&] { ++elsewhereClicks; });

    EXPECT_EQ(TopHit(At({100, 100})), "Target");
    EXPECT_EQ(TopHit(At({-100, -100})), "Cover");
    Driver().Tap(At({100, 100}));
    Driver().Tap(At({-100, -100}));
    EXPECT_EQ(targetClicks, 1);
    EXPECT_EQ(elsewhereClicks, 0) << "the cover blocks everything but the hole";
}

TEST_F(EventSystemTest, PolygonShapedButtonIsHitOnlyInsideItsPolygon) {
    // An image whose hit area is a triangle, the way a non-rectangular
    // button tests its polygon through the canvas's camera.
    class TriangleButton : public Image, public ICanvasRaycastFilter {
      public:
        bool IsRaycastLocationValid(glm::vec2 sp, const ICanvasCamera* camera) override {
            glm::vec3 world;
            // The screen point is first projected onto the plane of the rectangle. world has no
            // value until that succeeds, so the conversion must come first, and && skips the
            // polygon test when it fails.
            return RectTransformUtility::ScreenPointToWorldPointInRectangle(*rectTransform(), sp,
                                                                            camera, world) &&
                   GetComponent<PolygonCollider2D>()->OverlapPoint(glm::vec2(world));
        }
    };
    MakeImage("Back", Root(), {0, 0}, {300, 300});
    RectTransform* rt = MakeRect("Tri", Root(), {0, 0}, {100, 100});
    rt->gameObject().AddComponent<TriangleButton>();
    // The filter looks this collider up on its own object and needs it before the first hit test.
    // The points cut the square along x + y = 0: (-30, -30) sums to -60 and is inside, (30, 30)
    // sums to 60 and is outside.
    rt->gameObject().AddComponent<PolygonCollider2D>()->SetPoints(
        {{-50, -50}, {50, -50}, {-50, 50}});
    EXPECT_EQ(TopHit(At({-30, -30})), "Tri");
    EXPECT_EQ(TopHit(At({30, 30})), "Back") << "inside the rectangle, outside the triangle";
}

TEST_F(EventSystemTest, CanvasGroupsBlockOrPassAndGateInteraction) {
    MakeImage("Back", Root(), {0, 0}, {300, 300});
    RectTransform* window = MakeRect("Window", Root(), {0, 0}, {200, 200});
    auto* group = window->gameObject().AddComponent<CanvasGroup>();
    Button* ok = MakeButton("Ok", *window, {0, 0}, {100, 100});
    int clicks = 0;
    ok->onClick().AddListener([&] { ++clicks; });

    group->SetBlocksRaycasts(false);
    EXPECT_EQ(TopHit(kCentre), "Back") << "a group that does not block lets presses through";
    group->SetBlocksRaycasts(true);

    // Interaction and blocking are separate: Ok now counts as disabled and does not click, but it
    // still catches the press, which therefore does not reach Back.
    group->SetInteractable(false);
    EXPECT_FALSE(ok->IsInteractable());
    EXPECT_EQ(ok->CurrentState(), Selectable::SelectionState::Disabled);
    EXPECT_EQ(TopHit(kCentre), "Ok") << "a control that does not react still blocks";
    Driver().Tap(kCentre);
    EXPECT_EQ(clicks, 0);

    // An inner group that ignores its parents decides alone.
    auto* inner = ok->gameObject().AddComponent<CanvasGroup>();
    // From here the inner group's own settings count, which start out as interactable and
    // blocking. The outer group still forbids interaction, yet the button works again.
    inner->SetIgnoreParentGroups(true);
    EXPECT_TRUE(ok->IsInteractable());
    Driver().Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(TopHit(kCentre), "Ok") << "parents' blocking is ignored too";
}

TEST_F(EventSystemTest, MaskedContentIsNotHitOutsideTheMask) {
    RectTransform* view = MakeRect("View", Root(), {0, 0}, {100, 100});
    view->gameObject().AddComponent<RectMask2D>();
    // Long reaches from -200 to 200, so x = 150 is on its rectangle and only the view's edge at 50
    // keeps it from being hit. The view has no graphic, so nothing else is found there.
    MakeImage("Long", *view, {0, 0}, {400, 20});
    EXPECT_EQ(TopHit(At({40, 0})), "Long");
    EXPECT_EQ(TopHit(At({150, 0})), "") << "scrolled out of the view";
}

// ---- click semantics ----

TEST_F(EventSystemTest, DownOnOneUpOnAnotherIsNoClick) {
    Button* a = MakeButton("A", Root(), {-100, 0}, {80, 80});
    Button* b = MakeButton("B", Root(), {100, 0}, {80, 80});
    int clicksA = 0, clicksB = 0;
    a->onClick().AddListener([&] { ++clicksA; });
    b->onClick().AddListener([&] { ++clicksB; });
    Record(*a);
    Record(*b);

    Driver().PressPointer(At({-100, 0}));
    Driver().Step();
    Driver().MovePointer(At({100, 0}));
    Driver().Step();
    Driver().ReleasePointer(At({100, 0}));
    Driver().Step();
    EXPECT_EQ(clicksA + clicksB, 0);
    EXPECT_EQ(log, (Log_{"A:enter", "A:down", "A:exit", "B:enter", "A:up"}))
        << "the up goes to the pressed control, wherever the pointer is";

    // The pointer is still over B from the first part, so B gets no second enter, and as it stays
    // there no exit follows the release.
    log.clear();
    Driver().PressPointer(At({100, 0}));
    Driver().Step();
    Driver().ReleasePointer(At({100, 0}));
    Driver().Step();
    EXPECT_EQ(clicksB, 1);
    EXPECT_EQ(log, (Log_{"B:down", "B:up", "B:click"}));
}

// What counts is that the finger is back on the button when it lifts. The long way out does not
// cost the click because nothing here takes drags; under a ScrollRect it does, as the scroll tests
// show.
TEST_F(EventSystemTest, LeavingAndComingBackStillClicks) {
    Button* a = MakeButton("A", Root(), {0, 0}, {80, 80});
    int clicks = 0;
    a->onClick().AddListener([&] { ++clicks; });
    Driver().TouchDown(0, kCentre);
    Driver().Step();
    Driver().TouchMove(0, At({0, 200}));  // off the button; nothing drags here
    Driver().Step();
    Driver().TouchMove(0, kCentre);
    Driver().Step();
    Driver().TouchUp(0, kCentre);
    Driver().Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestAncestorThatHandlesThem) {
    Button* card = MakeButton("Card", Root(), {0, 0}, {200, 200});
    MakeImage("Icon", card->transform(), {0, 0}, {50, 50});
    int clicks = 0;
    card->onClick().AddListener([&] { ++clicks; });
    EXPECT_EQ(TopHit(kCentre), "Icon");
    // Icon has no click handler, so the press is passed up its parents until Card's button takes
    // it.
    Driver().Tap(kCentre);
    EXPECT_EQ(clicks, 1) << "a press on the icon clicks the card it sits on";
    const PointerEventData* d = Events().GetPointerData(0);
    EXPECT_EQ(d, nullptr) << "a lifted finger is forgotten";
}

TEST_F(EventSystemTest, TapsAButtonThroughAPressAtItsScreenPosition) {
    Canvas* hud = MakeCanvas("Hud", 1);
    hud->gameObject().AddComponent<CanvasScaler>();
    Driver().SetScreenSize(1080, 1920);
    Button* upgrade = MakeButton("Upgrade", hud->transform(), {0, 0}, {120, 60});
    RectTransform* rt = upgrade->gameObject().GetComponent<RectTransform>();
    // The button hangs on the lower right corner, 80 left and 50 up in canvas units. The scaler
    // fits a width of 750 to 1080 pixels, a factor of 1.44, so its centre is at x = 1080 - 115.2 =
    // 964.8.
    rt->SetAnchors({1, 0}, {1, 0});
    rt->SetAnchoredPosition({-80, 50});
    int clicks = 0;
    upgrade->onClick().AddListener([&] { ++clicks; });

    glm::vec3 corners[4];
    rt->GetWorldCorners(corners);
    // Corners 0 and 2 lie opposite each other, so their mean is the centre. World units on this
    // canvas are screen pixels, so the point can be tapped as it is.
    const glm::vec2 onScreen = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    EXPECT_NEAR(onScreen.x, 1080 - 80 * 1080.f / 750.f, 1e-2f);
    Driver().Tap(onScreen);
    EXPECT_EQ(clicks, 1);
    // The button is 60 * 1.44 = 86.4 pixels high, so 60 above the centre is past its upper edge at
    // 43.2.
    Driver().Tap(onScreen + glm::vec2(0, 60));
    EXPECT_EQ(clicks, 1) << "above the button";
}

TEST_F(EventSystemTest, AButtonThatIsNotInteractableDoesNothing) {
    Button* b = MakeButton("B", Root(), {0, 0}, {80, 80});
    int clicks = 0;
    b->onClick().AddListener([&] { ++clicks; });
    b->SetInteractable(false);
    Driver().Tap(kCentre);
    EXPECT_EQ(clicks, 0);
    b->SetInteractable(true);
    Driver().Tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ACancelledTouchNeverClicks) {
    Button* b = MakeButton("B", Root(), {0, 0}, {80, 80});
    int clicks = 0;
    b->onClick().AddListener([&] { ++clicks; });
    Record(*b);
    Driver().TouchDown(0, kCentre);
    Driver().Step();
    // A cancel still sends the up, so a pressed control is let go, but no click comes after it.
    Driver().TouchCancel(0);
    Driver().Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log, (Log_{"B:enter", "B:down", "B:up", "B:exit"}));
}

TEST_F(EventSystemTest, AHandlerThatThrowsIsLoggedAndTheOthersStillRun) {
    Button* b = MakeButton("B", Root(), {0, 0}, {80, 80});
    class Broken : public Component, public IPointerClickHandler {
      public:
        void OnPointerClick(PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    b->gameObject().AddComponent<Broken>();
    int clicks = 0;
    b->onClick().AddListener([&] { ++clicks; });
    Driver().Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "OnPointerClick failed on \"B\": boom"));
}

// Past the handful an object's handlers are kept for on the stack, every
// one still runs, in the order of the components, and one switched off by an
// earlier handler is skipped.
TEST_F(EventSystemTest, ManyHandlersOnOneObjectRunInOrderAndOneSwitchedOffIsSkipped) {
    Button* b = MakeButton("B", Root(), {0, 0}, {80, 80});
    class Counted : public Component, public IPointerClickHandler {
      public:
        std::vector<int>* seen = nullptr;
        int index = 0;
        Component* switchOff = nullptr;
        void OnPointerClick(PointerEventData&) override {
            seen->push_back(index);
            if (switchOff)
                switchOff->SetEnabled(false);
        }
    };
    std::vector<int> seen;
    std::vector<Counted*> handlers;
    for (int i = 0; i < 12; ++i) {
        auto* h = b->gameObject().AddComponent<Counted>();
        h->seen = &seen;
        h->index = i;
        handlers.push_back(h);
    }
    // Both targets come after the handlers that switch them off, so they have not run yet. Whether
    // a component is enabled must thus be checked just before its call, not when the handlers are
    // gathered.
    handlers[3]->switchOff = handlers[10];  // one of those past the first eight
    handlers[4]->switchOff = handlers[6];
    Driver().Tap(kCentre);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8, 9, 11}));
}

TEST_F(EventSystemTest, TwoFingersPressTwoButtonsAtOnce) {
    Button* a = MakeButton("A", Root(), {-100, 0}, {80, 80});
    Button* b = MakeButton("B", Root(), {100, 0}, {80, 80});
    int clicksA = 0, clicksB = 0;
    a->onClick().AddListener([&] { ++clicksA; });
    b->onClick().AddListener([&] { ++clicksB; });
    // Both fingers go down in one frame and lift in the opposite order, so each has to remember
    // its own pressed button.
    Driver().TouchDown(0, At({-100, 0}));
    Driver().TouchDown(1, At({100, 0}));
    Driver().Step();
    Driver().TouchUp(1, At({100, 0}));
    Driver().Step();
    Driver().TouchUp(0, At({-100, 0}));
    Driver().Step();
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 1);
}

TEST_F(EventSystemTest, EventTriggerCallsTheEntriesOfTheEventType) {
    Image* img = MakeImage("Fish", Root(), {0, 0}, {100, 100});
    auto* trigger = img->gameObject().AddComponent<EventTrigger>();
    Log_ seen;
    EventTrigger::Entry down;
    down.eventID = EventTriggerType::PointerDown;
    down.callback.AddListener([&](PointerEventData& e) {
        seen.push_back("down@" + std::to_string(static_cast<int>(e.position.x)));
    });
    EventTrigger::Entry click;
    click.eventID = EventTriggerType::PointerClick;
    click.callback.AddListener([&](PointerEventData&) { seen.push_back("click"); });
    trigger->Triggers().push_back(std::move(down));
    trigger->Triggers().push_back(std::move(click));
    Driver().Tap(kCentre);
    // The position is in screen pixels, and the centre of a screen 750 wide is at x = 375.
    EXPECT_EQ(seen, (Log_{"down@375", "click"}));
}

// ---- drags and scroll views ----

class ScrollTest : public EventSystemTest {
  protected:
    void SetUp() override {
        EventSystemTest::SetUp();
        RectTransform* view = MakeRect("Scroll", Root(), {0, 0}, {200, 200});
        // The view needs a graphic of its own to be hit where no item lies, so that a drag can
        // start there.
        view->gameObject().AddComponent<Image>();
        view->gameObject().AddComponent<RectMask2D>();
        scroll = view->gameObject().AddComponent<ScrollRect>();
        // With anchor and pivot at the top, an anchored y of 0 means the content is at its top,
        // and y grows as it is pushed up. Content of 600 in a view of 200 leaves 400 to scroll.
        content = MakeRect("Content", *view, {0, 0}, {200, 600}, {0.5f, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        // Clamped and without inertia the content follows the finger exactly, so tests can expect
        // round numbers; those on elasticity and inertia switch their part back on.
        scroll->SetMovementType(ScrollRect::MovementType::Clamped);
        scroll->SetInertia(false);
        // Item fills the upper half of the view, y from 0 to 100 on the canvas, so a press at (0,
        // 50) is on its middle.
        RectTransform* row = MakeRect("Item", *content, {0, -50}, {200, 100}, {0.5f, 1});
        row->gameObject().AddComponent<Image>();
        item = row->gameObject().AddComponent<Button>();
        item->onClick().AddListener([this] { ++itemClicks; });
        Step();
    }
    void Drag(glm::vec2 from, glm::vec2 to, int steps) {
        Driver().TouchDown(0, from);
        Driver().Step();
        for (int i = 1; i <= steps; ++i) {
            // Needs steps of at least 1. From 50 to 150 in 5 steps the finger stops at 70, 90,
            // 110, 130 and 150, so it is already at the end when it lifts.
            Driver().TouchMove(0, from + (to - from) * (static_cast<float>(i) / steps));
            Driver().Step();
        }
        Driver().TouchUp(0, to);
        Driver().Step();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* item = nullptr;
    int itemClicks = 0;
};

TEST_F(ScrollTest, DraggingMovesTheContentAndCancelsTheClick) {
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.f, 1e-4f) << "at the top";
    Drag(At({0, 50}), At({0, 150}), 5);
    // The finger went 100 up and so did the content, with nothing lost to the drag threshold. The
    // normalized position is then 1 - 100 / 400 = 0.75.
    EXPECT_NEAR(content->AnchoredPosition().y, 100.f, 1e-3f);
    EXPECT_EQ(itemClicks, 0) << "a drag is not a click";
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.75f, 1e-4f);

    // Clamped content stops at its end.
    Drag(At({0, -90}), At({0, 600}), 6);
    // The finger went 690 further, which would give 790; the limit is 600 - 200 = 400.
    EXPECT_NEAR(content->AnchoredPosition().y, 400.f, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.f, 1e-4f);
}

TEST_F(ScrollTest, AShortMoveUnderTheThresholdStillClicks) {
    Drag(At({0, 50}), At({0, 55}), 1);
    EXPECT_EQ(itemClicks, 1);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.f, 1e-3f);
}

TEST_F(ScrollTest, NormalizedPositionMovesTheContent) {
    std::vector<glm::vec2> changes;
    scroll->onValueChanged().AddListener([&](glm::vec2 p) { changes.push_back(p); });
    // Half of the 400 to scroll is 200. The listener has to be called within this line, as no step
    // follows.
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->AnchoredPosition().y, 200.f, 1e-3f);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back().y, 0.5f, 1e-4f);
}

TEST_F(ScrollTest, ElasticContentSpringsBackAfterOverscroll) {
    scroll->SetMovementType(ScrollRect::MovementType::Elastic);
    Drag(At({0, 0}), At({0, -100}), 4);  // pull down past the top
    EXPECT_LT(content->AnchoredPosition().y, -1.f) << "stretched past the edge";
    EXPECT_GT(content->AnchoredPosition().y, -100.f) << "but less than the finger moved";
    // Inertia is still off, so the elastic movement alone brings the content back.
    Driver().RunFor(1.0);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.f, 0.5f) << "back at the top";
}

TEST_F(ScrollTest, InertiaKeepsTheContentGlidingAfterRelease) {
    scroll->SetInertia(true);
    // The drag leaves the content near 100 of 400, so it has room to glide before the clamp stops
    // it. The release is already handled when the position is read.
    Drag(At({0, 0}), At({0, 100}), 4);
    const float released = content->AnchoredPosition().y;
    Driver().Step(10);
    EXPECT_GT(content->AnchoredPosition().y, released + 1.f);
}

}  // namespace
}  // namespace engine
