#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Canvas.h"

namespace engine {

class ICanvasCamera;

// One hit of a pointer on a UI graphic.
struct RaycastResult {
    Ref<GameObject> gameObject;  // the graphic's object
    Ref<Canvas> canvas;          // the canvas layer it was hit on
    glm::vec2 screenPosition{0.f};
    glm::vec3 worldPosition{0.f};  // where the pointer's ray met the graphic
    float distance = 0.f;          // along the ray (0 for overlay canvases)
    int depth = 0;                 // draw index within its layer; higher is nearer
    int sortingOrder = 0;

    bool IsValid() const { return static_cast<bool>(gameObject); }
    void Clear() { *this = RaycastResult{}; }
    // The camera the canvas is seen through; null for an overlay canvas.
    const ICanvasCamera* EventCamera() const {
        const Canvas* c = canvas.Get();
        return c ? c->EventCamera() : nullptr;
    }
};

enum class PointerButton { Left, Right, Middle };

// What the event system knows of one pointer (a finger or the mouse), handed
// to every handler it calls. References answer null once their object is gone.
class PointerEventData {
  public:
    // Mouse pointers have negative ids (-1 left button, -2 right, -3 middle);
    // touches carry their finger id (0 and up).
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;

    int pointerId = kMouseLeftId;
    PointerButton button = PointerButton::Left;
    glm::vec2 position{0.f};              // screen pixels, lower-left origin
    glm::vec2 delta{0.f};                 // since the last frame
    glm::vec2 pressPosition{0.f};         // where the press began
    glm::vec2 scrollDelta{0.f};           // wheel: +y away from the user
    RaycastResult pointerCurrentRaycast;  // top hit under the pointer now
    RaycastResult pointerPressRaycast;    // top hit when the press began

    Ref<GameObject> pointerEnter;     // the object the pointer is over
    Ref<GameObject> pointerPress;     // the object that took the press (gets up and click)
    Ref<GameObject> rawPointerPress;  // what was hit at the press, handler or not
    Ref<GameObject> lastPress;        // the previous press object (double taps)
    Ref<GameObject> pointerDrag;      // the object that drags with this pointer

    bool eligibleForClick = false;  // the press may still end in a click
    bool dragging = false;
    bool useDragThreshold = true;  // a drag starts only past the system's threshold
    int clickCount = 0;            // 2 for a double tap
    float clickTime = 0.f;         // unscaled time of the last click

    bool IsPointerMoving() const { return delta.x != 0.f || delta.y != 0.f; }
    const ICanvasCamera* PressEventCamera() const { return pointerPressRaycast.EventCamera(); }
    const ICanvasCamera* EnterEventCamera() const { return pointerCurrentRaycast.EventCamera(); }

    // A handler may mark the event used; nothing in the engine requires it.
    void Use() { used = true; }
    bool Used() const { return used; }
    void Reset() { used = false; }

  private:
    bool used = false;
};

}  // namespace engine
