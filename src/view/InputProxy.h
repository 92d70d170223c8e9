#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/SingletonMonoBehavior.h"
#include "engine/object/Ref.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace island {

// The full-screen touch surface behind the game's buttons (the control
// window's "Input"). It gets only the presses no UI element above it takes.
// A press reports the pointer to the camera rig, taps the scene object under
// the finger (IClickObj.OnClick, on the press, nearest hit only) and, in
// fishing mode, casts the net there and shows the drag marker. While held,
// every frame casts the net at the finger and moves the marker with it (or,
// outside fishing mode, reports the pointer to the rig). Two fingers down
// suspend all of that and feed the rig's pinch entry instead; each finger's
// press taps and casts as a press does, and the hold lasts until the last
// finger on the surface lifts.
//
// It reads the engine's Input (touches and the pointer), never a backend.
class InputProxy : public SingletonMonoBehavior<InputProxy>,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
  public:
    static constexpr float PinchScale = -750.f;  // the pinch step: delta x dt x this / screen width

    bool isPress = false;         // from pointer down to pointer up on the surface
    int pressCount = 0;           // pointers pressed on the surface; the press ends with the last
    glm::vec2 oldPosition1{0.f};  // the two fingers at the last pinch step
    glm::vec2 oldPosition2{0.f};
    engine::Ref<engine::RectTransform> drag;  // the drag marker, shown only while fishing
    // The UI root's normal canvas: the marker is placed in its rectangle, seen
    // through the canvas's own event camera (none for an overlay canvas,
    // whose space is the screen's pixels).
    engine::Ref<engine::RectTransform> rectTransform;

    // Set up by the control window when it builds its controls.
    void Init();
    // The marker; hidden until a press in fishing mode.
    void SetDragObj(engine::RectTransform* rect);

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    // Puts the marker under the screen point.
    void OnDrag(const glm::vec2& pos);

    // The per-frame step.
    void Update() override;
    // A surface switched off lets go of its press.
    void OnDisable() override;

  private:
    static bool IsFishMode();
    // Calls OnClick on the tappable object the main camera's ray meets first.
    static void Pick(const glm::vec2& screenPos);
    void ShowDrag(bool show);
    // The pinch step; false when fewer than two fingers are down.
    bool Pinch();
};

}  // namespace island
