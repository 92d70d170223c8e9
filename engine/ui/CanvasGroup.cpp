#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/ui/Selectable.h"

namespace engine {

void CanvasGroup::SetAlpha(float value) {
    const float clamped = std::clamp(value, 0.f, 1.f);
    if (clamped != alpha)
        ++alphaStamp;
    alpha = clamped;
}

void CanvasGroup::SetInteractable(bool value) {
    if (value == interactable)
        return;
    interactable = value;
    NotifyControls();
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    if (value == ignoreParentGroups)
        return;
    ignoreParentGroups = value;
    ++alphaStamp;
    NotifyControls();
}

void CanvasGroup::OnEnable() {
    ++alphaStamp;
    NotifyControls();
}

void CanvasGroup::OnDisable() {
    ++alphaStamp;
    NotifyControls();
}

void CanvasGroup::NotifyControls() {
    std::vector<Selectable*> controls;
    gameObject().GetComponentsInChildren(controls, true);
    for (Selectable* s : controls)
        s->RefreshState();
}

GroupState InheritedGroupState(const Transform& from) {
    GroupState state;
    for (const Transform* t = &from; t; t = t->Parent()) {
        const GameObject& o = t->gameObject();
        bool stop = false;
        for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
            const auto* g = dynamic_cast<const CanvasGroup*>(o.ComponentAt(i));
            if (!g || !g->Enabled() || g->IsBeingDestroyed())
                continue;
            state.alpha *= g->Alpha();
            state.interactable = state.interactable && g->Interactable();
            state.blocksRaycasts = state.blocksRaycasts && g->BlocksRaycasts();
            stop = stop || g->IgnoreParentGroups();
        }
        if (stop)
            break;
    }
    return state;
}

}  // namespace engine
