/*
 * Pushes made-up events into SDL's own queue and checks what the engine makes of them: application
 * notifications, touches, clicks and the time across a stay in the background. Run loops until a
 * quit event arrives, so each test that calls it queues one beforehand or has a component push it
 * from Update. HandleEvents takes in the queued events and leaves the frames to the test. Touches
 * change only at the start of a frame, so a frame runs between pushing an event and reading the
 * input. The queue is flushed before a test's first push, to keep stray events out of the result.
 */
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "OffscreenGl.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using testing_support::OffscreenGlTest;

// Adds one word per notification to a vector that belongs to the test; the component only borrows
// the pointer.
class Recorder : public engine::Component {
  public:
    explicit Recorder(std::vector<std::string>* log) : log(log) {}
    void OnApplicationFocus(bool f) override { log->push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { log->push_back("quit"); }
    std::vector<std::string>* log;
};

void PushWindow(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    // SDL copies the event into its queue, so a local one will do.
    SDL_PushEvent(&e);
}

void PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

// The point is in window pixels from the top left. `which` stays 0, so the event passes for a real
// mouse and not for SDL's copy of a finger.
void PushButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

TEST_F(OffscreenGlTest, WindowEventsBecomeTheEnginesNotificationsOnceEach) {
    std::vector<std::string> log;
    engine::GameObject::Create("Recorder")->AddComponent<Recorder>(&log);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);  // a repeat changes nothing
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    PushWindow(SDL_WINDOWEVENT_RESTORED);
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushQuit();
    // Everything is queued before the loop starts, and the quit at the end is what makes Run
    // return.
    sdl->Run();
    // Six events give five words, as the second loss of focus adds none.
    EXPECT_EQ(log, (std::vector<std::string>{"blur", "pause", "resume", "focus", "quit"}));
    EXPECT_TRUE(Eng().QuitRequested());
}

TEST_F(OffscreenGlTest, TheLeftButtonIsTheSingleTouchInPixelsFromTheBottomLeft) {
    EXPECT_EQ(engine::Screen::Width(), width);
    EXPECT_EQ(engine::Screen::Height(), height);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    PushQuit();
    sdl->Run();
    Eng().Frame(1.f / 60.f);  // the reports apply at the start of a frame
    ASSERT_EQ(engine::Input::TouchCount(), 1);
    const engine::Touch& t = engine::Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, engine::TouchPhase::Began);
    EXPECT_FLOAT_EQ(t.position.x, 10.f);
    // SDL counts rows from the top and the engine from the bottom, so row 20 becomes height - 1 -
    // 20; in a window 100 high that is 79.
    EXPECT_FLOAT_EQ(t.position.y, static_cast<float>(height - 1 - 20));
    EXPECT_TRUE(engine::Input::GetMouseButton(0));
}

TEST_F(OffscreenGlTest, LosingFocusLetsGoOfHeldTouches) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 50);
    // No button-up is ever pushed, so only the loss of focus can end the touch.
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    PushQuit();
    sdl->Run();
    // Several frames, so that the touch can begin, end and leave the list before it is counted.
    Eng().Frame(1.f / 60.f);
    Eng().Frame(1.f / 60.f);
    Eng().Frame(1.f / 60.f);
    EXPECT_EQ(engine::Input::TouchCount(), 0);
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
}

// For the application events, which carry nothing but their type.
void PushApp(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

// A finger of the touch screen `touch` at a point of the window in 0..1,
// from the top left, as SDL reports it.
void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 3) {
    SDL_Event e{};
    e.type = type;
    // The screen's id is what tells a real finger from one SDL makes up from the mouse, which
    // carries SDL_MOUSE_TOUCHID.
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1.f;
    SDL_PushEvent(&e);
}

// The left button as SDL makes it up from a finger.
void PushMouseFromTouch(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // Motion and button are separate members of the event union, so each type has to fill in its
    // own. Both carry SDL_TOUCH_MOUSEID, the mark that sets the copy apart from a real mouse.
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = SDL_TOUCH_MOUSEID;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.which = SDL_TOUCH_MOUSEID;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

TEST_F(OffscreenGlTest, FingersAreTouchesAndSdlsCopiesBetweenMouseAndTouchAreDropped) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    PushFinger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
    // The copies land where the finger is, as SDL's own would, and the motion moves 5 pixels on;
    // had it been taken in, the position checked below could differ.
    PushMouseFromTouch(SDL_MOUSEBUTTONDOWN, width / 2, height / 4);
    PushMouseFromTouch(SDL_MOUSEMOTION, width / 2 + 5, height / 4);
    // A finger SDL makes up from the mouse: the left button is already touch 0.
    PushFinger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID);
    PushQuit();
    sdl->Run();
    Eng().Frame(1.f / 60.f);
    // Four input events went in, and only finger 77 may come out as a touch.
    ASSERT_EQ(engine::Input::TouchCount(), 1);
    const engine::Touch& t = engine::Input::GetTouch(0);
    EXPECT_EQ(t.phase, engine::TouchPhase::Began);
    EXPECT_FLOAT_EQ(t.position.x, 0.5f * width);
    // The finger's share of the height is turned into pixels and then flipped: in a window 100
    // high, 0.25 gives 99 - 25 = 74.
    EXPECT_FLOAT_EQ(t.position.y, static_cast<float>(height - 1) - 0.25f * height);
    EXPECT_FALSE(engine::Input::MousePresent()) << "no mouse report came of the finger";
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0)) << "the first finger is the pointer";
}

// A full-screen overlay canvas with one button in its middle.
engine::Button* MakeButtonInTheMiddle(int& clicks) {
    engine::RectTransform* root = engine::CreateUiObject("Canvas");
    root->gameObject().AddComponent<engine::Canvas>();
    engine::RectTransform* rt = engine::CreateUiObject("Button", root);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta({60.f, 60.f});
    rt->gameObject().AddComponent<engine::Image>();
    auto* button = rt->gameObject().AddComponent<engine::Button>();
    // The counter is captured by reference, so it has to outlive every click on the button.
    button->onClick().AddListener([&clicks] { ++clicks; });
    return button;
}

TEST_F(OffscreenGlTest, AFingerTapClicksAButtonOnceEvenWithSdlsMouseCopyOfIt) {
    int clicks = 0;
    MakeButtonInTheMiddle(clicks);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Press and release are queued together, each followed by its mouse copy. A copy that got
    // through could add a second click.
    PushFinger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
    PushMouseFromTouch(SDL_MOUSEBUTTONDOWN, width / 2, height / 2);
    PushFinger(SDL_FINGERUP, 9, 0.5f, 0.5f);
    PushMouseFromTouch(SDL_MOUSEBUTTONUP, width / 2, height / 2);
    PushQuit();
    sdl->Run();
    // The press and the release arrived in one batch, so a few frames are run to let both take
    // effect.
    for (int i = 0; i < 3; ++i)
        Eng().Frame(1.f / 60.f);
    EXPECT_EQ(clicks, 1);

    // A finger that lands off the button and slides onto it clicks nothing.
    PushFinger(SDL_FINGERDOWN, 10, 0.1f, 0.1f);
    // Events are handled and a frame run after each step, so that press, slide and release reach
    // the button in separate frames.
    sdl->HandleEvents();
    Eng().Frame(1.f / 60.f);
    PushFinger(SDL_FINGERMOTION, 10, 0.5f, 0.5f);
    sdl->HandleEvents();
    Eng().Frame(1.f / 60.f);
    PushFinger(SDL_FINGERUP, 10, 0.5f, 0.5f);
    sdl->HandleEvents();
    Eng().Frame(1.f / 60.f);
    // Still the one click from the tap above.
    EXPECT_EQ(clicks, 1);
}

TEST_F(OffscreenGlTest, TwoFingersAreTwoTouchesThatMoveApartAsAPinch) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    PushFinger(SDL_FINGERDOWN, 100, 0.4f, 0.5f);
    PushFinger(SDL_FINGERDOWN, 200, 0.6f, 0.5f);
    sdl->HandleEvents();
    Eng().Frame(1.f / 60.f);
    ASSERT_EQ(engine::Input::TouchCount(), 2);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_EQ(engine::Input::GetTouch(1).phase, engine::TouchPhase::Began);
    // Only that the ids differ is required; SDL's 100 and 200 need not appear as the engine's own.
    EXPECT_NE(engine::Input::GetTouch(0).fingerId, engine::Input::GetTouch(1).fingerId);

    // Each finger moves a tenth of the width outwards, so the gap grows from 0.2 to 0.4 of the
    // width.
    PushFinger(SDL_FINGERMOTION, 100, 0.3f, 0.5f);
    PushFinger(SDL_FINGERMOTION, 200, 0.7f, 0.5f);
    sdl->HandleEvents();
    Eng().Frame(1.f / 60.f);
    ASSERT_EQ(engine::Input::TouchCount(), 2);
    const engine::Touch& a = engine::Input::GetTouch(0);
    const engine::Touch& b = engine::Input::GetTouch(1);
    EXPECT_EQ(a.phase, engine::TouchPhase::Moved);
    EXPECT_EQ(b.phase, engine::TouchPhase::Moved);
    // The absolute values make the check independent of which finger is listed first.
    EXPECT_NEAR(std::abs(b.position.x - a.position.x), 0.4f * width, 0.5f)
        << "the fingers are now further apart";
    EXPECT_NEAR(std::abs(a.deltaPosition.x), 0.1f * width, 0.5f);

    // Lifted, the fingers are gone, and a new finger is a new touch.
    PushFinger(SDL_FINGERUP, 100, 0.3f, 0.5f);
    PushFinger(SDL_FINGERUP, 200, 0.7f, 0.5f);
    sdl->HandleEvents();
    // Two frames, because a lifted touch may still be listed in the frame that reports its end.
    Eng().Frame(1.f / 60.f);
    Eng().Frame(1.f / 60.f);
    EXPECT_EQ(engine::Input::TouchCount(), 0);
    PushFinger(SDL_FINGERDOWN, 300, 0.5f, 0.5f);
    sdl->HandleEvents();
    Eng().Frame(1.f / 60.f);
    EXPECT_EQ(engine::Input::TouchCount(), 1);
}

TEST_F(OffscreenGlTest, TheScreenStaysLitOnlyWhileTheGameAsksForIt) {
    // The screen saver setting is shared by the whole process, so the test first makes sure that
    // it is on; otherwise the check at the end could pass without the request doing anything.
    ASSERT_TRUE(SDL_IsScreenSaverEnabled()) << "the system's own setting at first";
    Eng().SetSleepTimeout(engine::Screen::kNeverSleep);
    // Ends the run from inside the loop in its second Update, so that at least one whole frame has
    // gone by with the request in force.
    struct QuitSoon : public engine::Component {
        int frames = 0;
        void Update() override {
            if (++frames == 2)
                PushQuit();
        }
    };
    engine::GameObject::Create("Quit")->AddComponent<QuitSoon>();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    sdl->Run();
    // A disabled screen saver is how SDL keeps the screen lit.
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
}

// Writes the notifications and every frame it sees, with the real time
// the frame was given.
class FrameRecorder : public engine::Component {
  public:
    struct Entry {
        std::string what;
        double realSeconds = 0;  // realtimeSinceStartup when written
    };
    void Update() override { Write("frame"); }
    void OnApplicationFocus(bool f) override { Write(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override {
        Write(p ? "pause" : "resume");
        // Called after "pause" has been written and before the notification returns, so whatever
        // it does holds up the caller, and the entries that follow come later in the log.
        if (p && onPause)
            onPause();
    }
    void OnApplicationQuit() override { Write("quit"); }
    void Write(const char* what) {
        log.push_back({what, engine::Time::State().realtimeSinceStartup});
    }
    // The index of the first entry `what` at or after `from`, or the size.
    std::size_t Find(const std::string& what, std::size_t from = 0) const {
        // A `from` equal to the size is allowed and gives the size back, so one search can start
        // from the result of another that found nothing.
        while (from < log.size() && log[from].what != what)
            ++from;
        return from;
    }
    std::vector<Entry> log;
    std::function<void()> onPause;
};

TEST_F(OffscreenGlTest, TheBackgroundLeavesAndPausesAndNoFrameRunsUntilTheForeground) {
    auto* rec = engine::GameObject::Create("Recorder")->AddComponent<FrameRecorder>();
    // Lives in the test and not in the component, so that it can be joined once Run has returned.
    std::thread phone;
    // A few frames in, the phone takes the game to the background and brings
    // it back a moment later; a few frames after that the game quits.
    struct Script : public engine::Component {
        std::thread* phone = nullptr;
        int frames = 0;
        bool back = false;
        void Update() override {
            // The events are pushed during the third frame but handled only after it, so that
            // frame is still logged as a whole.
            if (++frames == 3) {
                PushApp(SDL_APP_WILLENTERBACKGROUND);
                PushApp(SDL_APP_DIDENTERBACKGROUND);
                *phone = std::thread([] {
                    // Run has to wait out this time without a frame; one that slipped through
                    // would show up between "pause" and "resume" in the log. SDL_PushEvent may be
                    // called from any thread.
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    PushApp(SDL_APP_WILLENTERFOREGROUND);
                    PushApp(SDL_APP_DIDENTERFOREGROUND);
                });
            }
            // The count stands still while the game is away, so frames 4 to 6 are the three after
            // the return, and the quit comes after the sixth.
            if (frames == 6)
                PushQuit();
        }
    };
    engine::GameObject::Create("Script")->AddComponent<Script>()->phone = &phone;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    sdl->Run();
    // A std::thread destroyed while still joinable ends the program, so it is joined before the
    // checks.
    phone.join();

    // Only the words are compared; the times differ from run to run.
    std::vector<std::string> seen;
    for (const auto& e : rec->log)
        seen.push_back(e.what);
    // Both the "will" and the "did" event are pushed in each direction, yet each notification
    // appears once.
    const std::vector<std::string> expected = {"frame", "frame",  "frame", "blur",
                                               "pause", "resume", "focus", "frame",
                                               "frame", "frame",  "quit"};
    EXPECT_EQ(seen, expected) << "no frame in between, leave before pause, open after resume";
}

TEST_F(OffscreenGlTest, TheFirstFrameBackFromTheBackgroundDoesNotCountTheTimeAway) {
    auto* rec = engine::GameObject::Create("Recorder")->AddComponent<FrameRecorder>();
    // As on a phone, SDL's own event pump blocks while the game is away and
    // hands the background and the foreground events over together.
    static constexpr double away = 0.4;
    // Sleeps on the main thread inside the pause notification, then queues the return before the
    // loop can go on. `away` is static, so the lambda can use it without a capture.
    rec->onPause = [] {
        std::this_thread::sleep_for(std::chrono::duration<double>(away));
        PushApp(SDL_APP_WILLENTERFOREGROUND);
        PushApp(SDL_APP_DIDENTERFOREGROUND);
    };
    struct Script : public engine::Component {
        int frames = 0;
        void Update() override {
            // Only the first of the two background events is pushed, so the pause, and with it the
            // sleep, has to come from this one.
            if (++frames == 3)
                PushApp(SDL_APP_WILLENTERBACKGROUND);
            // Two frames after the third, so that at least one frame runs between the return and
            // the quit.
            if (frames == 5)
                PushQuit();
        }
    };
    engine::GameObject::Create("Script")->AddComponent<Script>();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    sdl->Run();

    const std::size_t focus = rec->Find("focus");
    // If "focus" is missing, the first search gives the size and this one gives it too, so the
    // assert below catches both cases.
    const std::size_t next = rec->Find("frame", focus);
    ASSERT_LT(next, rec->log.size()) << "a frame ran after the return";
    const double before = rec->log[rec->Find("blur")].realSeconds;
    // "blur" is written before the sleep and the frame after it, so a clock that ran on would show
    // at least 0.4 s between them. Less than 0.2 s means the time away was left out, with room for
    // a slow machine.
    EXPECT_LT(rec->log[next].realSeconds - before, away / 2)
        << "the frame after the return was given the time away";
}

}  // namespace
