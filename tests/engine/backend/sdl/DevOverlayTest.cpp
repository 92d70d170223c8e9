/*
 * Drives the developer overlay through real SDL events and compares screenshots to see what it
 * draws and which presses it keeps from the game. The helpers put key, button and motion events on
 * SDL's queue, where they wait until the fixture's Frame handles them and then runs one engine
 * frame. Shoot renders a picture, so a test takes one before and one after a change and compares
 * single pixels. Two points serve throughout, one on the overlay's window and one beside it.
 */
#include <SDL.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "OffscreenGl.h"
#include "engine/backend/sdl/DevOverlay.h"
#include "engine/input/Input.h"
#include "engine/sdk/LocalAdKit.h"

namespace {

using testing_support::OffscreenGlTest;
using testing_support::Picture;

// SDL copies the event into its queue, so a local variable is enough. Zeroing it first leaves no
// field undefined.
void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

void PushButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void PushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // Marks the left button as held, so the motion reads as a drag.
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

// Sums the differences of the three channels, from 0 for equal pixels to 765 for black against
// white. Both points must lie inside the pictures, as At checks no bounds.
int Difference(const Picture& a, const Picture& b, int x, int y) {
    const auto p = a.At(x, y), q = b.At(x, y);
    return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
}

class DevOverlayTest : public OffscreenGlTest {
  protected:
    // The overlay's window leaves a margin of 8 points: a point on it, and
    // the far corner beside it.
    static constexpr int onX = 40, onY = 60;
    // For the fixture's 180 x 320 window this is (177, 317).
    static constexpr int offX = width - 3, offY = height - 3;

    void SetUp() override {
        OffscreenGlTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the null
        // driver would be used below.
        if (!sdl)
            return;
        sdl->Overlay().Tools().AddPanel("Panel").Text([] { return std::string("some text"); });
        // Drops whatever is queued so far, so tests start with only the events they push.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Events go first so that the engine frame already sees the input they caused.
    void Frame() {
        sdl->HandleEvents();
        Eng().Frame(1.f / 60.f);
    }
};

TEST_F(DevOverlayTest, F1ShowsTheOverlayOverTheFrameAndHidesItAgain) {
    const Picture before = Shoot();
    PushKey(SDL_KEYDOWN, SDLK_F1);
    PushKey(SDL_KEYUP, SDLK_F1);
    Frame();
    ASSERT_TRUE(sdl->Overlay().Visible());
    const Picture shown = Shoot();
    ASSERT_TRUE(sdl->Overlay().Usable()) << "Dear ImGui did not start";
    EXPECT_EQ(sdl->Overlay().FramesDrawn(), 1);
    EXPECT_GT(Difference(before, shown, onX, onY), 60) << "the overlay's window is drawn there";
    EXPECT_LT(Difference(before, shown, offX, offY), 6) << "and nothing beyond it";

    // No key up follows this time: the press alone toggles the overlay.
    PushKey(SDL_KEYDOWN, SDLK_F1);
    Frame();
    EXPECT_FALSE(sdl->Overlay().Visible());
    const Picture hidden = Shoot();
    EXPECT_LT(Difference(before, hidden, onX, onY), 6);
    // Still 1, since a picture taken while hidden does not count as a drawn overlay frame.
    EXPECT_EQ(sdl->Overlay().FramesDrawn(), 1);
}

TEST_F(DevOverlayTest, PressesOnTheShownOverlayDoNotReachTheGame) {
    sdl->Overlay().SetVisible(true);
    Shoot();  // the window is laid out by its first frame
    PushButton(SDL_MOUSEBUTTONDOWN, onX, onY);
    Frame();
    EXPECT_EQ(engine::Input::TouchCount(), 0);
    PushButton(SDL_MOUSEBUTTONUP, onX, onY);
    Frame();
    EXPECT_EQ(engine::Input::TouchCount(), 0);

    PushButton(SDL_MOUSEBUTTONDOWN, offX, offY);
    Frame();
    ASSERT_EQ(engine::Input::TouchCount(), 1) << "beside the overlay the game has its touch";
    // A press the game has keeps its moves and its release, over the overlay too.
    PushMotion(onX, onY);
    // Handled in the same frame as the motion, so the touch is seen once more, as Ended, at the
    // new position.
    PushButton(SDL_MOUSEBUTTONUP, onX, onY);
    Frame();
    ASSERT_EQ(engine::Input::TouchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);
    EXPECT_FLOAT_EQ(engine::Input::GetTouch(0).position.x, static_cast<float>(onX));

    sdl->Overlay().SetVisible(false);
    // Lets the ended touch leave the count, so that the 1 expected below is the new press.
    Frame();
    PushButton(SDL_MOUSEBUTTONDOWN, onX, onY);
    Frame();
    EXPECT_EQ(engine::Input::TouchCount(), 1) << "a hidden overlay takes nothing";
}

TEST_F(DevOverlayTest, AnAdOnScreenCoversTheGameAndTakesEveryPress) {
    auto* kit = engine::sdk::LocalAdKit::Current();
    ASSERT_NE(kit, nullptr);
    kit->Settings().adSeconds = 60.f;
    // Waits at most 120 frames, two seconds of engine time, for an ad; the assertion after the
    // loop catches a timeout.
    for (int i = 0; i < 120 && !kit->IsRewardedAdReady(); ++i)
        Frame();
    ASSERT_TRUE(kit->IsRewardedAdReady());
    const Picture before = Shoot();
    kit->ShowRewardedAd({});
    Frame();
    const Picture ad = Shoot();
    EXPECT_FALSE(sdl->Overlay().Visible());
    EXPECT_GT(Difference(before, ad, offX, offY), 60) << "the ad covers the whole frame";
    PushButton(SDL_MOUSEBUTTONDOWN, offX, offY);
    Frame();
    EXPECT_EQ(engine::Input::TouchCount(), 0);
    PushButton(SDL_MOUSEBUTTONUP, offX, offY);
    // Takes effect before the release queued above, which waits for the next Frame.
    kit->Close();
    Frame();
    EXPECT_FALSE(kit->IsShowing());
    EXPECT_FALSE(sdl->Overlay().WantsDraw());
}

}  // namespace
