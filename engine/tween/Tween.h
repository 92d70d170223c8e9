#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

class Object;
class TweenSystem;
namespace detail {
struct TweenNode;
}

// A handle to a tween of the current engine's TweenSystem (made by the
// functions of engine/tween/Tweens.h). It may outlive its tween: once the
// tween has finished or been killed the handle is inactive and every call on
// it does nothing. Setters return the handle for chaining:
//   tween::Move(t, home, 1.f).SetEase(Ease::OutCubic).OnComplete([] { ... });
//
// A tween made outside the tween phase of a frame first advances in that
// frame's tween phase, by that frame's delta; one made by a tween callback
// first advances in the next frame. It reads its start value when its delay
// is over. When it ends it sets its end value exactly, calls its completion
// callback once and is gone.
class Tween {
  public:
    Tween() = default;

    // Alive: waiting out its delay, playing, or nested in a live sequence.
    bool IsActive() const;

    // Stops it. Without `complete` it stays where it is and no callback runs;
    // with it, it jumps to its end first and its callbacks run (see Complete).
    // A tween nested in a sequence belongs to the sequence: this does nothing.
    void Kill(bool complete = false);
    // Jumps to the end of its last loop (of the current loop when it loops
    // forever), calls its completion callback and ends. A sequence passes
    // through the rest of its current loop on the way, so the callbacks and
    // nested completions it has not reached yet run, in timeline order.
    void Complete() { Kill(true); }

    // Replaces the completion callback.
    Tween& OnComplete(std::function<void()> callback);
    Tween& SetEase(Ease ease);
    // Seconds before it starts, once (not before every loop).
    Tween& SetDelay(float seconds);
    // Plays `loops` times (< 0: until killed; 0 counts as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on real frame time, ignoring the time scale (windows animate so,
    // even while the game is paused at time scale 0).
    Tween& SetUnscaled(bool unscaled = true);
    // Ties it to an object: it dies silently (no callbacks) once that object
    // is freed, and KillTweensOf finds it. Factories on a transform tie their
    // tween to the transform already.
    Tween& SetTarget(Object* target);

    // One loop, without the delay (a sequence: its timeline).
    float Duration() const;

    friend bool operator==(const Tween& a, const Tween& b) {
        return a.system == b.system && a.slot == b.slot && a.generation == b.generation;
    }

  protected:
    friend class TweenSystem;
    Tween(std::uint32_t system, std::uint32_t slot, std::uint32_t generation)
        : system(system), slot(slot), generation(generation) {}
    TweenSystem* System() const;  // the system that made it, if it is still current
    detail::TweenNode* Node() const;

    std::uint32_t system = 0;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

// A tween made of tweens on a timeline. Tweens given to it belong to it from
// then on (their own Kill does nothing; the sequence's does); they must be
// fresh (not yet advanced by a frame), and nothing can be added once the
// sequence itself has been advanced or nested in another sequence. Set a
// tween's delay and loops before adding it: its place on the timeline is
// fixed then. A tween that loops forever plays once in a sequence, and a
// nested tween follows its sequence's clock (scaled or not).
//
// A sequence is a tween: it has a delay, loops, an ease over its whole
// timeline (linear by default), a completion callback, and can be killed.
// Playing forward, nested tweens and callbacks run in the order of their
// place on the timeline (the order they were added for equal places); each
// nested tween reads its start value when the timeline reaches its start.
// On a restart loop every nested tween is put back to its start first; a
// yoyo loop plays the timeline backwards, and its callbacks fire again as
// the timeline passes them.
class Sequence : public Tween {
  public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence& Append(Tween tween);
    // At the start of the tween, callback or interval added last (parallel to it).
    Sequence& Join(Tween tween);
    // At a time of the timeline, in seconds; the timeline grows if needed.
    Sequence& Insert(float atTime, Tween tween);
    // A pause at the end of the timeline.
    Sequence& AppendInterval(float seconds);
    // A pause at the start: everything added so far moves later.
    Sequence& PrependInterval(float seconds);
    // A call when the timeline reaches its end as it is now.
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

    Sequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }
    Sequence& SetEase(Ease ease) {
        Tween::SetEase(ease);
        return *this;
    }
    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type);
        return *this;
    }
    Sequence& SetUnscaled(bool unscaled = true) {
        Tween::SetUnscaled(unscaled);
        return *this;
    }
    Sequence& SetTarget(Object* target) {
        Tween::SetTarget(target);
        return *this;
    }

  private:
    friend class TweenSystem;
    explicit Sequence(const Tween& t) : Tween(t) {}
};

}  // namespace engine
