/*
 * Turns touches, or the left mouse button while there are no touches, into pointer-down,
 * pointer-up and click calls on objects with colliders. Update polls the input and sends presses
 * to Down and releases to Up, which both find the object under the pointer through HitAt. Down
 * leaves a record in `presses` under the pointer's id and Up consumes it, so a release whose press
 * was not recorded sends nothing.
 */
#include "engine/ui/PhysicsRaycaster.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

namespace engine {

const Camera* PhysicsRaycaster::EventCamera() const {
    if (const Camera* own = gameObject().GetComponent<Camera>())
        return own;
    return Camera::Main();
}

GameObject* PhysicsRaycaster::HitAt(glm::vec2 screenPoint) const {
    const Camera* camera = EventCamera();
    if (!camera)
        return nullptr;
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit, Physics::kInfinity,
                          eventMask))
        return nullptr;
    return hit.gameObject();
}

void PhysicsRaycaster::Down(int pointerId, glm::vec2 position) {
    // The UI above the world takes what it covers.
    if (const EventSystem* ui = EventSystem::Current();
        ui && ui->IsPointerOverGameObject(pointerId))
        return;
    GameObject* hit = HitAt(position);
    if (!hit)
        return;
    PointerEventData data;
    data.pointerId = pointerId;
    data.position = data.pressPosition = position;
    data.eligibleForClick = true;
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, data, &IPointerDownHandler::OnPointerDown);
    // Nobody took pointer-down, so remember the object that would be clicked; one that handles
    // only clicks can then still match at release. A null result is recorded too, and Up drops it.
    if (!pressed)
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // Keeps one record per pointer. If a press never saw its release, its old record would be
    // found first in Up and hide the new one.
    std::erase_if(presses, [&](const Press& p) { return p.pointerId == pointerId; });
    presses.push_back({pointerId, pressed, position});
}

void PhysicsRaycaster::Up(int pointerId, glm::vec2 position, bool canceled) {
    const auto it = std::find_if(presses.begin(), presses.end(),
                                 [&](const Press& p) { return p.pointerId == pointerId; });
    if (it == presses.end())
        return;
    // Copied and erased before any handler runs: a handler may disable this component, and
    // OnDisable clears the vector that `it` points into.
    const Press press = *it;
    presses.erase(it);
    GameObject* pressed = press.pressed.Get();
    if (!pressed)
        return;
    PointerEventData data;
    data.pointerId = pointerId;
    data.position = position;
    data.pressPosition = press.pressPosition;
    data.pointerPress = pressed;
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, data, &IPointerUpHandler::OnPointerUp);
    if (canceled)
        return;
    // Compares handlers, not the colliders hit, so pressing one child and releasing over another
    // still clicks when both lead up to the same handler.
    if (ExecuteEvents::GetEventHandler<IPointerClickHandler>(HitAt(position)) == pressed) {
        data.eligibleForClick = true;
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, data,
                                                     &IPointerClickHandler::OnPointerClick);
    }
}

void PhysicsRaycaster::Update() {
    // While fingers are down the mouse view follows them: fingers only then.
    const std::span<const Touch> touches = Input::Touches();
    if (!touches.empty()) {
        for (const Touch& t : touches) {
            if (t.phase == TouchPhase::Began)
                Down(t.fingerId, t.position);
            else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
                Up(t.fingerId, t.position, t.phase == TouchPhase::Canceled);
        }
        return;
    }
    const glm::vec2 mouse = Input::PointerPosition();
    // Down comes before Up, so a press and release within one frame finds its record and can
    // click.
    if (Input::GetMouseButtonDown(0))
        Down(PointerEventData::kMouseLeftId, mouse);
    if (Input::GetMouseButtonUp(0))
        Up(PointerEventData::kMouseLeftId, mouse, false);
}

void PhysicsRaycaster::OnDisable() {
    // Forgets held pointers, so releasing them after the component is enabled again sends no
    // pointer-up or click.
    presses.clear();
}

}  // namespace engine
