#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/Touch.h"
#include "engine/runtime/EngineSystem.h"

namespace engine {

// The input state of one engine, and the feed the backends write to.
//
// Backends report what the device did (a finger down, a mouse move) at any
// time; the reports take effect at the start of the next frame, in order.
// A pointer changes its press state at most once a frame: a press and its
// release reported together are seen in two frames (Began, then Ended), so
// no tap is ever lost; the reports after the second one wait too.
class InputSystem : public EngineSystem {
  public:
    struct MouseState {
        glm::vec2 position{0.f};
        glm::vec2 delta{0.f};
        glm::vec2 scroll{0.f};
        std::array<bool, 3> held{};
        std::array<bool, 3> down{};  // pressed this frame
        std::array<bool, 3> up{};    // released this frame
        bool present = false;        // a mouse has reported something
    };

    // The input system of the current engine, or null.
    static InputSystem* Current();

    Phase GetPhase() const override { return Phase::FrameStart; }
    void Advance(const TimeState& time) override;

    // ---- feed (backends) ----
    void FeedTouchDown(int fingerId, glm::vec2 position);
    void FeedTouchMove(int fingerId, glm::vec2 position);
    void FeedTouchUp(int fingerId, glm::vec2 position);
    void FeedTouchCancel(int fingerId);
    void FeedMouseMove(glm::vec2 position);
    // Button 0 left, 1 right, 2 middle.
    void FeedMouseButton(int button, bool down, glm::vec2 position);
    void FeedMouseScroll(glm::vec2 steps);
    // Every finger is cancelled and every button released (focus lost).
    void FeedCancelAll();
    bool HasPendingReports() const { return !queue.empty(); }

    // ---- state of this frame ----
    std::span<const Touch> Touches() const { return touches; }
    const MouseState& Mouse() const { return mouse; }
    // Touches held in the previous frame (for the mouse view of touches).
    bool TouchesHeldBefore() const { return touchesHeldBefore; }

  private:
    struct Report {
        enum class Kind {
            TouchDown,
            TouchMove,
            TouchUp,
            TouchCancel,
            MouseMove,
            MouseButton,
            MouseScroll,
            CancelAll
        } kind;
        int id = 0;  // finger id, or mouse button
        bool down = false;
        glm::vec2 position{0.f};
    };
    void AgeLastFrame();
    // False when the report must wait for the next frame.
    bool Apply(const Report& r);
    Touch* FindTouch(int fingerId);
    bool TouchPressChanged(int fingerId) const;

    std::vector<Touch> touches;
    MouseState mouse;
    bool touchesHeldBefore = false;
    std::vector<Report> queue;
    std::vector<Report> later;
    std::vector<int> changedTouches;  // fingers that went down or up this frame
    std::array<bool, 3> changedButtons{};
};

}  // namespace engine
