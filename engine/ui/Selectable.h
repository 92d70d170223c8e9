#pragma once

#include "engine/object/Color.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Graphic;

// The colours a control tints its target graphic with in each state.
struct ColorBlock {
    Color normalColor = colors::white;
    Color highlightedColor{245.f / 255.f, 245.f / 255.f, 245.f / 255.f, 1.f};
    Color pressedColor{200.f / 255.f, 200.f / 255.f, 200.f / 255.f, 1.f};
    Color disabledColor{200.f / 255.f, 200.f / 255.f, 200.f / 255.f, 128.f / 255.f};
    float colorMultiplier = 1.f;
};

// Base of the controls the pointer operates (buttons, toggles): whether it
// reacts (its own flag and every canvas group above it), and the tint of its
// target graphic for its state. A control that does not react still blocks
// the pointer like any graphic; it just does nothing.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    Selectable() = default;
    Selectable(const Selectable& other);

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    // Own flag, and no canvas group above forbids it.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const { return targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    Transition GetTransition() const { return transition; }
    void SetTransition(Transition value);
    const ColorBlock& Colors() const { return colors; }
    void SetColors(const ColorBlock& value);

    SelectionState CurrentState() const;
    // Re-tints the target graphic (after a canvas group above changed).
    void RefreshState();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override { RefreshState(); }
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

  private:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    bool pointerDown = false;    // a press of this control is held
    bool pointerInside = false;  // the pointer is over it
};

}  // namespace engine
