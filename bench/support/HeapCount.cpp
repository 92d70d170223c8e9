#include "HeapCount.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "assets/ObjectPool.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/object/PoolAllocator.h"
#include "engine/tween/TweenSystem.h"

// The counting allocator below pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace bench {

long long HeapAllocations() {
    return allocations.load(std::memory_order_relaxed);
}

namespace {
// Slots and value blocks of the tween pool, and the pooled timers' blocks:
// each grows only when more are alive at once than ever before.
std::uint64_t TweenSlots() {
    const engine::TweenSystem* tweens = engine::TweenSystem::TryCurrent();
    return (tweens ? tweens->PoolSize() : 0) + engine::detail::TweenValue::BlocksMade() +
           engine::PooledBlocksMade();
}
}  // namespace

void StepFramesCountingAllocations(benchmark::State& state, engine::HeadlessDriver& driver,
                                   const char* failure) {
    long long frames = 0, count = 0, growthFrames = 0;
    const island::ObjectPool* pool =
        island::ObjectPool::Exists() ? &island::ObjectPool::Instance() : nullptr;
    for (auto _ : state) {
        const long long heap = HeapAllocations();
        const std::uint64_t made = pool ? pool->instancesMade : 0;
        const std::uint64_t slots = TweenSlots();
        driver.Step(1);
        // A frame in which the object pool or the tween pool grew pays for
        // the new instance or slot; that is growth, not the steady cost of
        // a frame.
        if ((pool && pool->instancesMade != made) || TweenSlots() != slots) {
            ++growthFrames;
            continue;
        }
        count += HeapAllocations() - heap;
        ++frames;
    }
    state.counters["allocsPerFrame"] = frames ? static_cast<double>(count) / frames : 0.0;
    state.counters["poolGrowthFrames"] = static_cast<double>(growthFrames);
    if (failure && count != 0)
        state.SkipWithError(failure);
}

}  // namespace bench
