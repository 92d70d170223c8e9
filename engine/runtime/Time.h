#pragma once

#include <cassert>
#include <cstdint>

namespace engine {

// The frame clock of the current engine. All values are seconds.
struct TimeState {
    float deltaTime = 0.f;          // capped real frame time x timeScale
    float unscaledDeltaTime = 0.f;  // capped real frame time
    float time = 0.f;               // scaled time since start
    float unscaledTime = 0.f;       // unscaled time since start
    double realtimeSinceStartup = 0.0;
    float timeScale = 1.f;
    float maximumDeltaTime = 1.f / 3.f;  // a long hitch counts as this much
    std::uint64_t frameCount = 0;
};

// The clock of the current engine. Read many times a frame, so the reads are
// inline; calling them without a running engine is a programming error.
class Time {
  public:
    static float DeltaTime() { return State().deltaTime; }
    static float UnscaledDeltaTime() { return State().unscaledDeltaTime; }
    static float TimeSinceStart() { return State().time; }
    static float UnscaledTime() { return State().unscaledTime; }
    static float TimeScale() { return State().timeScale; }
    static void SetTimeScale(float scale);
    static std::uint64_t FrameCount() { return State().frameCount; }
    static TimeState& State() {
        assert(current && "no engine is running");
        return *current;
    }

  private:
    friend class Engine;
    static inline TimeState* current = nullptr;  // the current engine's; Engine sets it
};

}  // namespace engine
