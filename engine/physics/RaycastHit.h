#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class GameObject;
class Transform;

// What a query hit. The collider pointer is valid until the end of the frame
// (destruction is deferred); keep an engine::Ref to hold it longer.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.f};   // world point of contact on the collider
    glm::vec3 normal{0.f};  // the collider's surface normal there, unit length
    float distance = 0.f;   // how far the ray or sphere travelled to touch it

    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace engine
