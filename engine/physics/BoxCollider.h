#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` in the object's space (a land tile, a float, a fish).
class BoxCollider : public Collider {
  public:
    glm::vec3 Size() const { return size; }
    void SetSize(const glm::vec3& s);
    ColliderShape WorldShape(const glm::vec3& lossyScale) const override;

  private:
    glm::vec3 size{1.f};
};

}  // namespace engine
