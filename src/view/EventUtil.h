#pragma once

#include "engine/object/Component.h"
#include "engine/ui/EventTrigger.h"

namespace engine {
class GameObject;
}

namespace island {

// Tap handling on 3D objects outside the touch surface: an object with a box
// collider gets a click callback through its event trigger. At start the
// helper's own object gets a physics raycaster (the engine's event system
// and input are always there), so colliders the UI does not cover receive
// pointer events. The game itself taps through the touch surface; this is
// for objects that want their own click.
class EventUtil : public engine::Component {
  public:
    using ClickAction = engine::UiEvent<engine::PointerEventData&>::Listener;

    void Start() override;

    // The object's trigger (added when missing) ends with one entry, a click
    // calling `callback`; an object without a box collider is logged and left alone.
    static void AddClickEvent(engine::GameObject* itemObject, const ClickAction& callback);
    // The object's trigger ends with one click entry calling nothing. The
    // callback is not looked at: every click action goes.
    static void RemoveClickEvent(engine::GameObject* itemObject, const ClickAction& callback);
};

}  // namespace island
