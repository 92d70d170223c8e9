/*
 * Compares requests with the last state set through it, not with the object itself, so a change
 * made directly on the object goes unnoticed here.
 */
#include "ui/util/ObjActiveProxy.h"

#include <utility>

namespace island {

ObjActiveProxy::ObjActiveProxy(engine::GameObject* target, bool isActive, Handler active)
    : goTarget(target), onActive(std::move(active)), isActive(isActive) {
    if (engine::GameObject* go = goTarget.Get())
        go->SetActive(isActive);
}

void ObjActiveProxy::SetActive(bool active, bool useCallBack) {
    if (active == isActive)
        return;
    // Stored before the handler runs, so a handler asking for the same state again returns at
    // once.
    isActive = active;
    if (engine::GameObject* go = goTarget.Get())
        go->SetActive(active);
    if (useCallBack && onActive)
        onActive(active);
}

}  // namespace island
