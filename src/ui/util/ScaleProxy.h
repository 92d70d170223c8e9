#pragma once

#include <glm/vec3.hpp>

#include "engine/object/Component.h"

namespace island {

// A pulse: the object's uniform scale grows to maxScale and shrinks to
// minScale and back, at `speed` scale units a second. The turn happens after
// the frame's step, so the scale may pass a limit by one step.
class ScaleProxy : public engine::Component {
  public:
    float maxScale = 1.f;
    float minScale = 1.f;
    float speed = 1.f;     // scale units per second
    float timer = 0.f;     // the current uniform scale
    bool isScale = true;   // growing
    glm::vec3 local{1.f};  // the local scale at creation

    void Awake() override;
    void Update() override;
};

// A constant spin about the object's own axes: Direct x Speed degrees a second.
class RotateSelfProxy : public engine::Component {
  public:
    int Speed = 80;                    // degrees per second
    glm::vec3 Direct{0.f, 0.f, -1.f};  // axis weights

    void Update() override;
};

// Keeps an object upright in the world (identity rotation) whatever its
// parents' rotation: at creation and on Adjust.
class PositionProxy : public engine::Component {
  public:
    void Adjust();
    void Awake() override { Adjust(); }
};

}  // namespace island
