#include "HeapCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/backend/headless/HeadlessDriver.h"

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

void StepFramesCountingAllocations(benchmark::State& state, engine::HeadlessDriver& driver,
                                   const char* failure) {
    long long frames = 0;
    const long long before = HeapAllocations();
    for (auto _ : state) {
        driver.Step(1);
        ++frames;
    }
    const long long count = HeapAllocations() - before;
    state.counters["allocsPerFrame"] = frames ? static_cast<double>(count) / frames : 0.0;
    if (failure && count != 0)
        state.SkipWithError(failure);
}

}  // namespace bench
