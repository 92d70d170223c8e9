#pragma once

#include "engine/object/Ref.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/Image.h"
#include "engine/ui/PolygonCollider2D.h"

namespace island {

// An invisible touch area in the shape of the polygon collider on its
// object: it draws nothing and takes the presses inside the polygon only (a
// diagonal or round button over a picture).
class NonRectangularButtonImage : public engine::Image, public engine::ICanvasRaycastFilter {
  public:
    NonRectangularButtonImage() = default;
    NonRectangularButtonImage(const NonRectangularButtonImage& other) : engine::Image(other) {}

    // The polygon beside it, found on first use; null when there is none.
    engine::PolygonCollider2D* Polygon();

    bool IsRaycastLocationValid(glm::vec2 screenPoint,
                                const engine::ICanvasCamera* eventCamera) override;

  protected:
    void OnPopulateMesh(engine::UiMesh& mesh, const engine::Rect& rect) override;

  private:
    engine::Ref<engine::PolygonCollider2D> areaPolygon;
};

}  // namespace island
