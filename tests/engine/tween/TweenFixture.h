#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace engine {

// A headless engine at 60 frames a second, with a float to tween and a trace
// of what callbacks ran.
class TweenTest : public testing_support::EngineTest {
  protected:
    static constexpr int kFps = 60;

    // Steps the frames that make up `seconds` of game time at time scale 1.
    void Run(double seconds) { Step(static_cast<int>(std::lround(seconds * kFps))); }

    TweenSystem& Tweens() { return *Eng().GetSystem<TweenSystem>(); }

    // A tween of `value` to `end`.
    Tween Value(float& value, float end, float duration) {
        return tween::To([&value] { return value; }, [&value](float v) { value = v; }, end,
                         duration);
    }
    // The same, writing "start <name>" to the trace when it reads its start value.
    Tween Traced(std::string name, float& value, float end, float duration) {
        return tween::To(
                   [this, name, &value] {
                       trace.push_back("start " + name);
                       return value;
                   },
                   [&value](float v) { value = v; }, end, duration)
            .OnComplete([this, name] { trace.push_back("end " + name); });
    }
    std::function<void()> Mark(std::string name) {
        return [this, name] { trace.push_back(name); };
    }

    std::vector<std::string> trace;
};

}  // namespace engine
