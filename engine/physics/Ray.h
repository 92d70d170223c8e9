#pragma once

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine {

// A half-line in world space. The direction is kept at unit length; a zero
// direction stays zero and no query along it hits anything.
struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};

    Ray() = default;
    Ray(const glm::vec3& origin, const glm::vec3& dir)
        : origin(origin), direction(Normalized(dir)) {}

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }

    static glm::vec3 Normalized(const glm::vec3& d) {
        const float len2 = glm::dot(d, d);
        return len2 > 0.f ? d / std::sqrt(len2) : glm::vec3(0.f);
    }
};

}  // namespace engine
