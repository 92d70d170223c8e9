#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/tween/Ease.h"

// The inside of a tween, shared by the tween system and the factories. Game
// code holds Tween handles and never sees these.
namespace engine::detail {

inline constexpr std::uint32_t kNoSlot = 0xffffffffu;

// The animated value of a tween: read where it starts, then set for each
// eased progress (0 = start, 1 = end; beyond them for overshooting curves).
// Both are only called while the tween's target (if it has one) is alive.
class TweenValue {
  public:
    virtual ~TweenValue() = default;
    // Values come and go with every tween; their blocks are kept by size and
    // handed out again, so a game that tweens as it plays stops touching the
    // heap once it has warmed up. Main thread only, like every tween.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
    // Blocks ever taken from the heap: grows only while more values are alive
    // at once than ever before.
    static std::uint64_t BlocksMade();
    virtual void Capture() = 0;  // the tween starts: remember the start value
    virtual void Apply(float eased) = 0;
};

// One entry of a sequence's timeline: a nested tween or a callback.
struct SequenceItem {
    double start = 0.0;              // timeline seconds; a nested tween's delay runs from here
    std::uint32_t child = kNoSlot;   // the nested tween's slot; kNoSlot for a callback
    std::function<void()> callback;  // when there is no child
};

// One pooled slot of the tween system: a value tween or a sequence. Slots are
// reused; `generation` tells a handle whether the slot still holds its tween.
struct TweenNode {
    // Settings.
    double duration = 0.0;  // one loop, without the delay (a sequence: its timeline)
    double delay = 0.0;
    int loops = 1;  // < 0: until killed
    LoopType loopType = LoopType::Restart;
    Ease ease = tween::DefaultEase;
    bool unscaled = false;
    bool hasTarget = false;
    Ref<Object> target;  // dies with it when hasTarget
    std::function<void()> onComplete;
    std::unique_ptr<TweenValue> value;  // null for a sequence
    bool isSequence = false;
    std::vector<SequenceItem> items;  // sequence only, sorted by start (stable)
    double lastAddedStart = 0.0;      // where Join puts the next tween

    // State.
    std::uint32_t slot = 0;  // its own index in the pool
    std::uint32_t generation = 1;
    bool free = true;                // in the pool's free list
    std::uint32_t parent = kNoSlot;  // the sequence that owns it
    double elapsed = 0.0;   // root tweens: seconds since it was first advanced, delay included
    bool advanced = false;  // a frame has advanced it: too late to nest it or add to it
    bool started = false;   // past its delay, start value captured
    bool dead = false;      // finished or killed; freed after the next pass
    bool busy = false;      // being rendered (its callbacks are running)
    bool completeRequested = false;  // Complete() was called from one of its own callbacks
    std::int64_t lastLoop = -1;      // the loop rendered last; -1 before the first render
    double lastLocal =
        -1.0;  // nested: time since its item's start rendered last; -1: not yet this loop
    double lastPos = -1.0;  // sequence: timeline position rendered last; -1 before it
};

}  // namespace engine::detail
