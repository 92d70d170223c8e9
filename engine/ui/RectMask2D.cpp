/*
 * Requests a RectTransform on Awake and accepts a raycast only at screen points within that
 * rectangle; an object without a RectTransform accepts every point.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void RectMask2D::Awake() {
    EnsureRectTransform(gameObject());
}

bool RectMask2D::IsRaycastLocationValid(glm::vec2 screenPoint, const ICanvasCamera* eventCamera) {
    const auto* rt = gameObject().GetComponent<RectTransform>();
    return !rt || RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera);
}

}  // namespace engine
