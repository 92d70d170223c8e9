#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/object/Color.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics/Ray.h"
#include "engine/render/RenderListed.h"
#include "engine/ui/ICanvasCamera.h"

namespace engine {

enum class CameraClearFlags {
    SolidColor,  // clear colour and depth to backgroundColor
    Depth,       // clear depth only: draw over the cameras before
    Nothing,     // clear nothing
};

// A view of the world from its object's position, looking along its forward
// (+Z). Perspective or orthographic, over a part of the screen (`rect`, in
// 0..1 of the screen, from the bottom left).
//
// Screen points are pixels from the bottom-left corner of the screen, x to
// the right and y up; their z is a distance in world units from the camera
// along its forward. Viewport points are the same in 0..1 of the camera's
// rect. The object's scale does not affect the view. A camera or world-space
// canvas sees the screen through it.
class Camera : public Component, public ICanvasCamera {
  public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    bool orthographic = false;
    float fieldOfView = 60.f;      // vertical, degrees (perspective)
    float orthographicSize = 5.f;  // half the view's height, world units (orthographic)
    float nearClipPlane = 0.3f;    // world units in front of the camera
    float farClipPlane = 1000.f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    float depth = 0.f;                   // drawing order: lower first
    std::uint32_t cullingMask = ~0u;     // the object layers it draws
    glm::vec4 rect{0.f, 0.f, 1.f, 1.f};  // x, y, width, height in 0..1 of the screen

    // The part of the screen it draws to, in pixels (x, y, width, height),
    // at least one pixel wide and high.
    glm::vec4 PixelRect() const;
    float Aspect() const;  // width / height of PixelRect

    // OpenGL conventions for the renderer: the view matrix takes world points
    // to a right-handed eye space looking down -Z (it mirrors Z); the
    // projection maps that to clip space with depth -1..1. Front faces (see
    // Mesh) come out clockwise in window coordinates: glFrontFace(GL_CW).
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    Lens CanvasLens() const override;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const override;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // z: the distance in front of the camera at which to place the point.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const override;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // From the near plane through the screen point (its z is ignored):
    // perspective rays fan out from the camera, orthographic ones run along
    // its forward.
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const override {
        return ScreenPointToRay(glm::vec3(screen, 0.f));
    }
    Ray ViewportPointToRay(const glm::vec3& viewport) const;

    // The camera the game sees the world through: the one set with SetMain
    // while it is enabled on an active object; otherwise the first camera
    // enabled on an active object tagged "MainCamera" (in the order they were
    // enabled); otherwise null.
    static Camera* Main();
    static void SetMain(Camera* camera);

    void OnEnable() override { listed.Join(this); }
    void OnDisable() override { listed.Leave(); }

  private:
    // The settings made safe for arithmetic (a zero size or a far plane
    // before the near one would otherwise divide by zero).
    float SafeNear() const;
    float SafeFar() const;
    float TanHalfFov() const;
    float SafeOrthoSize() const;

    detail::RenderListed<Camera> listed;
};

}  // namespace engine
