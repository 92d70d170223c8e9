#pragma once

#include <span>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/Touch.h"

namespace engine {

// The pointer and touch state of the current frame, as the game reads it.
// Screen positions are pixels from the lower-left corner, y up. Touches also
// drive the mouse view (position and button 0) while any finger is down, as
// on a phone; a real mouse drives it otherwise. Without a running engine
// everything reads as idle.
class Input {
  public:
    static int TouchCount();
    // A programming error (std::out_of_range) for an index outside 0..count-1.
    static const Touch& GetTouch(int index);
    static std::span<const Touch> Touches();
    static bool TouchSupported();

    static glm::vec3 MousePosition();  // z is 0
    static glm::vec2 PointerPosition() { return glm::vec2(MousePosition()); }
    static bool MousePresent();
    // Button 0 left, 1 right, 2 middle: held, pressed this frame, released
    // this frame.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Wheel steps this frame; +y away from the user.
    static glm::vec2 MouseScrollDelta();
};

}  // namespace engine
