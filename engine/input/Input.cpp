/*
 * Answers static input queries from the current InputSystem, letting touches act as the mouse:
 * they supply the pointer's position and press button 0. Without a system, queries return zero,
 * false or an empty span, except that GetTouch throws and TouchSupported is always true.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/input/InputSystem.h"

namespace engine {
namespace {

// A touch can still be listed after it ended or was cancelled, so being in the list is not enough
// to count as pressed.
bool Held(const Touch& t) {
    return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
}

}  // namespace

int Input::TouchCount() {
    const InputSystem* s = InputSystem::Current();
    return s ? static_cast<int>(s->Touches().size()) : 0;
}

const Touch& Input::GetTouch(int index) {
    const InputSystem* s = InputSystem::Current();
    if (!s || index < 0 || index >= static_cast<int>(s->Touches().size()))
        throw std::out_of_range("Input::GetTouch: no touch " + std::to_string(index));
    return s->Touches()[static_cast<std::size_t>(index)];
}

std::span<const Touch> Input::Touches() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->Touches() : std::span<const Touch>{};
}

bool Input::TouchSupported() {
    return true;
}

glm::vec3 Input::MousePosition() {
    const InputSystem* s = InputSystem::Current();
    if (!s)
        return glm::vec3(0.f);
    // The first listed touch wins over the mouse, whatever its phase, so the position still holds
    // on the frame a finger lifts.
    if (!s->Touches().empty())
        return {s->Touches().front().position, 0.f};
    return {s->Mouse().position, 0.f};
}

bool Input::MousePresent() {
    const InputSystem* s = InputSystem::Current();
    return s && s->Mouse().present;
}

bool Input::GetMouseButton(int button) {
    const InputSystem* s = InputSystem::Current();
    // The range check must come before `button` indexes the mouse arrays.
    if (!s || button < 0 || button > 2)
        return false;
    if (s->Mouse().held[static_cast<std::size_t>(button)])
        return true;
    const auto t = s->Touches();
    return button == 0 && std::any_of(t.begin(), t.end(), Held);
}

bool Input::GetMouseButtonDown(int button) {
    const InputSystem* s = InputSystem::Current();
    if (!s || button < 0 || button > 2)
        return false;
    if (s->Mouse().down[static_cast<std::size_t>(button)])
        return true;
    // Two fingers landing together give one press, and a finger joining one already held gives
    // none.
    const auto t = s->Touches();
    // The first finger down presses the button; more fingers do not.
    return button == 0 && !s->TouchesHeldBefore() &&
           std::any_of(t.begin(), t.end(),
                       [](const Touch& x) { return x.phase == TouchPhase::Began; });
}

bool Input::GetMouseButtonUp(int button) {
    const InputSystem* s = InputSystem::Current();
    if (!s || button < 0 || button > 2)
        return false;
    if (s->Mouse().up[static_cast<std::size_t>(button)])
        return true;
    // The empty check matters: none_of is true for an empty list, which would report a release
    // whenever nothing touches the screen. One touch ended and another still moving gives false.
    const auto t = s->Touches();
    // The last finger lifted releases it.
    return button == 0 && !t.empty() && std::none_of(t.begin(), t.end(), Held);
}

glm::vec2 Input::MouseScrollDelta() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->Mouse().scroll : glm::vec2(0.f);
}

}  // namespace engine
