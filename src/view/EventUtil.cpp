/*
 * Gives a 3D object a single click action by rewriting the entry list of its event trigger. Adding
 * and removing share the same collider check and the same rewrite, and differ in whether the new
 * entry gets a listener.
 */
#include "view/EventUtil.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "ui/util/Util.h"

namespace island {

namespace {

// A null object fails here just like one without a collider, so callers may use the pointer once
// this returns true.
bool HasBoxCollider(const engine::GameObject* itemObject) {
    if (itemObject && itemObject->GetComponent<engine::BoxCollider>())
        return true;
    engine::Log::Error("no box collider");
    return false;
}

// One click entry, with `callback` or with nothing.
void ReplaceEntries(engine::EventTrigger& trigger, const EventUtil::ClickAction* callback) {
    // Clearing drops entries for other event types too, and a second AddClickEvent replaces the
    // first callback instead of adding to it.
    trigger.Triggers().clear();
    engine::EventTrigger::Entry& entry = trigger.Triggers().emplace_back();
    entry.eventID = engine::EventTriggerType::PointerClick;
    if (callback)
        entry.callback.AddListener(*callback);
}

}  // namespace

void EventUtil::Start() {
    Util::AddMissingComponent<engine::PhysicsRaycaster>(&gameObject());
}

void EventUtil::AddClickEvent(engine::GameObject* itemObject, const ClickAction& callback) {
    if (!HasBoxCollider(itemObject))
        return;
    ReplaceEntries(*Util::AddMissingComponent<engine::EventTrigger>(itemObject), &callback);
}

void EventUtil::RemoveClickEvent(engine::GameObject* itemObject, const ClickAction&) {
    if (!HasBoxCollider(itemObject))
        return;
    auto* trigger = itemObject->GetComponent<engine::EventTrigger>();
    if (!trigger) {
        engine::Log::Error("no EventTrigger");
        return;
    }
    ReplaceEntries(*trigger, nullptr);
}

}  // namespace island
