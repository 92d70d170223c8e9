#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>

#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

namespace engine {

using detail::kNoSlot;
using detail::SequenceItem;
using detail::TweenNode;

namespace {

std::uint32_t nextSystemId = 1;

// A tween this close to its end is at its end: float frame deltas summed up
// must not leave it one frame short.
constexpr double kEndEpsilon = 1e-6;

// Where a tween stands at a time since its delay ended.
struct Locus {
    std::int64_t loop = 0;
    float progress = 0.f;  // within the loop, 0..1, already reversed on a yoyo's way back
    bool finished = false;
};

bool IsYoyo(const TweenNode& n) {
    return n.loopType == LoopType::Yoyo;
}

// The progress at the end of a loop: a yoyo ends its odd loops back at 0.
float EndProgress(const TweenNode& n, std::int64_t loop) {
    return IsYoyo(n) && loop % 2 != 0 ? 0.f : 1.f;
}

// Every loop of a tween that ends, without its delay.
double Span(const TweenNode& n) {
    return n.duration * std::max(n.loops, 1);
}

Locus Locate(const TweenNode& n, double t) {
    if (n.duration <= 0.0)
        return {0, 1.f, true};  // a zero-length tween plays once, at once
    if (n.loops > 0 && t >= Span(n) - kEndEpsilon) {
        const std::int64_t last = n.loops - 1;
        return {last, EndProgress(n, last), true};
    }
    if (t < n.duration)  // the first loop, where most tweens spend their lives
        return {0, std::clamp(static_cast<float>(t / n.duration), 0.f, 1.f), false};
    const auto loop = static_cast<std::int64_t>(std::floor(t / n.duration));
    const double within = t - static_cast<double>(loop) * n.duration;
    float progress = std::clamp(static_cast<float>(within / n.duration), 0.f, 1.f);
    if (IsYoyo(n) && loop % 2 != 0)
        progress = 1.f - progress;
    return {loop, progress, false};
}

// Seconds from a caller: a finite number, at least 0.
double Seconds(float value, const char* what) {
    if (std::isfinite(value) && value >= 0.f)
        return value;
    Log::WarningF("tween {} {} is not a number of seconds; 0 is used", what, value);
    return 0.0;
}

void InsertItem(std::vector<SequenceItem>& items, SequenceItem item) {
    // After every item at the same place: equal places keep the order they were added in.
    const auto at = std::upper_bound(
        items.begin(), items.end(), item.start,
        [](double start, const SequenceItem& other) { return start < other.start; });
    items.insert(at, std::move(item));
}

}  // namespace

// --- The system --------------------------------------------------------------

TweenSystem::TweenSystem() : id(nextSystemId++) {}

TweenSystem::~TweenSystem() = default;

TweenSystem* TweenSystem::TryCurrent() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetSystem<TweenSystem>() : nullptr;
}

TweenSystem& TweenSystem::Current() {
    TweenSystem* system = TryCurrent();
    if (!system)
        throw std::logic_error("tweens need a running engine with its tween system");
    return *system;
}

TweenNode* TweenSystem::Find(std::uint32_t slot, std::uint32_t generation) const {
    if (slot >= nodes.size())
        return nullptr;
    TweenNode* n = nodes[slot].get();
    return !n->free && n->generation == generation ? n : nullptr;
}

std::uint32_t TweenSystem::Allocate() {
    std::uint32_t slot;
    if (freeSlots.empty()) {
        slot = static_cast<std::uint32_t>(nodes.size());
        nodes.push_back(std::make_unique<TweenNode>());
        nodes.back()->slot = slot;
        // Any slot may come back as a sequence: room for a short timeline
        // now, kept across reuses, so a sequence made in play has it.
        nodes.back()->items.reserve(4);
        // Freeing and listing a slot later must not allocate in a frame.
        freeSlots.reserve(nodes.size());
        active.reserve(nodes.size());
    } else {
        slot = freeSlots.back();
        freeSlots.pop_back();
    }
    nodes[slot]->free = false;
    return slot;
}

Tween TweenSystem::HandleOf(std::uint32_t slot) const {
    return Tween(id, slot, nodes[slot]->generation);
}

Tween TweenSystem::Create(std::unique_ptr<detail::TweenValue> value, float duration,
                          Object* target) {
    const std::uint32_t slot = Allocate();
    TweenNode& n = *nodes[slot];
    n.value = std::move(value);
    n.duration = Seconds(duration, "duration");
    if (target) {
        n.hasTarget = true;
        n.target = target;
    }
    active.push_back(slot);
    return HandleOf(slot);
}

Sequence TweenSystem::CreateSequence() {
    const std::uint32_t slot = Allocate();
    TweenNode& n = *nodes[slot];
    n.isSequence = true;
    n.ease = Ease::Linear;
    active.push_back(slot);
    return Sequence(HandleOf(slot));
}

int TweenSystem::KillTweensOf(const Object* target, bool complete) {
    if (!target)
        return 0;
    int count = 0;
    // Tweens made by the callbacks of those completed are not looked at.
    const std::size_t n = active.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenNode& node = *nodes[active[i]];
        if (node.dead || node.free || node.parent != kNoSlot || !node.hasTarget ||
            node.target.Get() != target)
            continue;
        Kill(node, complete);
        ++count;
    }
    return count;
}

int TweenSystem::KillAll(bool complete) {
    int count = 0;
    const std::size_t n = active.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenNode& node = *nodes[active[i]];
        if (node.dead || node.free || node.parent != kNoSlot)
            continue;
        Kill(node, complete);
        ++count;
    }
    return count;
}

bool TweenSystem::IsTweening(const Object* target) const {
    if (!target)
        return false;
    return std::any_of(active.begin(), active.end(), [&](std::uint32_t slot) {
        const TweenNode& node = *nodes[slot];
        return !node.dead && !node.free && node.parent == kNoSlot && node.hasTarget &&
               node.target.Get() == target;
    });
}

std::size_t TweenSystem::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(active.begin(), active.end(), [&](auto slot) {
        const TweenNode& node = *nodes[slot];
        return !node.dead && !node.free && node.parent == kNoSlot;
    }));
}

// --- Handle operations -------------------------------------------------------

void TweenSystem::Kill(TweenNode& node, bool complete) {
    if (node.dead || node.parent != kNoSlot)
        return;
    if (!complete || (node.hasTarget && !node.target.Get())) {
        MarkDead(node);
        return;
    }
    if (node.busy) {
        // One of its own callbacks: finish the render under way first.
        node.completeRequested = true;
        return;
    }
    Protected(node, [&] { CompleteNow(node); });
}

void TweenSystem::SetDelay(TweenNode& node, float seconds) {
    if (node.parent != kNoSlot) {
        Log::Warning("the delay of a tween in a sequence is fixed when it is added; ignored");
        return;
    }
    node.delay = Seconds(seconds, "delay");
}

void TweenSystem::SetLoops(TweenNode& node, int loops, LoopType type) {
    if (node.parent != kNoSlot) {
        Log::Warning("the loops of a tween in a sequence are fixed when it is added; ignored");
        return;
    }
    node.loops = loops < 0 ? -1 : std::max(loops, 1);
    node.loopType = type;
}

bool TweenSystem::CanGrow(const TweenNode& sequence, const char* what) const {
    if (!sequence.isSequence)
        return false;
    if (sequence.advanced) {
        Log::WarningF("{} cannot be added to a sequence that has started; ignored", what);
        return false;
    }
    if (sequence.parent != kNoSlot) {
        Log::WarningF("{} cannot be added to a sequence inside another sequence; ignored", what);
        return false;
    }
    return true;
}

void TweenSystem::AddTween(TweenNode& s, const Tween& tween, Placement placement, double at) {
    if (!CanGrow(s, "a tween"))
        return;
    TweenNode* c = tween.system == id ? Find(tween.slot, tween.generation) : nullptr;
    if (!c || c->dead) {
        Log::Warning("a tween that has ended cannot be added to a sequence; ignored");
        return;
    }
    if (c == &s) {
        Log::Warning("a sequence cannot be added to itself; ignored");
        return;
    }
    if (c->parent != kNoSlot) {
        Log::Warning("a tween already in a sequence cannot be added to another; ignored");
        return;
    }
    if (c->advanced) {
        Log::Warning("a tween that has started cannot be added to a sequence; it plays on its own");
        return;
    }
    if (c->loops < 0) {
        Log::Warning("a tween that loops forever plays once in a sequence");
        c->loops = 1;
    }
    double start = s.duration;
    if (placement == Placement::Join)
        start = s.lastAddedStart;
    else if (placement == Placement::At)
        start = Seconds(static_cast<float>(at), "insert time");
    c->parent = s.slot;
    listStale = true;
    InsertItem(s.items, {start, c->slot, {}});
    s.duration = std::max(s.duration, start + c->delay + Span(*c));
    s.lastAddedStart = start;
}

void TweenSystem::AddCallback(TweenNode& s, std::function<void()> callback, Placement placement,
                              double at) {
    if (!CanGrow(s, "a callback"))
        return;
    const double start =
        placement == Placement::At ? Seconds(static_cast<float>(at), "callback time") : s.duration;
    InsertItem(s.items, {start, kNoSlot, std::move(callback)});
    s.duration = std::max(s.duration, start);
    s.lastAddedStart = start;
}

void TweenSystem::AddInterval(TweenNode& s, float seconds, bool prepend) {
    if (!CanGrow(s, "an interval"))
        return;
    const double length = Seconds(seconds, "interval");
    if (prepend) {
        for (SequenceItem& item : s.items)
            item.start += length;
        s.lastAddedStart += length;
    } else {
        s.lastAddedStart = s.duration;
    }
    s.duration += length;
}

// --- Playback ----------------------------------------------------------------

template <class F>
void TweenSystem::Protected(TweenNode& root, F&& step) {
    // A throwing callback, getter or setter stops its own tween, not the frame.
    try {
        step();
    } catch (const std::exception& e) {
        root.busy = false;
        Log::ErrorF("a tween failed and was stopped: {}", e.what());
        MarkDead(root);
    } catch (...) {
        root.busy = false;
        Log::Error("a tween failed and was stopped");
        MarkDead(root);
    }
}

void TweenSystem::Advance(const TimeState& time) {
    // Tweens made during the pass join the list past `n`: they wait for the next frame.
    const std::size_t n = active.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenNode& node = *nodes[active[i]];
        if (node.dead || node.free || node.parent != kNoSlot)
            continue;
        const float dt = node.unscaled ? time.unscaledDeltaTime : time.deltaTime;
        Protected(node, [&] { AdvanceRoot(node, dt); });
    }
    Compact();
}

void TweenSystem::AdvanceRoot(TweenNode& n, float dt) {
    if (n.hasTarget && !n.target.Get()) {
        MarkDead(n);  // its object is gone: silently
        return;
    }
    n.advanced = true;
    n.elapsed += dt;
    if (n.elapsed < n.delay)
        return;
    const Locus at = Locate(n, n.elapsed - n.delay);
    n.busy = true;
    Render(n, at.loop, at.progress);
    n.busy = false;
    if (n.dead)
        return;
    if (n.completeRequested)
        CompleteNow(n);
    else if (at.finished)
        Finish(n);
}

void TweenSystem::CompleteNow(TweenNode& n) {
    n.advanced = true;
    // Restart loops all end alike: at the end of the current one. A yoyo that
    // must end at the other side goes on into the next loop.
    const std::int64_t current = std::max<std::int64_t>(n.lastLoop, 0);
    std::int64_t loop = current;
    if (n.loops > 0 && EndProgress(n, n.loops - 1) != EndProgress(n, current))
        loop = current + 1;
    n.busy = true;
    Render(n, loop, EndProgress(n, loop));
    n.busy = false;
    if (!n.dead)
        Finish(n);
}

void TweenSystem::Finish(TweenNode& n) {
    MarkDead(n);  // first: its callback sees it ended, and may make its successor
    Run(n.onComplete);
}

void TweenSystem::Render(TweenNode& n, std::int64_t loop, float progress) {
    if (!n.started) {
        n.started = true;
        if (n.value)
            n.value->Capture();
    }
    if (n.value) {
        n.value->Apply(tween::Evaluate(n.ease, progress));
        n.lastLoop = loop;
    } else {
        RenderSequence(n, loop, progress);
    }
}

void TweenSystem::RenderSequence(TweenNode& s, std::int64_t loop, float progress) {
    if (s.lastLoop < 0) {
        s.lastLoop = 0;
    } else if (loop < s.lastLoop) {
        Rewind(s);  // the sequence around it restarts
        s.lastLoop = 0;
    }
    while (s.lastLoop < loop) {
        // Play out the loop it is in, callbacks and all, then turn or restart.
        const std::int64_t k = s.lastLoop;
        MoveTimeline(s, EndProgress(s, k) * s.duration);
        if (s.dead)
            return;
        s.lastLoop = k + 1;
        if (!IsYoyo(s))
            Rewind(s);
    }
    const float eased = std::clamp(tween::Evaluate(s.ease, progress), 0.f, 1.f);
    MoveTimeline(s, static_cast<double>(eased) * s.duration);
}

void TweenSystem::MoveTimeline(TweenNode& s, double position) {
    const double from = s.lastPos;
    if (position == from)
        return;
    s.lastPos = position;
    // Indexes, not iterators: callbacks may make tweens, which grows the pool
    // (never this timeline: it has started).
    const std::size_t count = s.items.size();
    if (position > from) {
        for (std::size_t i = 0; i < count && !s.dead; ++i) {
            const SequenceItem& item = s.items[i];
            if (item.child != kNoSlot)
                RenderChild(*nodes[item.child], item, position);
            else if (from < item.start && item.start <= position)
                Run(item.callback);
        }
    } else {
        for (std::size_t i = count; i-- > 0 && !s.dead;) {
            const SequenceItem& item = s.items[i];
            if (item.child != kNoSlot)
                RenderChild(*nodes[item.child], item, position);
            else if (position <= item.start && item.start < from)
                Run(item.callback);
        }
    }
}

void TweenSystem::RenderChild(TweenNode& c, const SequenceItem& item, double position) {
    if (c.hasTarget && !c.target.Get())
        return;  // its object is gone: the sequence goes on without it
    if (c.lastLocal < 0.0 && position < item.start + c.delay)
        return;  // not reached yet in this loop
    const double local = std::clamp(position - item.start, 0.0, c.delay + Span(c));
    if (local == c.lastLocal)
        return;
    const bool forward = local > c.lastLocal;
    c.lastLocal = local;
    const Locus at = Locate(c, std::max(0.0, local - c.delay));
    Render(c, at.loop, at.progress);
    if (at.finished && forward && !c.dead)
        Run(c.onComplete);
}

void TweenSystem::Rewind(TweenNode& s) {
    // Latest first, so that the earliest tween of a shared value has the last word.
    for (std::size_t i = s.items.size(); i-- > 0;) {
        const SequenceItem& item = s.items[i];
        if (item.child == kNoSlot)
            continue;
        TweenNode& c = *nodes[item.child];
        if (c.lastLocal < 0.0)
            continue;
        if (!c.hasTarget || c.target.Get()) {
            if (c.value)
                c.value->Apply(0.f);
            else
                Rewind(c);
        }
        c.lastLocal = -1.0;
        c.lastLoop = -1;
    }
    s.lastPos = -1.0;
}

void TweenSystem::MarkDead(TweenNode& n) {
    n.dead = true;
    listStale = true;
    for (const SequenceItem& item : n.items) {
        if (item.child != kNoSlot)
            MarkDead(*nodes[item.child]);
    }
}

void TweenSystem::Run(const std::function<void()>& callback) {
    if (callback)
        callback();
}

void TweenSystem::FreeTree(std::uint32_t slot) {
    TweenNode& n = *nodes[slot];
    for (const SequenceItem& item : n.items) {
        if (item.child != kNoSlot)
            FreeTree(item.child);
    }
    const std::uint32_t generation = n.generation + 1;  // handles to it go stale
    // The timeline's storage stays with the slot for the next sequence.
    std::vector<SequenceItem> items = std::move(n.items);
    items.clear();
    n = TweenNode{};
    n.items = std::move(items);
    n.slot = slot;
    n.generation = generation;
    freeSlots.push_back(slot);
}

void TweenSystem::Compact() {
    if (!listStale)
        return;
    listStale = false;
    std::erase_if(active, [this](std::uint32_t slot) {
        TweenNode& n = *nodes[slot];
        if (n.free || n.parent != kNoSlot)
            return true;  // freed with its sequence, or moved into one
        if (!n.dead)
            return false;
        FreeTree(slot);
        return true;
    });
}

}  // namespace engine
