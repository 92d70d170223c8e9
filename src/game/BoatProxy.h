#pragma once

#include <glm/vec3.hpp>

#include "engine/object/Component.h"

namespace engine {
class RenderWorld;
}

namespace island {

// Rocks a decorative boat: a slow horizontal ellipse around where it
// started, bobbing twice per turn. The boat is for the picture alone (no
// collider, nothing in the game reads where it is), so where nothing draws
// the world only its phase moves on, and it is posed from that phase as soon
// as anything draws it.
class BoatProxy : public engine::Component {
  public:
    static constexpr float MinSpeed = 1.0f;
    static constexpr float MaxSpeed = 1.5f;

    float speed = 1.0f;                     // rocking rate; drawn at start
    glm::vec3 offsetXYZ{0.2f, 0.1f, 0.2f};  // amplitude per axis
    glm::vec3 originalPos{0.f};             // local position at start
    float timer = 0.f;                      // rocking phase

    void Start() override;
    void Update() override;

  private:
    engine::RenderWorld* renderWorld = nullptr;
};

}  // namespace island
