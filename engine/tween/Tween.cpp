/*
 * Recycles the memory of tween values and turns calls on a Tween or Sequence handle into work on
 * the pooled node behind it. A handle holds only numbers, so each call looks its node up again
 * through Node() and does nothing when that yields null. Plain settings are written straight into
 * the node; whatever has rules about nesting, timing or callbacks goes to the TweenSystem.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/tween/TweenSystem.h"

namespace engine::detail {
namespace {

// Free blocks of each size class (16-byte steps up to 256); a free block
// holds the link to the next.
constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = 16;
struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* freeBlocks[kClasses] = {};
std::uint64_t blocksMade = 0;

std::size_t ClassOf(std::size_t size) {
    // Rounds up to whole steps, then counts from 0: 40 bytes give 55 / 16 - 1 = 2, the 48-byte
    // class. 256 gives 15, the last class; 257 gives 16, which equals kClasses and means not
    // pooled.
    return (std::max(size, sizeof(FreeBlock)) + kStep - 1) / kStep - 1;
}

}  // namespace

void* TweenValue::operator new(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (FreeBlock* b = c < kClasses ? freeBlocks[c] : nullptr) {
        freeBlocks[c] = b->next;
        return b;
    }
    ++blocksMade;
    // Allocates the full class size, not the requested one, so the block fits any later value of
    // its class.
    return ::operator new(c < kClasses ? (c + 1) * kStep : size);
}

std::uint64_t TweenValue::BlocksMade() {
    return blocksMade;
}

// The virtual destructor makes `size` that of the real derived type, so the block returns to the
// class it was taken from.
void TweenValue::operator delete(void* block, std::size_t size) {
    if (!block)
        return;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    // The link overwrites the destroyed value's bytes, which is why ClassOf never counts less than
    // a FreeBlock.
    b->next = freeBlocks[c];
    freeBlocks[c] = b;
}

}  // namespace engine::detail

namespace engine {

// Slots are only meaningful in the system that issued them, hence the id check. A default handle
// has system 0, while ids start at 1.
TweenSystem* Tween::System() const {
    TweenSystem* s = TweenSystem::TryCurrent();
    return s && s->Id() == system ? s : nullptr;
}

detail::TweenNode* Tween::Node() const {
    TweenSystem* s = System();
    detail::TweenNode* n = s ? s->Find(slot, generation) : nullptr;
    // A dead node keeps its slot until the system compacts its list; this test makes the handle
    // inactive at once, even inside its own completion callback.
    return n && !n->dead ? n : nullptr;
}

bool Tween::IsActive() const {
    return Node() != nullptr;
}

void Tween::Kill(bool complete) {
    if (detail::TweenNode* n = Node())
        System()->Kill(*n, complete);
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (detail::TweenNode* n = Node())
        n->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (detail::TweenNode* n = Node())
        n->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (detail::TweenNode* n = Node())
        System()->SetDelay(*n, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (detail::TweenNode* n = Node())
        System()->SetLoops(*n, loops, type);
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (detail::TweenNode* n = Node())
        n->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (detail::TweenNode* n = Node()) {
        // Kept beside the reference so that a freed target can be told from no target at all. Null
        // unties the tween.
        n->hasTarget = target != nullptr;
        n->target = target;
    }
    return *this;
}

float Tween::Duration() const {
    const detail::TweenNode* n = Node();
    return n ? static_cast<float>(n->duration) : 0.f;
}

Sequence& Sequence::Append(Tween tween) {
    if (detail::TweenNode* n = Node())
        System()->AddTween(*n, tween, TweenSystem::Placement::End, 0.0);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    // With a 1 s and then a 2 s tween appended, the joined one starts at 1, beside the second. The
    // last argument only counts for Placement::At.
    if (detail::TweenNode* n = Node())
        System()->AddTween(*n, tween, TweenSystem::Placement::Join, 0.0);
    return *this;
}

Sequence& Sequence::Insert(float atTime, Tween tween) {
    if (detail::TweenNode* n = Node())
        System()->AddTween(*n, tween, TweenSystem::Placement::At, atTime);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // The flag selects prepending: false extends the end, true shifts the existing items.
    if (detail::TweenNode* n = Node())
        System()->AddInterval(*n, seconds, false);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (detail::TweenNode* n = Node())
        System()->AddInterval(*n, seconds, true);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (detail::TweenNode* n = Node())
        System()->AddCallback(*n, std::move(callback), TweenSystem::Placement::End, 0.0);
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (detail::TweenNode* n = Node())
        System()->AddCallback(*n, std::move(callback), TweenSystem::Placement::At, atTime);
    return *this;
}

}  // namespace engine
