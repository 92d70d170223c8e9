/*
 * Makes a hole in a raycast blocker: points inside the target image's rectangle are reported as
 * not hit, so the event can reach what lies beneath.
 */
#include "ui/util/EventPenetrateProxy.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace island {

bool EventPenetrateProxy::IsRaycastLocationValid(glm::vec2 screenPoint,
                                                 const engine::ICanvasCamera* eventCamera) {
    engine::Image* image = target.Get();
    // Without a target there is no hole, and every point counts as hit.
    if (!image || !image->rectTransform())
        return true;
    return !engine::RectTransformUtility::RectangleContainsScreenPoint(*image->rectTransform(),
                                                                       screenPoint, eventCamera);
}

void EventPenetrateProxy::RemapReferences(const engine::CloneMap& map) {
    // A clone's hole follows the image in its own copy.
    target = map.Map(target.Get());
}

}  // namespace island
