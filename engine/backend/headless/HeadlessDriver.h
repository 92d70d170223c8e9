#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Engine;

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

  private:
    struct Event {
        enum class Kind { Focus, Pause, Quit } kind;
        bool value;
    };
    void DeliverEvents();

    Engine* engine;
    float step;
    std::uint64_t frames = 0;
    std::vector<Event> events;
    std::vector<Event> delivering;
};

}  // namespace engine
