#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A cylinder with round ends along one axis of the object. `height` is the
// whole length, ends included; a height below two radii makes a ball.
class CapsuleCollider : public Collider {
  public:
    enum class Direction { X = 0, Y = 1, Z = 2 };

    float Radius() const { return radius; }
    void SetRadius(float r);
    float Height() const { return height; }
    void SetHeight(float h);
    Direction GetDirection() const { return direction; }
    void SetDirection(Direction d);
    ColliderShape WorldShape(const glm::vec3& lossyScale) const override;

  private:
    float radius = 0.5f;
    float height = 2.f;
    Direction direction = Direction::Y;
};

}  // namespace engine
