#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/BuildObj.h"
#include "game/BuildTip.h"
#include "game/FishAi.h"
#include "game/FishMgr.h"
#include "game/GameMgr.h"
#include "game/IClickObj.h"
#include "src/game/GameBootFixture.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"
#include "ui/windows/ControlWindow.h"
#include "view/CameraMgr.h"
#include "view/InputProxy.h"

namespace island {
namespace {

// A tappable object that counts its taps.
class ClickCounter : public engine::Component, public IClickObj {
  public:
    void OnClick() override { ++clicks; }
    int clicks = 0;
};

// The real game booted headless; presses go in through the driver, as the
// window backend feeds them, and reach the touch surface through the UI's
// event system.
class InputProxyTest : public GameBootTest {
  protected:
    void SetUp() override {
        GameBootTest::SetUp();
        Boot(At("2026-12-22 12:00:00"), false);
        RunFor(0.5);  // the loading screen fades out, taking presses until it is gone
        camera = CameraMgr::Instance()->MainCamera;
        ASSERT_NE(camera, nullptr);
        // The school swims far off unless a test brings it in.
        FishMgr::Instance()->tranGroupTarget->SetPosition({300.f, 0.f, 300.f});
        FishMgr::Instance()->target = {400.f, 0.f, 400.f};
        FishMgr::Instance()->moveSpeed = 0.f;
    }
    glm::vec2 ScreenOf(const glm::vec3& world) const {
        return glm::vec2(camera->WorldToScreenPoint(world));
    }
    static void SetFishMode(bool on) { GameMgr::Instance()->IsFishMode->SetValue(on); }
    static engine::RectTransform* Marker() { return InputProxy::Instance()->drag.Get(); }
    static bool MarkerShown() { return Marker()->gameObject().ActiveInHierarchy(); }
    // The overlay canvas's world is the screen's pixels: where the marker is drawn.
    static glm::vec2 MarkerOnScreen() { return glm::vec2(Marker()->transform().Position()); }

    // A single fish parked at a sea point, facing away so it does not drift.
    static FishAi* ParkFish(std::size_t i, const glm::vec3& at) {
        FishAi* f = FishMgr::Instance()->fishList.at(i);
        f->transform().SetPosition(at);
        f->startPos = at;
        f->moveSpeed = 0.f;
        f->target = at + glm::vec3(0.f, 0.f, 5.f);
        return f;
    }
    static bool Caught(const FishAi* f) { return !f->gameObject().ActiveSelf(); }

    // A box the camera's ray meets first at `world`.
    ClickCounter* TappableAt(const glm::vec3& world) {
        engine::GameObject* go = engine::GameObject::Create("Tappable");
        go->transform().SetPosition(world);
        go->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(1.f));
        return go->AddComponent<ClickCounter>();
    }

    // Moves the mouse in even steps, one frame each.
    void Sweep(glm::vec2 from, glm::vec2 to, int frames) {
        for (int i = 1; i <= frames; ++i) {
            driver->MovePointer(glm::mix(from, to, static_cast<float>(i) / frames));
            Step(1);
        }
    }

    engine::Camera* camera = nullptr;
    const glm::vec3 seaA{-8.f, -3.2f, 6.f};  // open sea beyond the island, on screen
    const glm::vec3 seaB{-2.f, -3.4f, 4.f};
    const glm::vec3 emptySea{4.f, -1.f, 2.f};
};

TEST_F(InputProxyTest, TheControlWindowIsAMainWindowWithTheSurfaceAndAHiddenMarker) {
    ASSERT_EQ(WindowMgr::Instance().openList, std::vector<std::string>{"ControlWindow"});
    ControlWindow* window = ControlWindow::Instance();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->windowInfo().IsMainWindow);
    EXPECT_EQ(window->transform().Parent(), &UIRootTwoD::Instance()->normalCanvas->transform());
    ASSERT_NE(Marker(), nullptr);
    EXPECT_FALSE(MarkerShown());
    EXPECT_EQ(
        InputProxy::Instance()->rectTransform.Get(),
        UIRootTwoD::Instance()->normalCanvas->gameObject().GetComponent<engine::RectTransform>());
}

TEST_F(InputProxyTest, APressOnATappableObjectCallsItsOnClickAtOnceAndOnlyOnce) {
    SetFishMode(false);
    // Over the first start tile, whose collider lies beneath.
    const glm::vec3 spot{-12.f, 0.f, -8.f};
    ClickCounter* tappable = TappableAt(spot);
    const glm::vec2 p = ScreenOf(spot);
    driver->PressPointer(p);
    Step(1);
    EXPECT_EQ(tappable->clicks, 1) << "on the press, before any release";
    EXPECT_TRUE(InputProxy::Instance()->isPress);
    EXPECT_EQ(glm::vec2(CameraMgr::Instance()->startMousePosition), p) << "the rig saw the press";
    Sweep(p, p + glm::vec2(200.f, 0.f), 5);
    EXPECT_EQ(tappable->clicks, 1) << "sliding away changes nothing";
    EXPECT_TRUE(CameraMgr::Instance()->isPress) << "outside fishing the rig follows the finger";
    driver->ReleasePointer(p + glm::vec2(200.f, 0.f));
    Step(1);
    EXPECT_FALSE(InputProxy::Instance()->isPress);
    EXPECT_FALSE(CameraMgr::Instance()->isPress);
    EXPECT_EQ(tappable->clicks, 1);

    // A tap on empty water taps nothing.
    driver->PressPointer(ScreenOf(emptySea));
    Step(2);
    driver->ReleasePointer(ScreenOf(emptySea));
    Step(1);
    EXPECT_EQ(tappable->clicks, 1);
}

TEST_F(InputProxyTest, TheBuildMarkersAreWhatAPressOnThemMeets) {
    // The markers are the island's own tappable objects: the ray from their
    // screen point meets their collider, so the press reaches BuildTip.
    std::vector<BuildTip*> tips;
    game->GetScene().FindObjectsOfType(tips);
    int markers = 0;
    for (BuildTip* tip : tips) {
        const glm::vec3 at = tip->transform().Position() + glm::vec3(0.f, 0.3f, 0.f);
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(
            camera->ScreenPointToRay(camera->WorldToScreenPoint(at)), hit));
        EXPECT_NE(hit.gameObject()->GetComponent<IClickObj>(), nullptr);
        ++markers;
    }
    EXPECT_GT(markers, 0) << "a new island marks its first stage";
}

TEST_F(InputProxyTest, APressTakenByAButtonAboveTheSurfaceNeverReachesTheIsland) {
    SetFishMode(true);
    const glm::vec3 spot{-12.f, 0.f, -8.f};
    ClickCounter* tappable = TappableAt(spot);
    FishAi* fish = ParkFish(0, seaA);
    // A HUD button over both points, on the layer of the surface, drawn above it.
    engine::RectTransform* button =
        engine::CreateUiObject("Button", &UIRootTwoD::Instance()->normalCanvas->transform());
    button->SetAnchorMin(glm::vec2(0.f));
    button->SetAnchorMax(glm::vec2(1.f));
    button->SetSizeDelta(glm::vec2(0.f));
    button->gameObject().AddComponent<engine::Image>();
    int pressed = 0;
    button->gameObject().AddComponent<engine::Button>()->onClick().AddListener(
        [&pressed] { ++pressed; });
    for (const glm::vec2 p : {ScreenOf(spot), ScreenOf(seaA)}) {
        driver->PressPointer(p);
        Step(3);
        EXPECT_FALSE(InputProxy::Instance()->isPress);
        EXPECT_FALSE(MarkerShown());
        driver->ReleasePointer(p);
        Step(1);
    }
    EXPECT_EQ(pressed, 2) << "the button had both";
    EXPECT_EQ(tappable->clicks, 0);
    EXPECT_FALSE(Caught(fish));
    EXPECT_EQ(glm::vec3(CameraMgr::Instance()->startMousePosition), glm::vec3(0.f))
        << "the rig never heard of them";
}

TEST_F(InputProxyTest, AHeldPressInFishingModeCatchesTheFishItSweepsOverAndTheNetFollowsIt) {
    SetFishMode(true);
    FishAi* a = ParkFish(0, seaA);
    FishAi* b = ParkFish(1, seaB);
    const glm::vec2 start = ScreenOf(emptySea);
    driver->PressPointer(start);
    Step(1);
    EXPECT_TRUE(MarkerShown()) << "the net shows under the finger";
    EXPECT_LT(glm::distance(MarkerOnScreen(), start), 0.5f);
    EXPECT_FALSE(Caught(a) || Caught(b));
    // Slide over A, then over B, checking the net stays under the finger.
    const glm::vec2 overA = ScreenOf(seaA), overB = ScreenOf(seaB);
    for (int i = 1; i <= 10; ++i) {
        const glm::vec2 p = glm::mix(start, overA, i / 10.f);
        driver->MovePointer(p);
        Step(1);
        EXPECT_LT(glm::distance(MarkerOnScreen(), p), 0.5f) << i;
    }
    EXPECT_TRUE(Caught(a));
    EXPECT_FALSE(Caught(b));
    Sweep(overA, overB, 10);
    EXPECT_TRUE(Caught(b));
    EXPECT_LT(glm::distance(MarkerOnScreen(), overB), 0.5f);
    EXPECT_EQ(FishMgr::Instance()->fishCaught, 2);
    EXPECT_EQ(glm::vec3(CameraMgr::Instance()->curMousePosition), glm::vec3(0.f))
        << "in fishing mode the finger casts the net instead of steering the rig";
    driver->ReleasePointer(overB);
    Step(1);
    EXPECT_FALSE(MarkerShown());
    EXPECT_FALSE(InputProxy::Instance()->isPress);
}

TEST_F(InputProxyTest, OutsideFishingModeAPressOverAFishCatchesNothing) {
    SetFishMode(false);
    FishAi* a = ParkFish(0, seaA);
    driver->PressPointer(ScreenOf(seaA));
    Step(5);
    EXPECT_FALSE(Caught(a));
    EXPECT_FALSE(MarkerShown());
    EXPECT_EQ(glm::vec2(CameraMgr::Instance()->curMousePosition), ScreenOf(seaA));
    driver->ReleasePointer(ScreenOf(seaA));
    Step(1);
    EXPECT_EQ(FishMgr::Instance()->fishCaught, 0);
}

TEST_F(InputProxyTest, ASecondFingerSuspendsTheNetUntilItLifts) {
    SetFishMode(true);
    FishAi* a = ParkFish(0, seaA);
    const glm::vec2 start = ScreenOf(emptySea), overA = ScreenOf(seaA);
    driver->TouchDown(0, start);
    Step(1);
    ASSERT_TRUE(MarkerShown());
    // The second finger's press casts there, as any press does.
    const glm::vec2 second{100.f, 100.f};
    driver->TouchDown(1, second);
    Step(1);
    EXPECT_LT(glm::distance(MarkerOnScreen(), second), 0.5f);
    for (int i = 1; i <= 10; ++i) {
        driver->TouchMove(0, glm::mix(start, overA, i / 10.f));
        driver->TouchMove(1, {100.f + 10.f * i, 100.f});
        Step(1);
    }
    EXPECT_FALSE(Caught(a)) << "a pinch casts no net";
    EXPECT_LT(glm::distance(MarkerOnScreen(), second), 0.5f) << "nor moves it";
    driver->TouchUp(1, {200.f, 100.f});
    Step(2);
    EXPECT_TRUE(InputProxy::Instance()->isPress) << "the first finger still holds";
    EXPECT_TRUE(Caught(a)) << "one finger again: the net is cast where it rests";
    EXPECT_LT(glm::distance(MarkerOnScreen(), overA), 0.5f);
    driver->TouchUp(0, overA);
    Step(1);
    EXPECT_FALSE(MarkerShown());
}

}  // namespace
}  // namespace island
