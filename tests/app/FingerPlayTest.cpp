/*
 * Plays the real game in a hidden window with made-up touches and checks what they do to the
 * island and to the HUD. SetUp boots the game, steps it until the managers are up and moves the
 * fish school away. Each call of Finger queues one touch, lets the driver handle it and runs one
 * frame, so a gesture is a row of calls from down through motion to up. The tests then read
 * InputProxy, the net marker, a fish or a button's press count.
 */
#include <SDL.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "HiddenWindow.h"
#include "boot/GameApp.h"
#include "boot/Launch.h"
#include "core/StaticState.h"
#include "engine/backend/sdl/SdlDriver.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/FishAi.h"
#include "game/FishMgr.h"
#include "game/GameMgr.h"
#include "support/EngineFixture.h"
#include "ui/UIRootTwoD.h"
#include "view/CameraMgr.h"
#include "view/InputProxy.h"

namespace {

using island::InputProxy;

// The real game in a window, played with fingers as on a phone: SDL's finger
// events (and the mouse copies SDL would make of them) go into the window's
// event queue and reach the touch surface and the HUD through the UI's event
// system.
class FingerPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // This call must come before Boot and before the window is opened: it clears the old
        // singletons and sets the environment variables that choose SDL's video driver.
        island::GameConfig config = testing_support::OffscreenGameConfig(tmp.Path());
        config.startTime = engine::ParseDateTime("2026-12-22 12:00:00");
        game = island::GameApp::Boot(config);
        ASSERT_NE(game, nullptr);
        engine::sdl::WindowSettings settings = testing_support::HiddenWindow(375, 667);
        std::string error;
        driver = engine::sdl::SdlDriver::Open(*game, settings, error);
        // Skipping returns from SetUp with the driver and camera still null; TearDown runs all the
        // same, and resetting an empty pointer does nothing.
        if (!driver)
            GTEST_SKIP() << "no offscreen OpenGL here: " << error;
        ASSERT_TRUE(testing_support::StepUntilBooted(*driver));
        driver->RunFor(0.5, 60.f);  // the loading screen fades out
        camera = island::CameraMgr::Instance()->MainCamera;
        ASSERT_NE(camera, nullptr);
        // The school swims far off; one fish waits where the finger will pass.
        auto* fishes = island::FishMgr::Instance();
        fishes->tranGroupTarget->SetPosition({300.f, 0.f, 300.f});
        fishes->target = {400.f, 0.f, 400.f};
        fishes->moveSpeed = 0.f;
        // Events queued while the window opened and the first frames ran are dropped, so the
        // tests' own touches are the first ones handled.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        driver.reset();
        game.reset();
        island::StaticState::ResetAll();
    }
    glm::vec2 ScreenOf(const glm::vec3& world) const {
        return glm::vec2(camera->WorldToScreenPoint(world));
    }
    // A finger event at a screen point (pixels from the bottom left), as SDL
    // reports it (0..1 of the window from the top left), with the mouse copy
    // SDL would make of it; then one frame.
    void Finger(Uint32 type, glm::vec2 p) {
        const float w = static_cast<float>(engine::Screen::Width());
        const float h = static_cast<float>(engine::Screen::Height());
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 42;
        e.tfinger.x = p.x / w;
        // The y axis is turned over. With a height of 667, the bottom row y = 0 becomes 666/667
        // and the top row y = 666 becomes 0, so the result stays below 1.
        e.tfinger.y = (h - 1.f - p.y) / h;
        SDL_PushEvent(&e);
        SDL_Event m{};
        m.type = type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN
                 : type == SDL_FINGERUP ? SDL_MOUSEBUTTONUP
                                        : SDL_MOUSEMOTION;
        // This id is how SDL marks a mouse event made from a touch. The button member serves for
        // motion too, because SDL2 keeps which, x and y at the same offsets in both structs.
        m.button.which = SDL_TOUCH_MOUSEID;
        m.button.button = SDL_BUTTON_LEFT;
        m.button.x = static_cast<int>(p.x);
        m.button.y = static_cast<int>(h - 1.f - p.y);
        SDL_PushEvent(&m);
        driver->HandleEvents();
        driver->Step(1, 1.f / 60.f);
    }
    static engine::RectTransform* Marker() { return InputProxy::Instance()->drag.Get(); }
    static bool MarkerShown() { return Marker()->gameObject().ActiveInHierarchy(); }

    testing_support::TempDir tmp;
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<engine::sdl::SdlDriver> driver;
    engine::Camera* camera = nullptr;
};

TEST_F(FingerPlayTest, AHeldMovingFingerFishesAndTheNetFollowsIt) {
    island::GameMgr::Instance()->IsFishMode->SetValue(true);
    const glm::vec3 sea{-8.f, -3.2f, 6.f}, empty{4.f, -1.f, 2.f};
    island::FishAi* fish = island::FishMgr::Instance()->fishList.at(0);
    // The fish is pinned over the sea point: with a speed of zero it stays there although its
    // target lies 5 units away.
    fish->transform().SetPosition(sea);
    fish->startPos = sea;
    fish->moveSpeed = 0.f;
    fish->target = sea + glm::vec3(0.f, 0.f, 5.f);

    const glm::vec2 start = ScreenOf(empty), over = ScreenOf(sea);
    Finger(SDL_FINGERDOWN, start);
    EXPECT_TRUE(InputProxy::Instance()->isPress);
    EXPECT_TRUE(MarkerShown()) << "the net shows under the finger";
    // Ten even steps of one frame each: i = 5 is halfway and i = 10 is exactly over the fish.
    for (int i = 1; i <= 10; ++i)
        Finger(SDL_FINGERMOTION, glm::mix(start, over, i / 10.f));
    EXPECT_LT(glm::distance(glm::vec2(Marker()->transform().Position()), over), 1.5f);
    EXPECT_FALSE(fish->gameObject().ActiveSelf()) << "the fish under the finger's path was caught";
    Finger(SDL_FINGERUP, over);
    EXPECT_FALSE(InputProxy::Instance()->isPress);
    EXPECT_FALSE(MarkerShown());
}

TEST_F(FingerPlayTest, AFingerTapOnAHudButtonPressesItOnceAndNeverReachesTheIsland) {
    engine::RectTransform* rt = engine::CreateUiObject(
        "Button", &island::UIRootTwoD::Instance()->normalCanvas->transform());
    // Anchors from 0 to 1 with no size delta stretch the button over its whole parent, so a tap in
    // the middle of the window lands on it.
    rt->SetAnchorMin(glm::vec2(0.f));
    rt->SetAnchorMax(glm::vec2(1.f));
    rt->SetSizeDelta(glm::vec2(0.f));
    rt->gameObject().AddComponent<engine::Image>();
    int pressed = 0;
    rt->gameObject().AddComponent<engine::Button>()->onClick().AddListener(
        [&pressed] { ++pressed; });
    const glm::vec2 p{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
    Finger(SDL_FINGERDOWN, p);
    EXPECT_FALSE(InputProxy::Instance()->isPress);
    Finger(SDL_FINGERUP, p);
    // One more frame gives a delayed second press the chance to show before the count is read.
    driver->Step(1, 1.f / 60.f);
    EXPECT_EQ(pressed, 1) << "one tap, one press: SDL's mouse copy is not a second";
}

}  // namespace
