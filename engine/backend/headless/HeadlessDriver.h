#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Engine;
class InputSystem;

// Drives an engine without a window: a fixed time step per frame, and
// application events queued by the caller, delivered at the start of the next
// frame as a window backend would deliver them.
class HeadlessDriver {
  public:
    HeadlessDriver(Engine& engine, float framesPerSecond = 60.f);

    float StepSeconds() const { return step; }
    void Step(int frames = 1);
    // Steps frames until `seconds` of simulated real time have passed.
    void RunFor(double seconds);
    // As RunFor, but paced to the wall clock (for play without a window).
    void RunRealtime(double seconds);
    std::uint64_t Frames() const { return frames; }

    void QueueFocus(bool focused);
    void QueuePause(bool paused);
    void QueueQuit();
    // The quit path of the game: the quit notification, delivered now.
    void Quit();

    // The screen the UI lays out for, in pixels (750 x 1334 until set).
    void SetScreenSize(int width, int height);

    // Pointer input at screen points (pixels from the lower-left corner, y
    // up), seen by the game from the next frame on. The mouse pointer:
    void PressPointer(glm::vec2 point);  // moves there, then presses the left button
    void MovePointer(glm::vec2 point);
    void ReleasePointer(glm::vec2 point);
    // Fingers, each with its own id:
    void TouchDown(int fingerId, glm::vec2 point);
    void TouchMove(int fingerId, glm::vec2 point);
    void TouchUp(int fingerId, glm::vec2 point);
    void TouchCancel(int fingerId);
    // A finger tap: down, one frame, up, one frame (two frames stepped).
    void Tap(glm::vec2 point, int fingerId = 0);

  private:
    struct Event {
        enum class Kind { Focus, Pause, Quit } kind;
        bool value;
    };
    void DeliverEvents();
    InputSystem& Input() const;

    Engine* engine;
    float step;
    std::uint64_t frames = 0;
    std::vector<Event> events;
    std::vector<Event> delivering;
};

}  // namespace engine
