#pragma once
// Every benchmark program links a counting global allocator, so a benchmark
// can say how often the code it times touches the heap.
#include <cstdint>

#include <benchmark/benchmark.h>

namespace engine {
class HeadlessDriver;
}

namespace bench {

// Heap allocations made through operator new since the program started.
long long HeapAllocations();

// Moves whenever one of the game's pools grows: the object pool's
// instances, the tween pool's slots and value blocks, the pooled timers'
// blocks. Each grows only when more are alive at once than ever before.
std::uint64_t PoolGrowthMark();

// Steps the driver one frame per benchmark iteration and reports the heap
// allocations per frame as the counter "allocsPerFrame". Frames in which the
// game's object pool or the tween pool grew (more floats, pop-ups or tweens
// at once than ever) are counted apart as "poolGrowthFrames". With a `failure` text, any other
// allocation fails the benchmark with that text.
void StepFramesCountingAllocations(benchmark::State& state, engine::HeadlessDriver& driver,
                                   const char* failure);

}  // namespace bench
