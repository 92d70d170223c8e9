/*
 * Works out the mesh, colour and world bounds a renderer draws with; WorldBounds() goes through
 * GetMesh(), so asking for bounds can trigger the lookup by name.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/object/Transform.h"
#include "engine/render/RenderWorld.h"

namespace engine {

const engine::Mesh* MeshRenderer::GetMesh() {
    // While mesh is still null, each call looks again.
    if (!mesh && !meshName.empty()) {
        if (RenderWorld* world = RenderWorld::Current())
            mesh = world->FindMesh(meshName);
    }
    return mesh.get();
}

Color MeshRenderer::FinalColor() const {
    return (material ? material->color : colors::white) * tint;
}

Bounds MeshRenderer::WorldBounds() {
    const glm::mat4 m = transform().LocalToWorldMatrix();
    if (const engine::Mesh* drawn = GetMesh())
        return drawn->bounds.Transformed(m);
    return {glm::vec3(m[3]), glm::vec3(0.f)};
}

}  // namespace engine
