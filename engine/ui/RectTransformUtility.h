#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ui/ICanvasCamera.h"

namespace engine {

class RectTransform;

// Conversions between screen points (pixels from the lower-left corner, y
// up) and UI rectangles, for both kinds of canvas: pass the canvas's event
// camera (Canvas::EventCamera), null for an overlay canvas, whose world space
// is screen pixels.
class RectTransformUtility {
  public:
    // The pointer's ray: through the camera, or straight into an overlay
    // canvas along +z.
    static Ray ScreenPointToRay(const ICanvasCamera* camera, glm::vec2 screenPoint);
    static glm::vec2 WorldToScreenPoint(const ICanvasCamera* camera, const glm::vec3& world);

    // Where the pointer's ray meets the rectangle's plane, in world space.
    // False when it misses the plane (parallel, or behind the camera).
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                   const ICanvasCamera* camera, glm::vec3& world);
    // The same point in the rectangle's own space (its pivot at the origin).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                   const ICanvasCamera* camera, glm::vec2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint,
                                             const ICanvasCamera* camera);

    // As above for an element whose world matrix is already known.
    static bool ScreenPointToLocalPoint(const glm::mat4& localToWorld, glm::vec2 screenPoint,
                                        const ICanvasCamera* camera, glm::vec2& local);
};

}  // namespace engine
