/*
 * Draws integers and floats from one seeded generator, so within one build the same seed and the
 * same order of calls give the same values again. The static functions forward to the current
 * engine's generator and need a running engine.
 */
#include "engine/runtime/Random.h"

#include "engine/runtime/Engine.h"

namespace engine {

int Random::NextRange(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // The range is not empty here, so maxExclusive - 1 cannot overflow; (3, 5) draws 3 or 4.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine);
}

int Random::NextInclusive(int minInclusive, int maxInclusive) {
    if (maxInclusive < minInclusive)
        std::swap(minInclusive, maxInclusive);
    return std::uniform_int_distribution<int>(minInclusive, maxInclusive)(engine);
}

float Random::NextRange(float min, float max) {
    if (max < min)
        std::swap(min, max);
    const double u = std::generate_canonical<double, 53>(engine);  // [0, 1)
    // Even with u below 1, rounding to float can give max itself.
    return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

float Random::NextValue() {
    return NextRange(0.f, 1.f);
}

Random& Random::Current() {
    return Engine::Current().GetRandom();
}
int Random::Range(int minInclusive, int maxExclusive) {
    return Current().NextRange(minInclusive, maxExclusive);
}
int Random::RangeInclusive(int minInclusive, int maxInclusive) {
    return Current().NextInclusive(minInclusive, maxInclusive);
}
float Random::Range(float min, float max) {
    return Current().NextRange(min, max);
}
float Random::Value() {
    return Current().NextValue();
}

}  // namespace engine
