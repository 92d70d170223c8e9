#pragma once

#include <glm/vec3.hpp>

#include "engine/object/Color.h"
#include "engine/object/Component.h"
#include "engine/render/RenderListed.h"

namespace engine {

enum class LightType {
    Directional,  // parallel rays along the object's forward, like the sun
};

// A light of the scene. The renderer lights meshes with the enabled
// directional lights (RenderWorld::Lights()), each shining along its
// object's forward with colour x intensity.
class Light : public Component {
  public:
    LightType type = LightType::Directional;
    Color color = colors::white;
    float intensity = 1.f;

    // The direction the light travels, in world space (unit length).
    glm::vec3 Direction() const;
    // colour x intensity, alpha kept.
    Color Radiance() const { return {glm::vec3(color) * intensity, color.a}; }

    void OnEnable() override { listed.Join(this); }
    void OnDisable() override { listed.Leave(); }

  private:
    detail::RenderListed<Light> listed;
};

}  // namespace engine
