/*
 * Converts between screen pixels and world points through a combined view-projection matrix and
 * its inverse. Set works out the matrices, eye and forward direction once, and the conversions
 * only read them. A screen point's z is a distance along the forward direction, not a normalized
 * depth, in both directions of the conversion.
 */
#include "engine/ui/ICanvasCamera.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine {

void ViewProjectionCamera::Set(const glm::mat4& view, const glm::mat4& projection, glm::vec4 vp) {
    static std::uint64_t setsEver = 0;  // global: two cameras never share a lens by chance
    sets = ++setsEver;
    viewProjection = projection * view;
    inverseViewProjection = glm::inverse(viewProjection);
    viewport = vp;
    // A perspective projection puts the view depth in w; an orthographic one
    // leaves w at 1.
    orthographic = projection[3][3] == 1.f && projection[2][3] == 0.f;
    eye = glm::vec3(glm::inverse(view)[3]);
    const glm::vec2 centre{vp.x + vp.z * 0.5f, vp.y + vp.w * 0.5f};
    // Unproject reads the inverse matrix and the viewport, so both must be stored before this
    // line.
    forward = glm::normalize(Unproject(centre, 1.f) - Unproject(centre, 0.f));
    if (orthographic) {
        // The eye of an orthographic camera is on the centre ray.
        const glm::vec3 onRay = Unproject(centre, 0.f);
        eye = onRay - forward * glm::dot(onRay - eye, forward);
    }
}

glm::vec3 ViewProjectionCamera::Unproject(glm::vec2 screen, float ndcZ) const {
    const glm::vec4 ndc{(screen.x - viewport.x) / viewport.z * 2.f - 1.f,
                        (screen.y - viewport.y) / viewport.w * 2.f - 1.f, ndcZ, 1.f};
    const glm::vec4 w = inverseViewProjection * ndc;
    return glm::vec3(w) / w.w;
}

glm::vec3 ViewProjectionCamera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.f);
    // A point level with a perspective eye has w near zero; the tiny substitute keeps the division
    // finite.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const glm::vec2 ndc{clip.x / w, clip.y / w};
    return {viewport.x + (ndc.x + 1.f) * 0.5f * viewport.z,
            viewport.y + (ndc.y + 1.f) * 0.5f * viewport.w, glm::dot(world - eye, forward)};
}

Ray ViewProjectionCamera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec3 a = Unproject(screen, 0.f);
    const glm::vec3 b = Unproject(screen, 1.f);
    const glm::vec3 dir = glm::normalize(b - a);
    // Orthographic rays are parallel, so each starts at its own pixel, moved along the ray to the
    // plane through the eye. Perspective rays all start at the eye.
    if (orthographic)
        return {a - dir * glm::dot(a - eye, forward), dir};
    return {eye, dir};
}

glm::vec3 ViewProjectionCamera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Ray ray = ScreenPointToRay({screen.x, screen.y});
    // The depth is measured along `forward` while the ray may slant, so the length is depth
    // divided by the cosine between them: at 60 degrees off axis `along` is 0.5, and a depth of 10
    // lies 20 units along the ray.
    const float along = glm::dot(ray.direction, forward);
    return ray.origin + ray.direction * (std::abs(along) > 1e-12f ? screen.z / along : 0.f);
}

}  // namespace engine
