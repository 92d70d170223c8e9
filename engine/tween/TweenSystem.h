#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/EngineSystem.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenNode.h"

namespace engine {

class Object;

// Owns and advances every tween of one engine (frame step 5, after routines).
// Tweens live in a pool of slots that is reused, so a steady frame allocates
// nothing. Callbacks may make, kill or complete tweens (their own included)
// while the system advances: a killed slot is freed only after the pass, and
// a tween made during it waits for the next frame.
class TweenSystem final : public EngineSystem {
  public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The current engine's system; Current() throws std::logic_error when no
    // engine with a tween system is running (a programming error).
    static TweenSystem* TryCurrent();
    static TweenSystem& Current();

    Phase GetPhase() const override { return Phase::AfterRoutines; }
    void Advance(const TimeState& time) override;

    // A tween of `duration` seconds driving `value`, tied to `target` when it
    // is not null. The factories of Tweens.h are built on this.
    Tween Create(std::unique_ptr<detail::TweenValue> value, float duration, Object* target);
    Sequence CreateSequence();

    // Kills (or completes) the tweens tied to `target` that are not nested in
    // a sequence; returns how many.
    int KillTweensOf(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object* target) const;

    // Live tweens not nested in a sequence.
    std::size_t ActiveCount() const;
    // Slots ever made (the pool's size).
    std::size_t PoolSize() const { return nodes.size(); }

  private:
    friend class Tween;
    friend class Sequence;
    enum class Placement { End, Join, At };

    std::uint32_t Id() const { return id; }
    detail::TweenNode* Find(std::uint32_t slot, std::uint32_t generation) const;
    std::uint32_t Allocate();
    Tween HandleOf(std::uint32_t slot) const;

    // Handle operations.
    void Kill(detail::TweenNode& node, bool complete);
    void SetDelay(detail::TweenNode& node, float seconds);
    void SetLoops(detail::TweenNode& node, int loops, LoopType type);
    void AddTween(detail::TweenNode& sequence, const Tween& tween, Placement placement, double at);
    void AddCallback(detail::TweenNode& sequence, std::function<void()> callback,
                     Placement placement, double at);
    void AddInterval(detail::TweenNode& sequence, float seconds, bool prepend);
    bool CanGrow(const detail::TweenNode& sequence, const char* what) const;

    // Playback.
    template <class F>
    void Protected(detail::TweenNode& root, F&& step);
    void AdvanceRoot(detail::TweenNode& node, float dt);
    void CompleteNow(detail::TweenNode& node);
    void Finish(detail::TweenNode& node);
    void Render(detail::TweenNode& node, std::int64_t loop, float progress);
    void RenderSequence(detail::TweenNode& sequence, std::int64_t loop, float progress);
    void MoveTimeline(detail::TweenNode& sequence, double position);
    void RenderChild(detail::TweenNode& child, const detail::SequenceItem& item, double position);
    void Rewind(detail::TweenNode& sequence);
    void MarkDead(detail::TweenNode& node);
    static void Run(const std::function<void()>& callback);
    void FreeTree(std::uint32_t slot);
    void Compact();

    std::uint32_t id;
    std::vector<std::unique_ptr<detail::TweenNode>> nodes;  // slots; stable addresses
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> active;  // tweens not nested, in the order they were made
    bool listStale = false;             // a tween ended or was nested since the last Compact
};

}  // namespace engine
