/*
 * Turns a camera's settings and its object's pose into the screen area, matrices, point
 * conversions and rays that drawing and picking need. The calculations read the public fields
 * through PixelRect and the Safe helpers, so bad settings are corrected in one place and the
 * matrices agree with the point conversions. Screen conversions go through viewport space, and
 * viewport points become world points by way of the camera's local space. Main and SetMain share
 * one file-wide reference to the chosen camera.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/GameObject.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

Ref<Camera> chosenMain;

// A divisor that keeps its sign but is never zero.
float NonZero(float v) {
    // Zero counts as positive, so 0 becomes 1e-6 while -1e-9 becomes -1e-6. NaN passes through
    // unchanged, hence the Finite call before it in SafeOrthoSize.
    constexpr float kTiny = 1e-6f;
    return std::abs(v) < kTiny ? (v < 0.f ? -kTiny : kTiny) : v;
}

float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

glm::vec4 Camera::PixelRect() const {
    const float sw = static_cast<float>(Screen::Width());
    const float sh = static_cast<float>(Screen::Height());
    // The origin is clamped first because the size may only fill what is left of the screen. A
    // rect with x 0.75 and width 0.5 on an 800 pixel screen starts at 600 and is cut to 200 wide.
    const float x = std::clamp(Finite(rect.x, 0.f), 0.f, 1.f);
    const float y = std::clamp(Finite(rect.y, 0.f), 0.f, 1.f);
    const float w = std::clamp(Finite(rect.z, 1.f), 0.f, 1.f - x);
    const float h = std::clamp(Finite(rect.w, 1.f), 0.f, 1.f - y);
    return {x * sw, y * sh, std::max(1.f, w * sw), std::max(1.f, h * sh)};
}

ICanvasCamera::Lens Camera::CanvasLens() const {
    std::uint64_t pose = 0;
    // Takes the largest stamp up to the root, since a parent's transform also affects this
    // camera's pose.
    for (const Transform* t = &transform(); t; t = t->Parent())
        pose = std::max(pose, t->ChangeStamp());
    return {pose,
            PixelRect(),
            {orthographic ? 1.f : 0.f, orthographic ? SafeOrthoSize() : TanHalfFov(), SafeNear(),
             SafeFar()}};
}

float Camera::Aspect() const {
    const glm::vec4 r = PixelRect();
    return r.z / r.w;
}

float Camera::SafeNear() const {
    return std::max(Finite(nearClipPlane, 0.3f), 1e-4f);
}

float Camera::SafeFar() const {
    // Built on the corrected near plane, so near 5 and far 2 give a far plane of 5.001.
    return std::max(Finite(farClipPlane, 1000.f), SafeNear() + 1e-3f);
}

float Camera::TanHalfFov() const {
    // Stopping at 179 degrees keeps the half angle below 90, where the tangent has no finite
    // value.
    const float fov = std::clamp(Finite(fieldOfView, 60.f), 1e-3f, 179.f);
    return std::tan(glm::radians(fov) * 0.5f);
}

float Camera::SafeOrthoSize() const {
    return NonZero(Finite(orthographicSize, 5.f));
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // The inverse of the pose without its scale: move the camera to the origin, then undo its
    // rotation, which for a unit quaternion is the conjugate.
    const glm::mat4 worldToLocal = glm::mat4_cast(glm::conjugate(t.Rotation())) *
                                   glm::translate(glm::mat4(1.f), -t.Position());
    return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * worldToLocal;
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (orthographic) {
        const float h = SafeOrthoSize(), w = h * aspect;
        return glm::orthoRH_NO(-w, w, -h, h, SafeNear(), SafeFar());
    }
    const float fov = 2.f * std::atan(TanHalfFov());
    return glm::perspectiveRH_NO(fov, aspect, SafeNear(), SafeFar());
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Transform& t = transform();
    const glm::vec3 local = glm::conjugate(t.Rotation()) * (world - t.Position());
    float halfH = SafeOrthoSize();
    // Behind the camera local.z is negative, which mirrors x and y; callers can tell by the
    // negative z returned. At 90 degrees and aspect 1, local (1, 0, 2) gives halfW 2 and viewport
    // x 0.75.
    if (!orthographic)
        halfH = TanHalfFov() * NonZero(local.z);
    const float halfW = halfH * Aspect();
    return {0.5f + 0.5f * local.x / halfW, 0.5f + 0.5f * local.y / halfH, local.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Transform& t = transform();
    const float halfH = orthographic ? SafeOrthoSize() : TanHalfFov() * viewport.z;
    const float halfW = halfH * Aspect();
    const glm::vec3 local((viewport.x * 2.f - 1.f) * halfW, (viewport.y * 2.f - 1.f) * halfH,
                          viewport.z);
    return t.Position() + t.Rotation() * local;
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    const glm::vec4 r = PixelRect();
    return {(screen.x - r.x) / r.z, (screen.y - r.y) / r.w, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    const glm::vec4 r = PixelRect();
    return {r.x + viewport.x * r.z, r.y + viewport.y * r.w, viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    const glm::vec3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, SafeNear()});
    if (orthographic)
        return Ray(onNear, transform().Forward());
    return Ray(onNear, onNear - transform().Position());
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Camera* Camera::Main() {
    // The choice is not cleared while its camera is disabled, so that camera takes over again once
    // enabled.
    if (Camera* chosen = chosenMain.Get(); chosen && chosen->IsActiveAndEnabled())
        return chosen;
    const RenderWorld* world = RenderWorld::Current();
    if (!world)
        return nullptr;
    for (Camera* c : world->Cameras()) {
        if (c->gameObject().CompareTag(kMainCameraTag))
            return c;
    }
    return nullptr;
}

void Camera::SetMain(Camera* camera) {
    chosenMain = camera;
}

}  // namespace engine
