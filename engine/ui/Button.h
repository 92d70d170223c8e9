#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A control that calls its click listeners when a press that began on it
// ends on it (left button or a finger), while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
  public:
    UiEvent<>& onClick() { return clicked; }

    void OnPointerClick(PointerEventData& eventData) override;

  private:
    UiEvent<> clicked;
};

// An on/off control: a click flips it and tells the value-change listeners.
// Its check-mark graphic is shown only while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
  public:
    Toggle() = default;
    Toggle(const Toggle& other);

    bool IsOn() const { return isOn; }
    // Sets the value, telling the listeners when it changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    UiEvent<bool>& onValueChanged() { return valueChanged; }

    Graphic* CheckGraphic() const { return graphic.Get(); }
    void SetCheckGraphic(Graphic* value);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void RemapReferences(const CloneMap& map) override;

  private:
    void ShowCheck();

    bool isOn = true;
    Ref<Graphic> graphic;
    UiEvent<bool> valueChanged;
};

}  // namespace engine
