#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/Image.h"

namespace island {

// A hole in a full-screen blocker: on an image that catches every press, it
// lets the presses over `target` through to what lies beneath (the one
// button a tutorial step wants pressed). Without a target it blocks all.
class EventPenetrateProxy : public engine::Component, public engine::ICanvasRaycastFilter {
  public:
    engine::Ref<engine::Image> target;

    void SetTarget(engine::Image* image) { target = image; }

    // True (caught here) unless the point lies over the target's rectangle.
    bool IsRaycastLocationValid(glm::vec2 screenPoint,
                                const engine::ICanvasCamera* eventCamera) override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace island
