/*
 * Runs an engine frame by frame on a fixed time step. Step is the one place where a frame is run:
 * it delivers the queued events, runs the engine's frame and counts it, and RunFor, RunRealtime
 * and Tap are built on it. Pointer and touch calls bypass that queue and feed the input system at
 * once, so they need a later Step to take effect.
 */
#include "engine/backend/headless/HeadlessDriver.h"

#include <cassert>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/input/InputSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/BootClock.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// A rate of zero or less falls back to 60 frames per second, which also keeps the step finite.
HeadlessDriver::HeadlessDriver(Engine& engine, float framesPerSecond)
    : engine(&engine), step(1.f / (framesPerSecond > 0.f ? framesPerSecond : 60.f)) {
    // Nothing draws a headless run: its particles need no simulating.
    if (RenderWorld* world = engine.GetSystem<RenderWorld>())
        world->SetDrawn(false);
}

void HeadlessDriver::DeliverEvents() {
    if (events.empty())
        return;
    // Swapped out first, so an event queued by a handler lands in the other list and waits for the
    // next frame instead of growing the vector being walked.
    delivering.swap(events);
    for (const Event& e : delivering) {
        switch (e.kind) {
            case Event::Kind::Focus:
                engine->NotifyFocus(e.value);
                break;
            case Event::Kind::Pause:
                engine->NotifyPause(e.value);
                break;
            case Event::Kind::Quit:
                engine->NotifyQuit();
                engine->RequestQuit();
                break;
        }
    }
    delivering.clear();
}

// Runs the full count even if a quit is requested on the way; RunFor and RunRealtime step one
// frame at a time so that they can check between frames.
void HeadlessDriver::Step(int count) {
    for (int i = 0; i < count; ++i) {
        DeliverEvents();
        engine->Frame(step);
        if (++frames == 1)
            BootClock::MarkFirstFrame();
    }
}

void HeadlessDriver::RunFor(double seconds) {
    // Rounded, not truncated: at 60 frames per second the float step is slightly over 1/60, so 1 s
    // divides to just under 60 and truncating would lose a frame.
    const auto n = static_cast<long long>(std::llround(seconds / step));
    for (long long i = 0; i < n && !engine->QuitRequested(); ++i)
        Step(1);
}

void HeadlessDriver::RunRealtime(double seconds) {
    using clock = std::chrono::steady_clock;
    const auto n = static_cast<long long>(std::llround(seconds / step));
    auto next = clock::now();
    for (long long i = 0; i < n && !engine->QuitRequested(); ++i) {
        Step(1);
        // Added to the last due time, not to the present time, so a late frame is made up by
        // shorter waits and the pace does not drift.
        next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(step));
        std::this_thread::sleep_until(next);
    }
}

void HeadlessDriver::QueueFocus(bool focused) {
    events.push_back({Event::Kind::Focus, focused});
}
void HeadlessDriver::QueuePause(bool paused) {
    events.push_back({Event::Kind::Pause, paused});
}
void HeadlessDriver::QueueQuit() {
    events.push_back({Event::Kind::Quit, true});
}

void HeadlessDriver::Quit() {
    engine->NotifyQuit();
    engine->RequestQuit();
}

InputSystem& HeadlessDriver::Input() const {
    auto* input = engine->GetSystem<InputSystem>();
    assert(input && "the engine has no input system");
    return *input;
}

void HeadlessDriver::SetScreenSize(int width, int height) {
    if (auto* ui = engine->GetSystem<UiSystem>())
        ui->SetScreenSize({width, height});
}

void HeadlessDriver::PressPointer(glm::vec2 point) {
    // The move goes in before the button, so the pointer is already at the point when the press
    // arrives.
    Input().FeedMouseMove(point);
    Input().FeedMouseButton(0, true, point);
}

void HeadlessDriver::MovePointer(glm::vec2 point) {
    Input().FeedMouseMove(point);
}

void HeadlessDriver::ReleasePointer(glm::vec2 point) {
    Input().FeedMouseMove(point);
    Input().FeedMouseButton(0, false, point);
}

void HeadlessDriver::TouchDown(int fingerId, glm::vec2 point) {
    Input().FeedTouchDown(fingerId, point);
}

void HeadlessDriver::TouchMove(int fingerId, glm::vec2 point) {
    Input().FeedTouchMove(fingerId, point);
}

void HeadlessDriver::TouchUp(int fingerId, glm::vec2 point) {
    Input().FeedTouchUp(fingerId, point);
}

void HeadlessDriver::TouchCancel(int fingerId) {
    Input().FeedTouchCancel(fingerId);
}

void HeadlessDriver::Tap(glm::vec2 point, int fingerId) {
    TouchDown(fingerId, point);
    // This frame lets the game see the finger down before it lifts; without it both would reach
    // the same frame.
    Step(1);
    TouchUp(fingerId, point);
    Step(1);
}

}  // namespace engine
