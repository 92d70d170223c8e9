#include "engine/runtime/Time.h"

#include <algorithm>

#include "engine/runtime/Engine.h"

namespace engine {

TimeState& Time::State() {
    return Engine::Current().GetTime();
}
float Time::DeltaTime() {
    return State().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::TimeSinceStart() {
    return State().time;
}
float Time::UnscaledTime() {
    return State().unscaledTime;
}
float Time::TimeScale() {
    return State().timeScale;
}
void Time::SetTimeScale(float scale) {
    State().timeScale = std::max(0.f, scale);
}
std::uint64_t Time::FrameCount() {
    return State().frameCount;
}

float WaitForSeconds::Now() {
    return Time::TimeSinceStart();
}

}  // namespace engine
