/*
 * Turns screen points into rays and intersects them with a rectangle's plane, which is z = 0 in
 * the rectangle's own space. ScreenPointToLocalPoint does the arithmetic from a bare matrix; the
 * variant taking a RectTransform syncs it before reading that matrix. The world point and the
 * containment test are both derived from the local point. No state is kept between calls.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include <glm/matrix.hpp>

#include "engine/ui/RectTransform.h"

namespace engine {

Ray RectTransformUtility::ScreenPointToRay(const ICanvasCamera* camera, glm::vec2 screenPoint) {
    if (camera)
        return camera->ScreenPointToRay(screenPoint);
    return {{screenPoint, 0.f}, {0.f, 0.f, 1.f}};
}

glm::vec2 RectTransformUtility::WorldToScreenPoint(const ICanvasCamera* camera,
                                                   const glm::vec3& world) {
    if (camera) {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    return {world.x, world.y};
}

bool RectTransformUtility::ScreenPointToLocalPoint(const glm::mat4& localToWorld,
                                                   glm::vec2 screenPoint,
                                                   const ICanvasCamera* camera, glm::vec2& local) {
    const Ray ray = ScreenPointToRay(camera, screenPoint);
    const glm::mat4 inverse = glm::inverse(localToWorld);
    const glm::vec3 o(inverse * glm::vec4(ray.origin, 1.f));
    // w is 0 here and 1 for the origin, so the matrix's translation moves the origin but leaves
    // the direction alone.
    const glm::vec3 d(inverse * glm::vec4(ray.direction, 0.f));
    if (std::abs(d.z) < 1e-12f)
        return false;  // the ray runs along the rectangle's plane
    // Solves o.z + t * d.z = 0: an origin at z = -10 with d.z = 2 meets the plane at t = 5.
    const float t = -o.z / d.z;
    // An overlay canvas's ray is a line through the screen; a camera sees
    // only what is in front of it.
    if (camera && t < 0.f)
        return false;
    local = {o.x + t * d.x, o.y + t * d.y};
    // Rejects the infinities or NaNs that inverting a singular matrix (a scale of 0, say) can
    // give. `local` is already written by then, so it counts only when the result is true.
    return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              glm::vec2 screenPoint,
                                                              const ICanvasCamera* camera,
                                                              glm::vec2& local) {
    rect.Sync();
    return ScreenPointToLocalPoint(rect.LocalToWorldMatrix(), screenPoint, camera, local);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              glm::vec2 screenPoint,
                                                              const ICanvasCamera* camera,
                                                              glm::vec3& world) {
    glm::vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local))
        return false;
    world = rect.TransformPoint({local, 0.f});
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        glm::vec2 screenPoint,
                                                        const ICanvasCamera* camera) {
    glm::vec2 local;
    // The && matters: `local` is unset when the ray misses the plane.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
           rect.GetRect().Contains(local);
}

}  // namespace engine
