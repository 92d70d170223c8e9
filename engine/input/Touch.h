#pragma once

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase {
    Began,       // the finger touched the screen this frame
    Moved,       // it moved this frame
    Stationary,  // it is down and did not move this frame
    Ended,       // it was lifted this frame
    Canceled,    // the system took it away (focus lost); no click comes of it
};

// One finger on the screen. Positions are pixels from the lower-left corner
// of the screen, y up.
struct Touch {
    int fingerId = 0;  // stable from Began to Ended
    glm::vec2 position{0.f};
    glm::vec2 rawPosition{0.f};    // where it began
    glm::vec2 deltaPosition{0.f};  // moved since the last frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

}  // namespace engine
