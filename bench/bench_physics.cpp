// Costs of the physics queries among a scene's worth of colliders, and a check
// that queries do not touch the heap (ours or Bullet's).
#include <array>
#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "support/HeapCount.h"

namespace {

// An island of n tiles of 3 x 0.2 x 3 on a square grid, some under others'
// children, as land tiles and build objects are.
struct Island {
    std::unique_ptr<engine::Engine> engine;
    std::vector<engine::GameObject*> tiles;

    explicit Island(int n) {
        engine::Log::SetStderrEnabled(false);
        engine = std::make_unique<engine::Engine>(engine::EngineConfig{});
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        engine::GameObject* group = engine::GameObject::Create("Group");
        for (int i = 0; i < n; ++i) {
            auto* o = engine::GameObject::Create("Tile", i % 2 ? &group->transform() : nullptr);
            o->transform().SetPosition(
                {static_cast<float>(i % side) * 3.f, -0.7f, static_cast<float>(i / side) * 3.f});
            o->AddComponent<engine::BoxCollider>()->SetSize({3.f, 0.2f, 3.f});
            tiles.push_back(o);
        }
        Warm();
    }
    float Side() const { return std::ceil(std::sqrt(static_cast<float>(tiles.size()))) * 3.f; }
    void Warm() {
        engine::RaycastHit hit;
        std::array<engine::RaycastHit, 30> hits;
        engine::Physics::Raycast({1, 20, 1}, {0, -1, 0}, hit);
        engine::Physics::SphereCastNonAlloc({1, 20, 1}, 0.2f, {0, -1, 0}, hits);
    }
};

// The allocations per iteration, ours and Bullet's, as counters.
struct AllocationCounter {
    long long ours = bench::HeapAllocations();
    std::uint64_t bullet = engine::PhysicsWorld::BulletAllocations();
    void Report(benchmark::State& state) const {
        const double n = static_cast<double>(state.iterations());
        state.counters["allocs/query"] = static_cast<double>(bench::HeapAllocations() - ours) / n;
        state.counters["bullet allocs/query"] =
            static_cast<double>(engine::PhysicsWorld::BulletAllocations() - bullet) / n;
    }
};

void BM_RaycastDown(benchmark::State& state) {
    Island island(static_cast<int>(state.range(0)));
    const float side = island.Side();
    engine::RaycastHit hit;
    float x = 0.f;
    AllocationCounter counter;
    for (auto _ : state) {
        x = x + 1.37f > side ? 0.f : x + 1.37f;
        benchmark::DoNotOptimize(engine::Physics::Raycast({x, 20, x * 0.5f}, {0, -1, 0}, hit));
    }
    counter.Report(state);
}

// The touch pick: an oblique ray from the camera across the island.
void BM_RaycastAcross(benchmark::State& state) {
    Island island(static_cast<int>(state.range(0)));
    engine::RaycastHit hit;
    float x = 0.f;
    AllocationCounter counter;
    for (auto _ : state) {
        x = x + 0.7f > 10.f ? 0.f : x + 0.7f;
        benchmark::DoNotOptimize(
            engine::Physics::Raycast({-20.88f + x, 14.13f, -20.38f}, {0.48f, -0.77f, 0.42f}, hit));
    }
    counter.Report(state);
}

void BM_SphereCast(benchmark::State& state) {
    Island island(static_cast<int>(state.range(0)));
    const float side = island.Side();
    engine::RaycastHit hit;
    float x = 0.f;
    AllocationCounter counter;
    for (auto _ : state) {
        x = x + 1.37f > side ? 0.f : x + 1.37f;
        benchmark::DoNotOptimize(
            engine::Physics::SphereCast({x, 20, x * 0.5f}, 0.2f, {0, -1, 0}, hit));
    }
    counter.Report(state);
}

// A worker's ground probe: all hits below it into a fixed buffer of 30.
void BM_SphereCastNonAlloc(benchmark::State& state) {
    Island island(static_cast<int>(state.range(0)));
    const float side = island.Side();
    std::array<engine::RaycastHit, 30> hits;
    float x = 0.f;
    AllocationCounter counter;
    for (auto _ : state) {
        x = x + 1.37f > side ? 0.f : x + 1.37f;
        benchmark::DoNotOptimize(
            engine::Physics::SphereCastNonAlloc({x, 20, x * 0.5f}, 0.2f, {0, -1, 0}, hits));
    }
    counter.Report(state);
}

// One collider moved before each query: the query first finds and updates it.
void BM_RaycastAfterAMove(benchmark::State& state) {
    Island island(static_cast<int>(state.range(0)));
    engine::RaycastHit hit;
    engine::Transform& moving = island.tiles[island.tiles.size() / 2]->transform();
    const glm::vec3 home = moving.Position();
    float dy = 0.f;
    AllocationCounter counter;
    for (auto _ : state) {
        dy = dy > 0.5f ? 0.f : dy + 0.01f;
        moving.SetPosition(home + glm::vec3(0, dy, 0));
        benchmark::DoNotOptimize(engine::Physics::Raycast({1, 20, 1}, {0, -1, 0}, hit));
    }
    counter.Report(state);
}

BENCHMARK(BM_RaycastDown)->Arg(64)->Arg(1024);
BENCHMARK(BM_RaycastAcross)->Arg(64)->Arg(1024);
BENCHMARK(BM_SphereCast)->Arg(64)->Arg(1024);
BENCHMARK(BM_SphereCastNonAlloc)->Arg(64)->Arg(1024);
BENCHMARK(BM_RaycastAfterAMove)->Arg(64)->Arg(1024);

}  // namespace

BENCHMARK_MAIN();
