#pragma once

#include "engine/object/Component.h"
#include "engine/ui/ICanvasRaycastFilter.h"

namespace engine {

// Clips the UI below it to its rectangle: nothing outside is drawn, and
// nothing outside can be hit (a scroll view's viewport).
class RectMask2D : public Component, public ICanvasRaycastFilter {
  public:
    bool IsRaycastLocationValid(glm::vec2 screenPoint, const ICanvasCamera* eventCamera) override;
    void Awake() override;
};

}  // namespace engine
