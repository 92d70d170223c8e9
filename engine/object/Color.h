#pragma once

#include <glm/vec4.hpp>

namespace engine {

// Linear RGBA, each channel 0..1 (r, g, b, a).
using Color = glm::vec4;

namespace colors {
inline constexpr Color white{1.f, 1.f, 1.f, 1.f};
inline constexpr Color black{0.f, 0.f, 0.f, 1.f};
inline constexpr Color clear{0.f, 0.f, 0.f, 0.f};
}  // namespace colors

}  // namespace engine
