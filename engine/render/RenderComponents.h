#pragma once

namespace engine {

class ComponentRegistry;

// Camera, Light, MeshRenderer, ParticleSystem, Animator and TextMesh, with
// their template fields (see docs/render.md).
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
