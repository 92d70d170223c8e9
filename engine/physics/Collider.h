#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/object/Component.h"
#include "engine/render/Bounds.h"

namespace engine {

class PhysicsWorld;

// A collider's shape in world units, at its object's current scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // sphere, capsule
    float straight = 0.f;         // capsule: distance between its two sphere centres
    int axis = 1;                 // capsule: 0 X, 1 Y, 2 Z
    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

// A shape on an object that physics queries hit. It sits at `center` in the
// object's space, turns with the object, and grows with its scale. Colliders
// of inactive objects, disabled ones and those of objects being destroyed
// are not hit. Queries see a collider where its transform is at the moment
// of the query: a moved object is brought up to date first.
class Collider : public Component {
  public:
    bool isTrigger = false;  // hit unless a query ignores triggers

    Collider() = default;
    Collider(const Collider& other);  // settings only; a copy joins the world on its own
    ~Collider() override;

    glm::vec3 Center() const { return center; }
    void SetCenter(const glm::vec3& c);

    // The world shape for a scale (each kind says how it grows).
    virtual ColliderShape WorldShape(const glm::vec3& lossyScale) const = 0;
    // The world box around the collider as the last query saw it.
    Bounds WorldBounds() const { return worldBounds; }
    // In a world with a finite pose and size: what queries can hit.
    bool IsQueryable() const { return queryable; }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // A size changed: the shape is rebuilt before the next query.
    void ShapeChanged();

  private:
    friend class PhysicsWorld;

    glm::vec3 center{0.f};
    PhysicsWorld* world = nullptr;  // set while in a world
    int slot = -1;                  // index in the world's body table
    bool queryable = false;         // has a finite pose and shape
    Bounds worldBounds;
};

}  // namespace engine
