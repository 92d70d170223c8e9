#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Physics.h"
#include "engine/runtime/EngineSystem.h"

namespace engine {

class Collider;

// The engine's collision world: a Bullet collision world (no dynamics) with
// one collision object per enabled collider. Bodies follow their transforms
// lazily: each query first updates the bodies on the layers of its mask whose
// transform (or an ancestor's) changed since they were last updated, using
// the transforms' change stamps and layer watches. A query where nothing on
// its layers moved costs only the query, and bodies on layers nobody asks
// about (fish that only the net looks for) wait for a query that does.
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

    // Brings the moved or edited bodies on `layers` up to date (a query
    // brings those of its own mask).
    void Sync(std::uint32_t layers = Physics::kAllLayers);
    // A number that changes whenever what a query on `layers` can find may
    // have changed: a body there was added, removed, moved, resized or changed
    // layer. Trigger flags and destroy marks are not counted. Syncs first.
    std::uint64_t ContentStamp(std::uint32_t layers);
    // See Physics::SurveyColumn. Syncs first.
    ColumnSurvey SurveyColumn(const glm::vec3& origin, float radius, glm::vec2 heading,
                              std::uint32_t layers);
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
