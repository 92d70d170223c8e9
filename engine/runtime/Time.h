#pragma once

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

class Time {
  public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeSinceStart();
    static float UnscaledTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::uint64_t FrameCount();
    static TimeState& State();
};

}  // namespace engine
