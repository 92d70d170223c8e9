/*
 * Checks click handlers attached to objects in the 3D world, using a real camera, a box collider
 * and simulated presses. A press travels from a screen point through the event system to the box's
 * trigger, which calls the handler and raises a shared counter. The counter is never reset within
 * a test, so each expected value includes the earlier clicks.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "support/GameFixture.h"
#include "view/EventUtil.h"

namespace island {
namespace {

// A camera with the helper on it looking at a box 10 units ahead.
class EventUtilTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::GameObject* eye = engine::GameObject::Create("Eye");
        camera = eye->AddComponent<engine::Camera>();
        engine::Camera::SetMain(camera);
        eye->AddComponent<EventUtil>();
        box = engine::GameObject::Create("Box");
        box->transform().SetPosition({0.f, 0.f, 10.f});
        // With edges of 2 the box reaches from -1 to 1 in x, so the point at x = 6 and the same
        // depth misses it.
        box->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(2.f));
        Step(1);
        onBox = glm::vec2(camera->WorldToScreenPoint({0.f, 0.f, 10.f}));
        beside = glm::vec2(camera->WorldToScreenPoint({6.f, 0.f, 10.f}));
    }
    // Each call wraps a new lambda, so two counters are separate actions that raise the same
    // count.
    EventUtil::ClickAction Counter() {
        return EventUtil::ClickAction([this](engine::PointerEventData&) { ++clicks; });
    }
    // Press and release fall in different frames and may use different points, which lets a test
    // slide on or off the box between them.
    void Tap(glm::vec2 down, glm::vec2 up) {
        Driver().PressPointer(down);
        Step(1);
        Driver().ReleasePointer(up);
        Step(1);
    }

    engine::Camera* camera = nullptr;
    engine::GameObject* box = nullptr;
    glm::vec2 onBox{0.f}, beside{0.f};
    int clicks = 0;
};

TEST_F(EventUtilTest, AClickEventOnABoxIsCalledByATapOnItAndByNothingElse) {
    EXPECT_NE(camera->gameObject().GetComponent<engine::PhysicsRaycaster>(), nullptr)
        << "the helper brings the raycaster";
    EventUtil::AddClickEvent(box, Counter());
    Tap(onBox, onBox);
    EXPECT_EQ(clicks, 1);
    Tap(beside, beside);
    Tap(onBox, beside);  // pressed on it, released off it
    // A click needs both halves on the box, so neither this nor the slide the other way counts.
    Tap(beside, onBox);
    EXPECT_EQ(clicks, 1);
    // A finger too.
    Driver().Tap(onBox);
    EXPECT_EQ(clicks, 2);
    // A second add replaces the first: one click, one call.
    EventUtil::AddClickEvent(box, Counter());
    ASSERT_EQ(box->GetComponent<engine::EventTrigger>()->Triggers().size(), 1u);
    Tap(onBox, onBox);
    EXPECT_EQ(clicks, 3);
    // The action passed here is a new one, not the one that was added, and the box still ends up
    // without a listener.
    EventUtil::RemoveClickEvent(box, Counter());
    Tap(onBox, onBox);
    EXPECT_EQ(clicks, 3);
    const auto& entries = box->GetComponent<engine::EventTrigger>()->Triggers();
    // Removal empties the click entry but leaves it, and the trigger component, in place.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].eventID, engine::EventTriggerType::PointerClick);
    EXPECT_EQ(entries[0].callback.ListenerCount(), 0u);
}

TEST_F(EventUtilTest, TheUiOverTheWorldTakesThePressesItCovers) {
    EventUtil::AddClickEvent(box, Counter());
    engine::RectTransform* canvas = engine::CreateUiObject("Canvas");
    canvas->gameObject().AddComponent<engine::Canvas>();
    engine::RectTransform* panel = engine::CreateUiObject("Panel", canvas);
    // Anchors from 0 to 1 with no extra size stretch the panel over the whole canvas, so it covers
    // the box's screen point.
    panel->SetAnchorMin(glm::vec2(0.f));
    panel->SetAnchorMax(glm::vec2(1.f));
    panel->SetSizeDelta(glm::vec2(0.f));
    panel->gameObject().AddComponent<engine::Image>();
    Step(1);
    Tap(onBox, onBox);
    EXPECT_EQ(clicks, 0);
    // The handler on the box was never touched, so hiding the panel is enough for the same tap to
    // get through.
    panel->gameObject().SetActive(false);
    Tap(onBox, onBox);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventUtilTest, WithoutABoxColliderOrATriggerItSaysSoAndChangesNothing) {
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    EventUtil::AddClickEvent(bare, Counter());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "no box collider"));
    // The refused call must not leave a trigger component behind.
    EXPECT_EQ(bare->GetComponent<engine::EventTrigger>(), nullptr);
    // Clears the first error, so the next check can only find what the removal logs.
    engine::Log::ClearMemory();
    // The box has its collider but was never given a click event in this test, so there is no
    // trigger to remove from, and none may be created.
    EventUtil::RemoveClickEvent(box, Counter());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "no EventTrigger"));
    EXPECT_EQ(box->GetComponent<engine::EventTrigger>(), nullptr);
}

}  // namespace
}  // namespace island
