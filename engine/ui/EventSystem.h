#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputSystem.h"
#include "engine/runtime/EngineSystem.h"
#include "engine/ui/EventData.h"

namespace engine {

class UiSystem;

// Turns the frame's touches and mouse into pointer events on UI objects, at
// the start of every frame (after the input state, before the clock).
//
// For each pointer it hit-tests the graphics that are raycast targets, from
// the top layer and the last drawn graphic down, skipping inactive objects,
// disabled components, graphics whose canvas groups do not block raycasts
// and points a raycast filter rejects; the first hit is the one under the
// pointer. Then, as component-engine users expect:
//  - a press sends pointer-down to the hit object or its nearest ancestor
//    that handles it; that object (or else the nearest click handler) takes
//    the press; the nearest drag handler gets initialize-potential-drag;
//  - a release sends pointer-up to the object that took the press, and a
//    click to it when the release is over it (its click handler is that
//    object) and no drag started; a cancelled touch never clicks;
//  - a pointer that moves past the drag threshold begins a drag: the press
//    ends there (pointer-up, no click) unless the drag handler took it, and
//    begin-drag, drag (each move) and end-drag go to the drag handler; a
//    drop goes to what is under the release;
//  - enter and exit follow the object under the pointer (the mouse always,
//    a finger while it is down), sent to every object of the changed chain;
//  - the mouse wheel sends scroll to what is under the mouse.
class EventSystem : public EngineSystem {
  public:
    EventSystem(InputSystem& input, UiSystem& ui) : input(&input), ui(&ui) {}

    // The event system of the current engine, or null.
    static EventSystem* Current();

    Phase GetPhase() const override { return Phase::FrameStart; }
    void Advance(const TimeState& time) override;

    bool Enabled() const { return enabled; }
    // A disabled system sends nothing and forgets the pointers it tracked.
    void SetEnabled(bool value);
    // Pixels a pointer must move from its press before a drag begins.
    int PixelDragThreshold() const { return dragThreshold; }
    void SetPixelDragThreshold(int pixels) { dragThreshold = pixels < 0 ? 0 : pixels; }

    // Every UI graphic the pointer would hit at `screenPoint`, top-most first.
    void RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& results);
    // Whether the pointer (a finger id, or a mouse id) is over a UI object.
    bool IsPointerOverGameObject(int pointerId = PointerEventData::kMouseLeftId) const;
    // The state of a tracked pointer, or null.
    const PointerEventData* GetPointerData(int pointerId) const;

  private:
    PointerEventData& Data(int pointerId, bool& created);
    void Forget(int pointerId);
    RaycastResult TopHit(glm::vec2 screenPoint);
    void Raycast(glm::vec2 screenPoint, std::vector<RaycastResult>& results, bool firstOnly);
    void ProcessTouch(const Touch& touch, float now);
    void ProcessMouse(const InputSystem::MouseState& mouse, float now);
    void ProcessPress(PointerEventData& d, float now);
    void ProcessRelease(PointerEventData& d, bool canceled);
    void ProcessDrag(PointerEventData& d);
    void HandleEnterExit(PointerEventData& d, GameObject* newEnter);

    InputSystem* input;
    UiSystem* ui;
    bool enabled = true;
    int dragThreshold = 10;
    std::vector<PointerEventData> pointers;
    std::vector<RaycastResult> hits;
    std::vector<Ref<GameObject>> enterExitChain;  // reused by HandleEnterExit
};

}  // namespace engine
