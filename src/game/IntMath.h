#pragma once

#include <cstdint>
#include <limits>

namespace island {

// a + b held within the range of int: counters read from a save can be
// anything, and a sum past the range must not wrap into a negative balance.
inline int AddClamped(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

// base + step x count, held within the range of int.
inline int LinearClamped(int base, int step, int count) {
    const std::int64_t v =
        static_cast<std::int64_t>(base) + static_cast<std::int64_t>(step) * count;
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace island
