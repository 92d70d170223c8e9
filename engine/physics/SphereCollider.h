#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A ball; it grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
  public:
    float Radius() const { return radius; }
    void SetRadius(float r);
    ColliderShape WorldShape(const glm::vec3& lossyScale) const override;

  private:
    float radius = 0.5f;
};

}  // namespace engine
