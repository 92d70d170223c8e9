/*
 * Stores a negative time scale as 0 and gives WaitForSeconds the scaled clock.
 */
#include "engine/runtime/Time.h"

#include <algorithm>

#include "engine/runtime/Engine.h"

namespace engine {

void Time::SetTimeScale(float scale) {
    State().timeScale = std::max(0.f, scale);
}

float WaitForSeconds::Now() {
    return Time::TimeSinceStart();
}

}  // namespace engine
