#pragma once

#include <algorithm>

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// An axis-aligned box: centre and half sizes (extents), in whatever space the
// owner says (a mesh: its own; a renderer's world bounds: world).
struct Bounds {
    glm::vec3 center{0.f};
    glm::vec3 extents{0.f};

    static Bounds FromMinMax(const glm::vec3& lo, const glm::vec3& hi) {
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }

    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    glm::vec3 Size() const { return extents * 2.f; }

    void Encapsulate(const glm::vec3& p) {
        *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p));
    }
    void Encapsulate(const Bounds& b) {
        *this = FromMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max()));
    }
    bool Contains(const glm::vec3& p) const {
        const glm::vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& b) const {
        const glm::vec3 d = glm::abs(b.center - center);
        const glm::vec3 r = extents + b.extents;
        return d.x <= r.x && d.y <= r.y && d.z <= r.z;
    }

    // The axis-aligned box around this box carried by an affine matrix.
    Bounds Transformed(const glm::mat4& m) const {
        const glm::vec3 c(m * glm::vec4(center, 1.f));
        glm::vec3 e(0.f);
        for (int col = 0; col < 3; ++col)
            e += glm::abs(glm::vec3(m[col])) * extents[col];
        return {c, e};
    }
};

}  // namespace engine
