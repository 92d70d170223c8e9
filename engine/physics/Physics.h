#pragma once

#include <cstdint>
#include <limits>
#include <span>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

enum class QueryTriggerInteraction {
    Collide,  // triggers are hit like other colliders
    Ignore,   // triggers are passed through
};

// A rectangle of the ground plane: world x, and world z as `y`; bounds
// included. Empty by default.
struct GroundArea {
    glm::vec2 min{0.f};
    glm::vec2 max{-1.f};
    bool Contains(glm::vec2 p) const {
        return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y;
    }
};

// What a downward sphere cast will find, told from the colliders' boxes:
// see Physics::SurveyColumn.
struct ColumnSurvey {
    // Ground over which the cast's origin may lie, at any height, and the
    // cast touch nothing; empty when the origin is not clear.
    GroundArea clear;
    // A box the cast certainly hits, and ground over which its origin may
    // lie, at the same height, and still hit it; null and empty when none.
    Collider* cover = nullptr;
    GroundArea covered;
    // Colliders the cast could touch at all (none: it certainly misses); a
    // hit buffer of at least as many records keeps every hit, so the
    // cover's too.
    int reachable = 0;
};

// Queries against the colliders of the current engine's scene. Layer masks
// hold one bit per object layer (0..31); objects on other layers are hit only
// by kAllLayers. A query never allocates. Without a running engine nothing
// is hit.
//
// A ray does not hit a collider it starts inside, nor does a sphere cast hit
// one the sphere already overlaps where it starts.
class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr std::uint32_t kAllLayers = ~0u;
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

    // The nearest hit along the ray within maxDistance.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity,
                        std::uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        std::uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // The nearest collider a sphere of `radius` touches moving from origin
    // along the direction within maxDistance (radius 0: a ray).
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                           RaycastHit& hit, float maxDistance = kInfinity,
                           std::uint32_t layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit,
                           float maxDistance = kInfinity,
                           std::uint32_t layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Every collider the moving sphere touches, nearest first, into the
    // caller's buffer; returns how many were written. When there are more
    // than fit, the nearest are kept.
    static int SphereCastNonAlloc(
        const glm::vec3& origin, float radius, const glm::vec3& direction,
        std::span<RaycastHit> results, float maxDistance = kInfinity,
        std::uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static int SphereCastNonAlloc(
        const Ray& ray, float radius, std::span<RaycastHit> results, float maxDistance = kInfinity,
        std::uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Changes whenever what a query on `layerMask` can find may have changed
    // (a collider there was added, removed, moved, resized or changed layer;
    // trigger flags and destroy marks are not counted), so a caller that
    // asks the same question from the same place may keep its last answer
    // while it stays the same. 0 without an engine.
    static std::uint64_t ContentStamp(std::uint32_t layerMask);
    // What an unlimited downward sphere cast of `radius` from `origin` on
    // `layerMask` (triggers hit) will find, told from the colliders' world
    // boxes alone, and over what ground the same holds, so that a caller
    // moving about can keep the answer until it leaves that ground (while
    // ContentStamp is unchanged). Clear ground keeps every box farther than
    // the radius and 0.02 from the sphere's centre along x or along z. A
    // cover is a box that fills its world box (turned by quarter turns at
    // most), whose top lies below the sphere's start by more than 0.01, and
    // whose footprint the sphere's centre passes over or close by (nearer
    // than its radius less 0.01, allowing for Bullet's rounding of the
    // box's edges); covered ground is a rectangle of such places. Where
    // several rectangles would do, the one the origin can travel farthest
    // in along `heading` (or, with no heading, the one holding it deepest).
    // Near the boxes' edges neither may hold: then only the cast can tell.
    // Without an engine, nothing stands anywhere.
    static ColumnSurvey SurveyColumn(const glm::vec3& origin, float radius, glm::vec2 heading,
                                     std::uint32_t layerMask);
};

}  // namespace engine
