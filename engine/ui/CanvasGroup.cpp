#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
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

namespace {

// Every control below `t` (itself included, inactive ones too) takes its
// look again. Refreshing only tints graphics, so the walk needs no list.
void RefreshControls(const Transform& t) {
    const GameObject& o = t.gameObject();
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
        Component* c = o.ComponentAt(i);
        if (c->IsBeingDestroyed())
            continue;
        if (auto* s = dynamic_cast<Selectable*>(c))
            s->RefreshState();
    }
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        RefreshControls(*t.GetChild(i));
}

}  // namespace

void CanvasGroup::NotifyControls() {
    RefreshControls(transform());
}

namespace {

// Adds one group's say; true when it ignores the groups above it.
bool Apply(const CanvasGroup& g, GroupState& state) {
    if (!g.Enabled() || g.IsBeingDestroyed())
        return false;
    state.alpha *= g.Alpha();
    state.interactable = state.interactable && g.Interactable();
    state.blocksRaycasts = state.blocksRaycasts && g.BlocksRaycasts();
    return g.IgnoreParentGroups();
}

}  // namespace

GroupState InheritedGroupState(const Transform& from) {
    GroupState state;
    for (const Transform* t = &from; t; t = t->Parent()) {
        bool stop = false;
        // A UI object knows its groups (in component order); another is asked.
        if (const auto* rt = dynamic_cast<const RectTransform*>(t)) {
            for (const CanvasGroup* g : rt->Parts().groups)
                stop = Apply(*g, state) || stop;
        } else {
            const GameObject& o = t->gameObject();
            for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
                if (const auto* g = dynamic_cast<const CanvasGroup*>(o.ComponentAt(i)))
                    stop = Apply(*g, state) || stop;
            }
        }
        if (stop)
            break;
    }
    return state;
}

}  // namespace engine
