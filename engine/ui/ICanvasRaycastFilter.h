#pragma once

#include <glm/vec2.hpp>

namespace engine {

class ICanvasCamera;

// A component that narrows where the graphics on its object and below it
// can be hit: a press at `screenPoint` (pixels, lower-left origin) reaches
// them only where every such filter answers true. `eventCamera` is the camera
// of the canvas that was hit, null for an overlay canvas.
class ICanvasRaycastFilter {
  public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(glm::vec2 screenPoint,
                                        const ICanvasCamera* eventCamera) = 0;
};

}  // namespace engine
