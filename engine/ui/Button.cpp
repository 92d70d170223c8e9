/*
 * Turns left clicks on an active, interactable control into listener calls: Button invokes its
 * event directly, while Toggle flips isOn, matches the check graphic's alpha to it and then
 * reports the new value.
 */
#include "engine/ui/Button.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable())
        return;
    clicked.Invoke();
}

// valueChanged is left out, so a copy starts with no listeners.
Toggle::Toggle(const Toggle& other) : Selectable(other), isOn(other.isOn), graphic(other.graphic) {}

void Toggle::SetIsOn(bool value) {
    if (value == isOn)
        return;
    // Set before the listeners run, so they read the new value, and one that sets it again returns
    // above.
    isOn = value;
    ShowCheck();
    valueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowCheck();
}

void Toggle::SetCheckGraphic(Graphic* value) {
    graphic = value;
    ShowCheck();
}

void Toggle::ShowCheck() {
    if (Graphic* g = graphic.Get()) {
        // Only alpha changes; the graphic keeps its own colour.
        Color tint = g->Tint();
        tint.a = isOn ? 1.f : 0.f;
        g->SetTint(tint);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowCheck();
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable())
        return;
    SetIsOn(!isOn);
}

void Toggle::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    graphic = map.Map(graphic.Get());
}

}  // namespace engine
