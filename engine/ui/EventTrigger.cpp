/*
 * Holds one table that turns event types into names and names into event types, and runs the
 * callbacks registered for an event. The pointer hooks of the class forward here with their own
 * type, so Run is the one place where entries are matched.
 */
#include "engine/ui/EventTrigger.h"

#include <array>
#include <utility>

namespace engine {
namespace {

// Both lookups scan this table, so a new event type needs a row here and a larger count; without a
// row its name comes out as "?" and parsing that name fails.
constexpr std::array<std::pair<EventTriggerType, std::string_view>, 11> kNames{{
    {EventTriggerType::PointerEnter, "PointerEnter"},
    {EventTriggerType::PointerExit, "PointerExit"},
    {EventTriggerType::PointerDown, "PointerDown"},
    {EventTriggerType::PointerUp, "PointerUp"},
    {EventTriggerType::PointerClick, "PointerClick"},
    {EventTriggerType::InitializePotentialDrag, "InitializePotentialDrag"},
    {EventTriggerType::BeginDrag, "BeginDrag"},
    {EventTriggerType::Drag, "Drag"},
    {EventTriggerType::EndDrag, "EndDrag"},
    {EventTriggerType::Drop, "Drop"},
    {EventTriggerType::Scroll, "Scroll"},
}};

}  // namespace

std::string_view EventTriggerTypeName(EventTriggerType type) {
    for (const auto& [t, name] : kNames) {
        if (t == type)
            return name;
    }
    return "?";
}

// `out` is written only on a match, so a caller's default survives an unknown name.
bool ParseEventTriggerType(std::string_view name, EventTriggerType& out) {
    for (const auto& [t, n] : kNames) {
        if (n == name) {
            out = t;
            return true;
        }
    }
    return false;
}

void EventTrigger::Run(EventTriggerType type, PointerEventData& eventData) {
    // By index: a callback may add entries.
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].eventID == type)
            triggers[i].callback.Invoke(eventData);
    }
}

}  // namespace engine
