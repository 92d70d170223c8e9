/*
 * Turns device reports into the touch and mouse state of each frame. The Feed calls only append to
 * a queue; Advance ages the previous frame's state, then applies reports from the front until
 * Apply refuses one. The refused report and those behind it stay queued in order, so the next
 * Advance meets them first. The records of changed fingers and buttons, emptied by the ageing, are
 * what make Apply refuse a second press change within a frame.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/runtime/Engine.h"

namespace engine {
namespace {

// A lifted touch stays in the list for the rest of its frame, so that its end can be seen; the
// next ageing removes it.
bool Lifted(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

}  // namespace

InputSystem* InputSystem::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<InputSystem>() : nullptr;
}

void InputSystem::FeedTouchDown(int fingerId, glm::vec2 position) {
    queue.push_back({Report::Kind::TouchDown, fingerId, true, position});
}
void InputSystem::FeedTouchMove(int fingerId, glm::vec2 position) {
    queue.push_back({Report::Kind::TouchMove, fingerId, false, position});
}
void InputSystem::FeedTouchUp(int fingerId, glm::vec2 position) {
    queue.push_back({Report::Kind::TouchUp, fingerId, false, position});
}
void InputSystem::FeedTouchCancel(int fingerId) {
    queue.push_back({Report::Kind::TouchCancel, fingerId, false, {}});
}
void InputSystem::FeedMouseMove(glm::vec2 position) {
    queue.push_back({Report::Kind::MouseMove, 0, false, position});
}
void InputSystem::FeedMouseButton(int button, bool down, glm::vec2 position) {
    queue.push_back({Report::Kind::MouseButton, button, down, position});
}
// The steps travel in the report's position field, which Apply adds to the scroll.
void InputSystem::FeedMouseScroll(glm::vec2 steps) {
    queue.push_back({Report::Kind::MouseScroll, 0, false, steps});
}
void InputSystem::FeedCancelAll() {
    queue.push_back({Report::Kind::CancelAll, 0, false, {}});
}

void InputSystem::Advance(const TimeState&) {
    // Must come first: it empties the change records, without which a report held back would be
    // refused again.
    AgeLastFrame();
    std::size_t applied = 0;
    // With down 5, up 5, move 7 queued, the first frame applies the down and stops at the up. The
    // move waits behind it although it is another finger's, and the next frame takes both.
    while (applied < queue.size() && Apply(queue[applied]))
        ++applied;
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(applied));
}

void InputSystem::AgeLastFrame() {
    touchesHeldBefore =
        std::any_of(touches.begin(), touches.end(), [](const Touch& t) { return !Lifted(t); });
    std::erase_if(touches, Lifted);
    // Stationary is the starting assumption; a move report later in this frame turns it into
    // Moved.
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.f);
    }
    mouse.delta = glm::vec2(0.f);
    mouse.scroll = glm::vec2(0.f);
    // Only the one-frame flags are reset; held lasts until a release or a cancel.
    mouse.down = {};
    mouse.up = {};
    changedTouches.clear();
    changedButtons = {};
}

// The pointer leads into the vector, so it holds only until touches are added or erased.
Touch* InputSystem::FindTouch(int fingerId) {
    auto it = std::find_if(touches.begin(), touches.end(),
                           [&](const Touch& t) { return t.fingerId == fingerId; });
    return it == touches.end() ? nullptr : &*it;
}

bool InputSystem::TouchPressChanged(int fingerId) const {
    return std::find(changedTouches.begin(), changedTouches.end(), fingerId) !=
           changedTouches.end();
}

// A report with nothing to act on still returns true, because false would block the queue behind
// it.
bool InputSystem::Apply(const Report& r) {
    switch (r.kind) {
        case Report::Kind::TouchDown: {
            // Tested before the lookup: a finger lifted this frame is still in the list, and its
            // new press would otherwise be taken for a move.
            if (TouchPressChanged(r.id))
                return false;
            if (FindTouch(r.id)) {
                // Already down: a backend that repeats a press moves the finger.
                return Apply({Report::Kind::TouchMove, r.id, false, r.position});
            }
            touches.push_back({r.id, r.position, r.position, glm::vec2(0.f), TouchPhase::Began, 1});
            changedTouches.push_back(r.id);
            return true;
        }
        case Report::Kind::TouchMove: {
            Touch* t = FindTouch(r.id);
            if (!t || Lifted(*t) || r.position == t->position)
                return true;  // a finger that is not down does not move
            // Several moves in a frame add up: x from 10 to 12 to 15 gives a delta of 5.
            t->deltaPosition += r.position - t->position;
            t->position = r.position;
            // A finger that began this frame stays Began however far it moves, or its start would
            // go unseen.
            if (t->phase != TouchPhase::Began)
                t->phase = TouchPhase::Moved;
            return true;
        }
        case Report::Kind::TouchUp:
        case Report::Kind::TouchCancel: {
            Touch* t = FindTouch(r.id);
            if (!t || Lifted(*t))
                return true;
            if (TouchPressChanged(r.id))
                return false;  // it began this frame: it ends in the next
            // Only a lift carries a position; a cancelled touch keeps its last one.
            if (r.kind == Report::Kind::TouchUp) {
                t->deltaPosition += r.position - t->position;
                t->position = r.position;
                t->phase = TouchPhase::Ended;
            } else {
                t->phase = TouchPhase::Canceled;
            }
            changedTouches.push_back(r.id);
            return true;
        }
        case Report::Kind::MouseMove:
            mouse.present = true;
            mouse.delta += r.position - mouse.position;
            mouse.position = r.position;
            return true;
        case Report::Kind::MouseButton: {
            if (r.id < 0 || r.id > 2)
                return true;
            const auto b = static_cast<std::size_t>(r.id);
            // A repeated state sets no down or up flag and counts as a mouse move only.
            if (mouse.held[b] == r.down) {
                Apply({Report::Kind::MouseMove, 0, false, r.position});
                return true;
            }
            // Checked before the move is applied, so a report that waits leaves the mouse
            // untouched and takes effect whole in a later frame.
            if (changedButtons[b])
                return false;
            Apply({Report::Kind::MouseMove, 0, false, r.position});
            mouse.held[b] = r.down;
            (r.down ? mouse.down : mouse.up)[b] = true;
            changedButtons[b] = true;
            return true;
        }
        case Report::Kind::MouseScroll:
            mouse.present = true;
            mouse.scroll += r.position;
            return true;
        case Report::Kind::CancelAll: {
            // One press change of a finger or button this frame makes the whole cancel wait, since
            // it could change the same pointer twice.
            const bool pressedNow =
                std::any_of(touches.begin(), touches.end(),
                            [&](const Touch& t) { return TouchPressChanged(t.fingerId); }) ||
                std::any_of(changedButtons.begin(), changedButtons.end(), [](bool c) { return c; });
            if (pressedNow)
                return false;
            for (Touch& t : touches) {
                if (!Lifted(t)) {
                    t.phase = TouchPhase::Canceled;
                    changedTouches.push_back(t.fingerId);
                }
            }
            for (std::size_t b = 0; b < 3; ++b) {
                if (mouse.held[b]) {
                    mouse.held[b] = false;
                    mouse.up[b] = true;
                    changedButtons[b] = true;
                }
            }
            return true;
        }
    }
    return true;
}

}  // namespace engine
