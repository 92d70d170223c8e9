#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics/Physics.h"

namespace engine {

class Camera;
class GameObject;

// Pointer events for 3D objects: a press that no UI element takes (the
// event system has nothing under the pointer) is cast from the camera into
// the colliders, and the object hit, or its nearest ancestor that handles
// it, gets pointer-down; at release the object that took the press gets
// pointer-up, and a click when the release's ray meets it again. A
// cancelled touch never clicks. The camera is the one on this object, else
// the main camera. Runs in its object's Update, after the UI's events.
class PhysicsRaycaster : public Component {
  public:
    std::uint32_t eventMask = Physics::kDefaultRaycastLayers;  // layers that take events

    void Update() override;
    void OnDisable() override;

  private:
    struct Press {
        int pointerId;
        Ref<GameObject> pressed;  // took the press; null when nothing did
        glm::vec2 pressPosition;
    };
    const Camera* EventCamera() const;
    GameObject* HitAt(glm::vec2 screenPoint) const;
    void Down(int pointerId, glm::vec2 position);
    void Up(int pointerId, glm::vec2 position, bool canceled);

    std::vector<Press> presses;  // pointers pressed on a 3D object
};

}  // namespace engine
