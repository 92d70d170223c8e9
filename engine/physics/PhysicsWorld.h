#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include <glm/vec3.hpp>

#include "engine/physics/Physics.h"
#include "engine/runtime/EngineSystem.h"

namespace engine {

class Collider;

// The engine's collision world: a Bullet collision world (no dynamics) with
// one collision object per enabled collider. Bodies follow their transforms
// lazily: each query first updates those whose transform (or an ancestor's)
// changed since the previous query, using the transforms' change stamps, so a
// query in a frame where nothing moved costs only the query.
class PhysicsWorld final : public EngineSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current engine's, or null without an engine.
    static PhysicsWorld* Current();

    Phase GetPhase() const override { return Phase::EndOfFrame; }
    void Advance(const TimeState&) override {}

    struct Query {
        glm::vec3 origin{0.f};
        glm::vec3 direction{0.f, 0.f, 1.f};
        float maxDistance = Physics::kInfinity;
        float radius = 0.f;  // 0: a ray
        std::uint32_t layerMask = Physics::kDefaultRaycastLayers;
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide;
    };
    bool Closest(const Query& q, RaycastHit& hit);
    int All(const Query& q, std::span<RaycastHit> results);

    // Brings every moved or edited collider's body up to date.
    void Sync();
    std::size_t ColliderCount() const;

    // Collider side.
    void Add(Collider& c);
    void Remove(Collider& c);
    void MarkChanged(Collider& c);

    // Bullet's own allocations so far, all worlds together (for the tests and
    // benchmarks that check queries allocate nothing).
    static std::uint64_t BulletAllocations();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
