#pragma once

#include <cstddef>

namespace engine {

struct TimeState;

// A per-frame service of the engine (tweens, audio, physics sync...). Systems
// advance in the phase they name, in the order they were installed.
class EngineSystem {
  public:
    enum class Phase {
        FrameStart,     // frame step 1: input state and pointer events, before the clock
        AfterUpdate,    // after the update pass, before routines
        AfterRoutines,  // frame step 5: tweens
        EndOfFrame,     // after deferred destroys
    };
    static constexpr std::size_t kPhaseCount = 4;
    virtual ~EngineSystem() = default;
    virtual Phase GetPhase() const = 0;  // fixed: read once, when the system is installed
    virtual void Advance(const TimeState& time) = 0;
};

}  // namespace engine
