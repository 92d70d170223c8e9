/*
 * Tracks whether the pointer is over the control and pressing it, and turns that into a tint on
 * the target graphic. Setters and pointer handlers change a field and then call RefreshState,
 * which asks CurrentState for the state and applies its colour. The pointer flags are recorded
 * even while the control is not interactable, so the tint is right once it reacts again.
 */
#include "engine/ui/Selectable.h"

#include "engine/object/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"

namespace engine {

// The press and hover flags are left out: a clone starts with no pointer on it.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      interactable(other.interactable),
      targetGraphic(other.targetGraphic),
      transition(other.transition),
      colors(other.colors) {}

void Selectable::Awake() {
    EnsureRectTransform(gameObject());
    // A graphic assigned beforehand is kept.
    if (!targetGraphic)
        targetGraphic = GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool value) {
    if (value == interactable)
        return;
    interactable = value;
    RefreshState();
}

bool Selectable::IsInteractable() const {
    return interactable && InheritedGroupState(transform()).interactable;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // RefreshState reaches only the current target, so the old one would keep its last tint.
    if (Graphic* old = targetGraphic.Get(); old && old != graphic)
        old->SetTint(colors::white);
    targetGraphic = graphic;
    RefreshState();
}

void Selectable::SetTransition(Transition value) {
    transition = value;
    RefreshState();
}

void Selectable::SetColors(const ColorBlock& value) {
    colors = value;
    RefreshState();
}

Selectable::SelectionState Selectable::CurrentState() const {
    // The order sets the priority: Disabled beats a held press. A press whose pointer has left
    // shows Normal, and turns Pressed again on return because pointerDown is still set.
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (pointerDown && pointerInside)
        return SelectionState::Pressed;
    if (pointerInside)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshState() {
    Graphic* g = targetGraphic.Get();
    if (!g)
        return;
    if (transition != Transition::ColorTint || !IsActiveAndEnabled()) {
        g->SetTint(colors::white);
        return;
    }
    Color c = colors.normalColor;
    switch (CurrentState()) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    g->SetTint(c * colors.colorMultiplier);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left)
        return;
    pointerDown = true;
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left)
        return;
    pointerDown = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside = false;
    RefreshState();
}

void Selectable::OnDisable() {
    // Cleared so that a control enabled again does not start out highlighted or pressed.
    pointerDown = false;
    pointerInside = false;
    if (Graphic* g = targetGraphic.Get())
        g->SetTint(colors::white);
}

void Selectable::RemapReferences(const CloneMap& map) {
    targetGraphic = map.Map(targetGraphic.Get());
}

}  // namespace engine
