/*
 * Replaces the program's global operator new with one that counts, and uses the count to report
 * what a stepped frame allocates. StepFramesCountingAllocations reads the heap count and the pool
 * mark before a frame and again after it, then either adds the difference to its total or sets the
 * frame aside as growth.
 */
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
// Relaxed order is enough: no increment may be lost between threads, but the count orders no other
// memory.
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for a failure here, so a request for no bytes
    // asks for one.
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

std::uint64_t PoolGrowthMark() {
    const std::uint64_t made =
        island::ObjectPool::Exists() ? island::ObjectPool::Instance().instancesMade : 0;
    const engine::TweenSystem* tweens = engine::TweenSystem::TryCurrent();
    return made + (tweens ? tweens->PoolSize() : 0) + engine::detail::TweenValue::BlocksMade() +
           engine::PooledBlocksMade();
}

void StepFramesCountingAllocations(benchmark::State& state, engine::HeadlessDriver& driver,
                                   const char* failure) {
    long long frames = 0, count = 0, growthFrames = 0;
    for (auto _ : state) {
        const long long heap = HeapAllocations();
        const std::uint64_t grown = PoolGrowthMark();
        driver.Step(1);
        // A frame in which a pool grew pays for the new instance or slot;
        // that is growth, not the steady cost of a frame.
        if (PoolGrowthMark() != grown) {
            ++growthFrames;
            continue;
        }
        count += HeapAllocations() - heap;
        ++frames;
    }
    // 3 allocations over 120 counted frames give 0.025; when each frame was a growth frame the
    // result is 0, not a division by zero.
    state.counters["allocsPerFrame"] = frames ? static_cast<double>(count) / frames : 0.0;
    state.counters["poolGrowthFrames"] = static_cast<double>(growthFrames);
    if (failure && count != 0)
        state.SkipWithError(failure);
}

}  // namespace bench
