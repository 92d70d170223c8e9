#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/physics/Ray.h"

namespace engine {

// What the UI needs of a camera: conversions between world points and screen
// points. Screen points are pixels from the lower-left corner of the screen, y
// up; a screen point's z is the distance in front of the camera along its
// viewing direction. The scene camera implements it; a screen-space overlay
// canvas has no camera (null), its world space being screen pixels. The
// scene camera (engine/render) has these very operations.
class ICanvasCamera {
  public:
    // Everything that decides where screen points land in the world: equal
    // lenses map the screen alike, so a canvas laid out through one need not
    // be laid out again.
    struct Lens {
        std::uint64_t pose = 0;  // the latest change stamp of the camera's transform chain
        glm::vec4 pixelRect{0.f};
        glm::vec4 projection{0.f};  // orthographic flag, vertical field or half height, near, far
        bool operator==(const Lens&) const = default;
    };

    virtual ~ICanvasCamera() = default;
    virtual Lens CanvasLens() const = 0;
    virtual glm::vec3 WorldToScreenPoint(const glm::vec3& world) const = 0;
    virtual glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const = 0;
    virtual Ray ScreenPointToRay(const glm::vec2& screen) const = 0;
};

// A camera given by its view and projection matrices and its viewport in
// screen pixels (x, y of the lower-left corner, width, height). Works for
// perspective and orthographic projections and either depth convention.
class ViewProjectionCamera : public ICanvasCamera {
  public:
    ViewProjectionCamera() = default;
    ViewProjectionCamera(const glm::mat4& view, const glm::mat4& projection, glm::vec4 viewport) {
        Set(view, projection, viewport);
    }
    void Set(const glm::mat4& view, const glm::mat4& projection, glm::vec4 viewport);

    Lens CanvasLens() const override { return {sets, viewport, {}}; }
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const override;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const override;
    Ray ScreenPointToRay(const glm::vec2& screen) const override;

    glm::vec3 Position() const { return eye; }
    glm::vec3 Forward() const { return forward; }

  private:
    glm::vec3 Unproject(glm::vec2 screen, float ndcZ) const;

    glm::mat4 viewProjection{1.f};
    glm::mat4 inverseViewProjection{1.f};
    glm::vec4 viewport{0.f, 0.f, 1.f, 1.f};
    glm::vec3 eye{0.f};
    glm::vec3 forward{0.f, 0.f, 1.f};
    bool orthographic = false;
    std::uint64_t sets = 0;  // counts Set calls: a new view is a new lens
};

}  // namespace engine
