#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/object/Color.h"
#include "engine/object/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class ICanvasCamera;
class RectTransform;

// Base of everything a canvas draws (images, texts): a colour, whether the
// pointer can hit it, and the mesh it draws in its own rectangle. Graphics
// are drawn in hierarchy order, each after its parent and before its later
// siblings; the last drawn under a point is the first hit.
class Graphic : public Component {
  public:
    Graphic() = default;
    Graphic(const Graphic& other);

    Color GetColor() const { return color; }
    void SetColor(Color value);
    // A multiplier set by controls (a pressed button's tint, a toggle's
    // check mark); the colour stays what the game set.
    Color Tint() const { return tint; }
    void SetTint(Color value);
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    // The object's RectTransform (UI objects always have one once awake).
    RectTransform* rectTransform() const;
    // The nearest enabled canvas at or above this object, or null.
    Canvas* canvas() const;

    // The mesh in the graphic's own space, rebuilt when it was marked dirty
    // or the rectangle changed size.
    const UiMesh& Mesh();
    // Bumped by every change of what the graphic shows; renderers compare it
    // to know when to rebuild what they cached.
    std::uint64_t Version() const { return version; }
    void SetVerticesDirty();
    void SetLayoutDirty();
    void SetAllDirty();
    // Runs the mesh effects of the object (outlines) over a mesh; a renderer
    // that builds glyph meshes for texts passes them through it.
    void ApplyMeshEffects(UiMesh& mesh) const;

    // Whether a press at `screenPoint` inside the rectangle reaches this
    // graphic: every raycast filter on its object and its ancestors must
    // agree and every canvas group above must block raycasts. The walk stops
    // above a canvas that sorts on its own.
    virtual bool Raycast(glm::vec2 screenPoint, const ICanvasCamera* eventCamera) const;

    void Awake() override;
    void OnEnable() override { SetAllDirty(); }

  protected:
    // Fills `mesh` (already cleared) for the rectangle `rect`. The default is
    // one quad in the graphic's colour.
    virtual void OnPopulateMesh(UiMesh& mesh, const Rect& rect);

  private:
    Color color = colors::white;
    Color tint = colors::white;
    bool raycastTarget = true;
    bool meshDirty = true;
    Rect meshRect;
    UiMesh mesh;
    std::uint64_t version = 1;
};

// A component that modifies the mesh of the graphic on its object.
class BaseMeshEffect : public Component {
  public:
    virtual void ModifyMesh(UiMesh& mesh) const = 0;
    void OnEnable() override { MarkGraphicDirty(); }
    void OnDisable() override { MarkGraphicDirty(); }

  protected:
    void MarkGraphicDirty() const;
};

// Gives `object` a RectTransform if it has a plain transform.
RectTransform& EnsureRectTransform(GameObject& object);

}  // namespace engine
