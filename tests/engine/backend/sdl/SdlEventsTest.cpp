#include <SDL.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OffscreenGl.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/render/Screen.h"

namespace {

using testing_support::OffscreenGlTest;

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
    SDL_PushEvent(&e);
}

void PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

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
    sdl->Run();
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
    EXPECT_FLOAT_EQ(t.position.y, static_cast<float>(height - 1 - 20));
    EXPECT_TRUE(engine::Input::GetMouseButton(0));
}

TEST_F(OffscreenGlTest, LosingFocusLetsGoOfHeldTouches) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 50);
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    PushQuit();
    sdl->Run();
    Eng().Frame(1.f / 60.f);
    Eng().Frame(1.f / 60.f);
    Eng().Frame(1.f / 60.f);
    EXPECT_EQ(engine::Input::TouchCount(), 0);
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
}

}  // namespace
