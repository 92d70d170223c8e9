#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one source of randomness, seeded, so that a run is reproducible from
// its seed. Static calls draw from the current engine's generator.
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : engine(seed) {}
    void Seed(std::uint64_t seed) { engine.seed(seed); }

    // Integer in [minInclusive, maxExclusive); min when the range is empty.
    int NextRange(int minInclusive, int maxExclusive);
    // Integer in [minInclusive, maxInclusive].
    int NextInclusive(int minInclusive, int maxInclusive);
    // Float in [min, max].
    float NextRange(float min, float max);
    // Float in [0, 1].
    float NextValue();

    static int Range(int minInclusive, int maxExclusive);
    static int RangeInclusive(int minInclusive, int maxInclusive);
    static float Range(float min, float max);
    static float Value();
    static Random& Current();

    std::mt19937_64& Generator() { return engine; }

  private:
    std::mt19937_64 engine;
};

}  // namespace engine
