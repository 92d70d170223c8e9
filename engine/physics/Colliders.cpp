/*
 * Ties colliders to the physics world and turns each kind's settings into a shape in world units.
 * Enabling adds a collider to the current world, disabling or destroying it takes it out, and the
 * setters mark it changed while it is in one. Sizes go through abs, so a mirrored object's
 * negative scale still gives a non-negative shape.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

// ---- Collider ------------------------------------------------------------

Collider::Collider(const Collider& other)
    : Component(other), isTrigger(other.isTrigger), center(other.center) {}

Collider::~Collider() {
    if (world)
        world->Remove(*this);
}

void Collider::SetCenter(const glm::vec3& c) {
    center = c;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (world)
        world->MarkChanged(*this);
}

void Collider::OnEnable() {
    // A collider already in a world is not added twice; with no current world it stays out until
    // enabled again.
    if (!world) {
        if (PhysicsWorld* w = PhysicsWorld::Current())
            w->Add(*this);
    }
}

void Collider::OnDisable() {
    if (world)
        world->Remove(*this);
}

// ---- The three shapes ----------------------------------------------------

namespace {

float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

}  // namespace

void BoxCollider::SetSize(const glm::vec3& s) {
    size = s;
    ShapeChanged();
}

ColliderShape BoxCollider::WorldShape(const glm::vec3& scale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.halfExtents = glm::abs(size * scale) * 0.5f;
    return shape;
}

void SphereCollider::SetRadius(float r) {
    radius = r;
    ShapeChanged();
}

// A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, -3, 2) becomes
// 1.5.
ColliderShape SphereCollider::WorldShape(const glm::vec3& scale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.radius = std::abs(radius) * MaxAbs(MaxAbs(scale.x, scale.y), scale.z);
    return shape;
}

void CapsuleCollider::SetRadius(float r) {
    radius = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction d) {
    direction = d;
    ShapeChanged();
}

// The length grows with the capsule's own axis and the radius with the larger of the other two.
// Radius 0.5 and height 2 along Y at scale (1, 3, 2) give radius 1, length 6 and straight 4; at
// (2, 0.5, 2) the length 1 is below two radii, so straight is 0.
ColliderShape CapsuleCollider::WorldShape(const glm::vec3& scale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    // The axis indexes scale below, so it is held to 0..2 whatever value the enum carries.
    shape.axis = std::clamp(static_cast<int>(direction), 0, 2);
    const int a = shape.axis, b = (a + 1) % 3, c = (a + 2) % 3;
    shape.radius = std::abs(radius) * MaxAbs(scale[b], scale[c]);
    const float length = std::abs(height * scale[a]);
    shape.straight = std::max(0.f, length - 2.f * shape.radius);
    return shape;
}

}  // namespace engine
