#pragma once

#include <string>

#include "engine/object/Color.h"
#include "engine/object/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderListed.h"

namespace engine {

// Draws a mesh with a material at its object's transform, if its object's
// layer is in the camera's culling mask. Mesh and material are shared
// (several renderers draw the same); `tint` multiplies the material's colour
// for this renderer alone, so one object can be dimmed or highlighted
// without a material of its own.
class MeshRenderer : public Component {
  public:
    MeshPtr mesh;
    MaterialPtr material;  // null: plain white
    Color tint = colors::white;

    // A registered mesh named in a template, looked up when first drawn (so
    // a mesh made on demand is made only for a game that draws it), or one
    // not known when the template was read (registered later); GetMesh()
    // looks it up.
    std::string meshName;

    // The mesh to draw, or null when there is none.
    const engine::Mesh* GetMesh();
    // Material colour x tint.
    Color FinalColor() const;
    // The mesh's bounds carried into world space (empty at the origin of the
    // object when there is no mesh).
    Bounds WorldBounds();

    void OnEnable() override { listed.Join(this); }
    void OnDisable() override { listed.Leave(); }

  private:
    detail::RenderListed<MeshRenderer> listed;
};

}  // namespace engine
