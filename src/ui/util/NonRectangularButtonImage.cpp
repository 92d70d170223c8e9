/*
 * Limits an image's touch area to a polygon: the screen point is projected onto the element's
 * plane, and the world point found there is tested against the collider. The mesh is left empty,
 * so the element takes part in hit tests without being drawn.
 */
#include "ui/util/NonRectangularButtonImage.h"

#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace island {

engine::PolygonCollider2D* NonRectangularButtonImage::Polygon() {
    // The search repeats while the reference is empty, so a collider added later is still found.
    if (!areaPolygon)
        areaPolygon = GetComponent<engine::PolygonCollider2D>();
    return areaPolygon.Get();
}

bool NonRectangularButtonImage::IsRaycastLocationValid(glm::vec2 screenPoint,
                                                       const engine::ICanvasCamera* eventCamera) {
    engine::PolygonCollider2D* polygon = Polygon();
    engine::RectTransform* rect = rectTransform();
    if (!polygon || !rect)
        return false;
    // The press on the element's plane, seen through the canvas's camera.
    glm::vec3 world;
    if (!engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, screenPoint,
                                                                          eventCamera, world))
        return false;
    return polygon->OverlapPoint({world.x, world.y});
}

void NonRectangularButtonImage::OnPopulateMesh(engine::UiMesh& mesh, const engine::Rect&) {
    mesh.Clear();
}

}  // namespace island
