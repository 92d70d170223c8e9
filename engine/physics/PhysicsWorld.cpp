#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

// ---- Bullet's allocations, counted ---------------------------------------

std::uint64_t bulletAllocations = 0;

void* CountingAlloc(size_t size) {
    ++bulletAllocations;
    return std::malloc(size);
}

void CountingFree(void* block) {
    std::free(block);
}

void CountBulletAllocations() {
    // Installed before the first Bullet object exists; the default allocator
    // is malloc and free too, so the two can never be mixed up.
    static const bool installed = [] {
        btAlignedAllocSetCustom(CountingAlloc, CountingFree);
        return true;
    }();
    (void)installed;
}

// ---- Conversions ---------------------------------------------------------

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

glm::vec3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const ColliderShape& s) {
    return Finite(s.halfExtents) && std::isfinite(s.radius) && std::isfinite(s.straight);
}

// The smallest size Bullet is given, so GJK never meets a flat shape.
constexpr float kMinSize = 1e-4f;

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return std::make_unique<btBoxShape>(Bt(glm::max(s.halfExtents, glm::vec3(kMinSize))));
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, kMinSize));
        case ColliderShape::Kind::Capsule: {
            const float r = std::max(s.radius, kMinSize);
            if (s.straight <= 0.f)
                return std::make_unique<btSphereShape>(r);
            if (s.axis == 0)
                return std::make_unique<btCapsuleShapeX>(r, s.straight);
            if (s.axis == 2)
                return std::make_unique<btCapsuleShapeZ>(r, s.straight);
            return std::make_unique<btCapsuleShape>(r, s.straight);
        }
    }
    return std::make_unique<btSphereShape>(kMinSize);
}

btDefaultCollisionConstructionInfo SmallPools() {
    // Only queries run here: no contact manifolds, no collision algorithms.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1;
    return info;
}

struct Body {
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    ColliderShape built;
    bool dirty = true;
    std::uint32_t layers = 0;  // the layer bits it counted for when last refreshed
    std::uint64_t synced = 0;  // the global change stamp when last brought up to date
    bool warned = false;       // about a pose or size that is not finite
    bool fillsBounds = false;  // a box turned by nothing but quarter turns: its world box is it
    float rounding = 0.f;      // how much Bullet rounds the shape's edges (its collision margin)
    // The box the broadphase holds for it: its own box grown by a margin, so
    // a body that moves a little each frame (a swimming fish) tells the
    // broadphase only when it leaves it. Queries test the real shape at the
    // real pose, so a larger box finds the same hits.
    bool hasLooseBox = false;
    btVector3 looseMin{0, 0, 0};
    btVector3 looseMax{0, 0, 0};
};

// How far a body's broadphase box reaches past its own on every side.
constexpr btScalar kLooseMargin = 0.5f;

PhysicsWorld* cachedWorld = nullptr;
const Engine* cachedEngine = nullptr;

// ---- Query callbacks -----------------------------------------------------

// How far apart two shapes may be for Bullet's casts to still call it a
// touch (they stop within 0.001), with room for rounding.
constexpr float kTouchSlack = 0.01f;

// Whether a query on `mask` may hit the collider at all, wherever it is.
bool CanHit(const Collider* c, std::uint32_t mask, bool ignoreTriggers) {
    if (!c || !c->IsQueryable() || (ignoreTriggers && c->isTrigger) || c->IsBeingDestroyed())
        return false;
    const GameObject& g = c->gameObject();
    if (g.IsBeingDestroyed())
        return false;
    const int layer = g.Layer();
    if (layer < 0 || layer >= 32)
        return mask == Physics::kAllLayers;
    return ((mask >> layer) & 1u) != 0;
}

// Whether a rotation keeps a box's faces on the world's axes: every entry
// of its basis is 0 or +-1, but for the rounding of a quarter turn (the
// queries' slack is far larger than that times a box's size).
bool OnTheAxes(const glm::quat& rot) {
    const glm::mat3 m = glm::mat3_cast(rot);
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) {
            const float a = std::abs(m[col][row]);
            if (a > 1e-6f && std::abs(a - 1.f) > 1e-6f)
                return false;
        }
    return true;
}

struct Filter {
    std::uint32_t mask;
    bool ignoreTriggers;
    // The box the ray or the moving sphere sweeps through, grown by the
    // slack: a body whose own box lies outside it cannot be hit, so Bullet's
    // exact test is spared the bodies whose loose broadphase box alone
    // reaches the query.
    glm::vec3 sweptMin{0.f};
    glm::vec3 sweptMax{0.f};

    Filter(std::uint32_t mask, bool ignoreTriggers, const glm::vec3& from, const glm::vec3& to,
           float radius)
        : mask(mask),
          ignoreTriggers(ignoreTriggers),
          sweptMin(glm::min(from, to) - glm::vec3(radius + kTouchSlack)),
          sweptMax(glm::max(from, to) + glm::vec3(radius + kTouchSlack)) {}

    bool Accepts(const btBroadphaseProxy* proxy) const {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* c = static_cast<const Collider*>(object->getUserPointer());
        if (!CanHit(c, mask, ignoreTriggers))
            return false;
        const Bounds box = c->WorldBounds();
        const glm::vec3 lo = box.Min(), hi = box.Max();
        return lo.x <= sweptMax.x && lo.y <= sweptMax.y && lo.z <= sweptMax.z &&
               hi.x >= sweptMin.x && hi.y >= sweptMin.y && hi.z >= sweptMin.z;
    }
};

// Keeps the nearest hits, sorted, in a caller's buffer.
class HitList {
  public:
    explicit HitList(std::span<RaycastHit> out) : out(out) {}
    int Count() const { return count; }
    void Add(const RaycastHit& h) {
        const auto size = static_cast<int>(out.size());
        if (size == 0)
            return;
        if (count == size) {
            if (h.distance >= out[count - 1].distance)
                return;
            --count;  // the farthest makes room
        }
        int i = count;
        for (; i > 0 && out[i - 1].distance > h.distance; --i)
            out[i] = out[i - 1];
        out[i] = h;
        ++count;
    }

  private:
    std::span<RaycastHit> out;
    int count = 0;
};

RaycastHit MakeHit(const btCollisionObject* object, const btVector3& point, const btVector3& normal,
                   float fraction, float length) {
    RaycastHit hit;
    hit.collider = static_cast<Collider*>(object->getUserPointer());
    hit.point = Glm(point);
    const glm::vec3 n = Glm(normal);
    const float len = glm::length(n);
    hit.normal = len > 0.f ? n / len : glm::vec3(0.f);
    hit.distance = fraction * length;
    return hit;
}

btVector3 WorldNormal(const btCollisionObject* object, const btVector3& n, bool inWorld) {
    return inWorld ? n : object->getWorldTransform().getBasis() * n;
}

// Rays and sweeps that start inside a collider report it at fraction 0: that
// is not a hit (see Physics.h).
constexpr float kStartsInside = 1e-6f;

struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const Filter& f, const btVector3& from, const btVector3& to, float length,
                HitList* all)
        : filter(f), from(from), to(to), length(length), all(all) {
        // Bullet's default ray test against convex shapes stops within about
        // 0.01 of a surface, so rays passing that close count as hits; the GJK
        // one is exact to 1e-4 at much the same cost on our shapes.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
        if (r.m_hitFraction <= kStartsInside)
            return m_closestHitFraction;
        btVector3 point;
        point.setInterpolate3(from, to, r.m_hitFraction);
        const RaycastHit h = MakeHit(r.m_collisionObject, point,
                                     WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, inWorld),
                                     r.m_hitFraction, length);
        if (all) {
            all->Add(h);
            return m_closestHitFraction;  // unchanged, so every hit comes
        }
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        best = h;
        return r.m_hitFraction;
    }

    Filter filter;
    btVector3 from, to;
    float length;
    HitList* all;
    RaycastHit best;
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const Filter& f, float length, HitList* all)
        : filter(f), length(length), all(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
        if (r.m_hitFraction <= kStartsInside)
            return m_closestHitFraction;
        // m_hitPointLocal is a world point despite its name.
        const RaycastHit h =
            MakeHit(r.m_hitCollisionObject, r.m_hitPointLocal,
                    WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, inWorld),
                    r.m_hitFraction, length);
        if (all) {
            all->Add(h);
            return m_closestHitFraction;  // never lowered, or later hits are dropped
        }
        m_closestHitFraction = r.m_hitFraction;
        found = true;
        best = h;
        return r.m_hitFraction;
    }

    Filter filter;
    float length;
    HitList* all;
    bool found = false;
    RaycastHit best;
};

}  // namespace

// ---- The world -----------------------------------------------------------

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{SmallPools()};
    btCollisionDispatcher dispatcher{&config};
    btNullPairCache pairs;  // queries only: overlapping pairs are never wanted
    btDbvtBroadphase broadphase{&pairs};
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<Body> bodies;
    // Per layer: the global change stamp when its bodies were last brought up
    // to date, and the stamp of the last change to what a query on it finds.
    std::array<std::uint64_t, 32> layerSynced{};
    std::array<std::uint64_t, 32> layerContent{};
    std::uint64_t contentCounter = 0;
    // The layers of bodies edited (MarkChanged) and not yet refreshed: a
    // query on other layers need not look for them.
    std::uint32_t changedLayers = 0;

    // A moved body would otherwise be tested against the whole tree for new
    // pairs at once, every move: work for pairs nobody keeps. Deferred, that
    // test waits for a pair pass that a query-only world never asks for.
    Impl() { broadphase.m_deferedcollide = true; }
    ~Impl() {
        for (Body& b : bodies)
            world.removeCollisionObject(b.object.get());
    }

    void Refresh(Body& b, bool inWorld);
    float Reach(const Query& q) const;
    void ContentChanged(std::uint32_t layers);
    std::uint64_t SyncedStamp(std::uint32_t layers) const;
};

void PhysicsWorld::Impl::ContentChanged(std::uint32_t layers) {
    ++contentCounter;
    for (; layers != 0; layers &= layers - 1)
        layerContent[static_cast<std::size_t>(std::countr_zero(layers))] = contentCounter;
}

std::uint64_t PhysicsWorld::Impl::SyncedStamp(std::uint32_t layers) const {
    std::uint64_t oldest = std::numeric_limits<std::uint64_t>::max();
    for (; layers != 0; layers &= layers - 1)
        oldest = std::min(oldest, layerSynced[static_cast<std::size_t>(std::countr_zero(layers))]);
    return oldest;
}

void PhysicsWorld::Impl::Refresh(Body& b, bool inWorld) {
    Collider& c = *b.collider;
    const Transform& t = c.transform();
    const std::uint32_t layers = Transform::LayerBits(c.gameObject().Layer());
    ContentChanged(b.layers | layers);
    b.layers = layers;
    b.synced = Transform::GlobalChangeStamp();
    const glm::vec3 pos = t.TransformPoint(c.center);
    const glm::quat rot = t.Rotation();
    const ColliderShape shape = c.WorldShape(t.LossyScale());
    b.dirty = false;
    if (!Finite(pos) || !Finite(shape) || !std::isfinite(rot.w) ||
        !Finite(glm::vec3(rot.x, rot.y, rot.z))) {
        if (!b.warned)
            Log::WarningF(
                "collider on \"{}\" has no finite position or size; queries pass "
                "through it",
                c.gameObject().Name());
        b.warned = true;
        c.queryable = false;
        if (!b.shape) {  // a body needs some shape to enter the world
            b.shape = std::make_unique<btSphereShape>(kMinSize);
            b.object->setCollisionShape(b.shape.get());
        }
        return;
    }
    b.warned = false;
    if (!b.shape || !(shape == b.built)) {
        auto s = MakeShape(shape);
        b.object->setCollisionShape(s.get());
        b.shape = std::move(s);
        b.built = shape;
    }
    b.fillsBounds = shape.kind == ColliderShape::Kind::Box && OnTheAxes(rot);
    b.rounding = b.shape->getMargin();
    const btTransform pose(btQuaternion(rot.x, rot.y, rot.z, rot.w), Bt(pos));
    b.object->setWorldTransform(pose);
    btVector3 lo, hi;
    b.shape->getAabb(pose, lo, hi);
    c.worldBounds = Bounds::FromMinMax(Glm(lo), Glm(hi));
    if (inWorld) {
        const bool inside = b.hasLooseBox && b.looseMin.x() <= lo.x() && b.looseMin.y() <= lo.y() &&
                            b.looseMin.z() <= lo.z() && hi.x() <= b.looseMax.x() &&
                            hi.y() <= b.looseMax.y() && hi.z() <= b.looseMax.z();
        if (!inside) {
            const btVector3 margin(kLooseMargin, kLooseMargin, kLooseMargin);
            b.looseMin = lo - margin;
            b.looseMax = hi + margin;
            b.hasLooseBox = true;
            world.getBroadphase()->setAabb(b.object->getBroadphaseHandle(), b.looseMin, b.looseMax,
                                           world.getDispatcher());
        }
    }
    c.queryable = true;
}

float PhysicsWorld::Impl::Reach(const Query& q) const {
    // An unlimited query stops past the farthest corner of the world's box,
    // which keeps Bullet's fractions precise.
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    const glm::vec3 far = glm::max(glm::abs(Glm(lo) - q.origin), glm::abs(Glm(hi) - q.origin));
    const float all = glm::length(far) + q.radius + 1.f;
    return std::min(q.maxDistance, all);
}

PhysicsWorld::PhysicsWorld() {
    CountBulletAllocations();
    impl = std::make_unique<Impl>();
}

PhysicsWorld::~PhysicsWorld() {
    for (Body& b : impl->bodies) {
        b.collider->world = nullptr;
        b.collider->slot = -1;
        b.collider->queryable = false;
    }
    if (cachedWorld == this) {
        cachedWorld = nullptr;
        cachedEngine = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::Current() {
    const Engine* e = Engine::TryCurrent();
    if (!e)
        return nullptr;
    if (e != cachedEngine || !cachedWorld) {
        cachedEngine = e;
        cachedWorld = e->GetSystem<PhysicsWorld>();
    }
    return cachedWorld;
}

std::uint64_t PhysicsWorld::BulletAllocations() {
    return bulletAllocations;
}

std::size_t PhysicsWorld::ColliderCount() const {
    return impl->bodies.size();
}

void PhysicsWorld::Add(Collider& c) {
    if (c.world)
        return;
    Body b;
    b.collider = &c;
    b.object = std::make_unique<btCollisionObject>();
    b.object->setUserPointer(&c);
    c.world = this;
    c.slot = static_cast<int>(impl->bodies.size());
    impl->Refresh(b, false);
    c.transform().WatchLayers(b.layers);
    impl->world.addCollisionObject(b.object.get());
    impl->bodies.push_back(std::move(b));
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.world != this)
        return;
    auto& bodies = impl->bodies;
    const auto i = static_cast<std::size_t>(c.slot);
    impl->ContentChanged(bodies[i].layers);
    impl->world.removeCollisionObject(bodies[i].object.get());
    if (i + 1 != bodies.size()) {
        bodies[i] = std::move(bodies.back());
        bodies[i].collider->slot = static_cast<int>(i);
    }
    bodies.pop_back();
    c.world = nullptr;
    c.slot = -1;
    c.queryable = false;
}

void PhysicsWorld::MarkChanged(Collider& c) {
    if (c.world != this)
        return;
    Body& b = impl->bodies[static_cast<std::size_t>(c.slot)];
    b.dirty = true;
    impl->changedLayers |= b.layers | Transform::LayerBits(c.gameObject().Layer());
}

void PhysicsWorld::Sync(std::uint32_t layers) {
    // Nothing watched for these layers moved since they were last brought up
    // to date: no body of theirs can be out of date.
    if ((impl->changedLayers & layers) == 0 &&
        Transform::WatchedChangeStamp(layers) <= impl->SyncedStamp(layers))
        return;
    std::uint32_t stillChanged = 0;
    for (Body& b : impl->bodies) {
        const std::uint32_t now = Transform::LayerBits(b.collider->gameObject().Layer());
        if (((now | b.layers) & layers) == 0) {
            if (b.dirty)
                stillChanged |= now | b.layers;
            continue;
        }
        if (b.dirty || now != b.layers || b.collider->transform().MovedSince(b.synced))
            impl->Refresh(b, true);
        else
            b.synced = Transform::GlobalChangeStamp();
    }
    const std::uint64_t stamp = Transform::GlobalChangeStamp();
    for (std::uint32_t l = layers; l != 0; l &= l - 1)
        impl->layerSynced[static_cast<std::size_t>(std::countr_zero(l))] = stamp;
    impl->changedLayers = stillChanged;
}

namespace {

constexpr float kUnbounded = std::numeric_limits<float>::infinity();

// How far a point may travel along `heading` and stay in the area (how deep
// it lies in it, to the nearest side, with no heading); negative outside.
float Room(glm::vec2 p, glm::vec2 heading, const GroundArea& a) {
    const float depth =
        std::min(std::min(p.x - a.min.x, a.max.x - p.x), std::min(p.y - a.min.y, a.max.y - p.y));
    if (depth < 0.f || heading == glm::vec2(0.f))
        return depth;
    float run = kUnbounded;
    for (int i = 0; i < 2; ++i) {
        if (heading[i] > 0.f)
            run = std::min(run, (a.max[i] - p[i]) / heading[i]);
        else if (heading[i] < 0.f)
            run = std::min(run, (a.min[i] - p[i]) / heading[i]);
    }
    return run;
}

// Cuts `area` along one axis (0: x, 1: z) so that it ends short of `box`
// on the side of `p`, unless it already ends short of it.
void CutAway(GroundArea& area, const GroundArea& box, glm::vec2 p, int axis) {
    if (box.min.x >= area.max.x || box.max.x <= area.min.x || box.min.y >= area.max.y ||
        box.max.y <= area.min.y)
        return;
    if (box.min[axis] > p[axis])
        area.max[axis] = box.min[axis];
    else
        area.min[axis] = box.max[axis];
}

}  // namespace

ColumnSurvey PhysicsWorld::SurveyColumn(const glm::vec3& origin, float radius, glm::vec2 heading,
                                        std::uint32_t layers) {
    ColumnSurvey survey;
    if (!Finite(origin) || !std::isfinite(radius) || !std::isfinite(heading.x) ||
        !std::isfinite(heading.y))
        return survey;
    Sync(layers);
    radius = std::max(radius, 0.f);
    // The cast's column, grown by the contact slack: a box outside it is
    // never touched, a box inside it may be.
    const float reach = radius + kTouchSlack;
    const glm::vec2 p(origin.x, origin.z);
    // Clear ground is cut out of the whole plane box by box, each cut along
    // one axis: along the axis the box stands farther off on, or along x
    // whenever it can be, or along z; whichever leaves the most room.
    const GroundArea plane{glm::vec2(-kUnbounded), glm::vec2(kUnbounded)};
    GroundArea clear[3] = {plane, plane, plane};
    bool blocked = false;
    float coverRoom = 0.f;
    for (const Body& b : impl->bodies) {
        if ((b.layers & layers) == 0 || !b.collider->IsQueryable())
            continue;
        Collider* c = b.collider;
        const Bounds box = c->WorldBounds();
        const glm::vec3 lo = box.Min(), hi = box.Max();
        const glm::vec2 footLo(lo.x, lo.z), footHi(hi.x, hi.z);
        // 1. Clear ground keeps out of the box grown by the reach and the
        // slack again.
        const GroundArea keepOut{footLo - (reach + kTouchSlack), footHi + (reach + kTouchSlack)};
        const glm::vec2 gap = glm::max(keepOut.min - p, p - keepOut.max);
        if (gap.x <= 0.f && gap.y <= 0.f) {
            blocked = true;
        } else if (!blocked) {
            CutAway(clear[0], keepOut, p, gap.x >= gap.y ? 0 : 1);
            CutAway(clear[1], keepOut, p, gap.x > 0.f ? 0 : 1);
            CutAway(clear[2], keepOut, p, gap.y > 0.f ? 1 : 0);
        }
        // 2. Whether the cast may touch it at all, tested as the cast's
        // filter tests it.
        if (!CanHit(c, layers, false) || lo.y > origin.y + reach || lo.x > p.x + reach ||
            hi.x < p.x - reach || lo.z > p.y + reach || hi.z < p.y - reach)
            continue;
        ++survey.reachable;
        if (!b.fillsBounds || hi.y >= origin.y - reach)
            continue;
        // 3. Bullet's box is its core, smaller by the rounding on every
        // side, grown by the rounding all round: the cast touches it where
        // the sphere's centre passes within radius + rounding of the core's
        // footprint. Short of that by the slack, the core's footprint
        // widened that far along x, or along z, or by 1/sqrt(2) of it along
        // both (past a corner), is surely covered.
        const glm::vec2 coreLo = footLo + b.rounding, coreHi = footHi - b.rounding;
        const float sure = radius + b.rounding - kTouchSlack;
        if (sure <= 0.f || coreLo.x > coreHi.x || coreLo.y > coreHi.y)
            continue;
        const glm::vec2 widenings[] = {{sure, 0.f}, {0.f, sure}, glm::vec2(sure * 0.7071f)};
        for (const glm::vec2 widen : widenings) {
            const GroundArea area{coreLo - widen, coreHi + widen};
            const float room = Room(p, heading, area);
            if (room >= coverRoom) {
                coverRoom = room;
                survey.cover = c;
                survey.covered = area;
            }
        }
    }
    if (!blocked) {
        float clearRoom = -1.f;
        for (const GroundArea& area : clear) {
            const float room = Room(p, heading, area);
            if (room > clearRoom) {
                clearRoom = room;
                survey.clear = area;
            }
        }
    }
    return survey;
}

std::uint64_t PhysicsWorld::ContentStamp(std::uint32_t layers) {
    Sync(layers);
    std::uint64_t newest = 0;
    for (; layers != 0; layers &= layers - 1)
        newest = std::max(newest,
                          impl->layerContent[static_cast<std::size_t>(std::countr_zero(layers))]);
    return newest;
}

namespace {

// The query's direction made unit length and its radius made safe; false
// when nothing can be hit.
bool Prepare(PhysicsWorld::Query& q) {
    if (!Finite(q.origin) || !Finite(q.direction) || !std::isfinite(q.radius) ||
        std::isnan(q.maxDistance) || q.maxDistance <= 0.f)
        return false;
    q.direction = Ray::Normalized(q.direction);
    if (q.direction == glm::vec3(0.f))
        return false;
    q.radius = std::max(q.radius, 0.f);
    return true;
}

}  // namespace

bool PhysicsWorld::Closest(const Query& query, RaycastHit& hit) {
    Query q = query;
    if (!Prepare(q))
        return false;
    Sync(q.layerMask);
    if (impl->bodies.empty())
        return false;
    const float length = impl->Reach(q);
    if (!(length > 0.f))
        return false;
    const glm::vec3 tip = q.origin + q.direction * length;
    const Filter filter(q.layerMask, q.triggers == QueryTriggerInteraction::Ignore, q.origin, tip,
                        q.radius);
    const btVector3 from = Bt(q.origin), to = Bt(tip);
    if (q.radius == 0.f) {
        RayCallback cb(filter, from, to, length, nullptr);
        impl->world.rayTest(from, to, cb);
        if (!cb.hasHit())
            return false;
        hit = cb.best;
        return true;
    }
    SweepCallback cb(filter, length, nullptr);
    const btSphereShape sphere(q.radius);
    btTransform start, end;
    start.setIdentity();
    end.setIdentity();
    start.setOrigin(from);
    end.setOrigin(to);
    impl->world.convexSweepTest(&sphere, start, end, cb);
    if (!cb.found)
        return false;
    hit = cb.best;
    return true;
}

int PhysicsWorld::All(const Query& query, std::span<RaycastHit> results) {
    Query q = query;
    if (!Prepare(q) || results.empty())
        return 0;
    Sync(q.layerMask);
    if (impl->bodies.empty())
        return 0;
    const float length = impl->Reach(q);
    if (!(length > 0.f))
        return 0;
    const glm::vec3 tip = q.origin + q.direction * length;
    const Filter filter(q.layerMask, q.triggers == QueryTriggerInteraction::Ignore, q.origin, tip,
                        q.radius);
    const btVector3 from = Bt(q.origin), to = Bt(tip);
    HitList hits(results);
    if (q.radius == 0.f) {
        RayCallback cb(filter, from, to, length, &hits);
        impl->world.rayTest(from, to, cb);
        return hits.Count();
    }
    SweepCallback cb(filter, length, &hits);
    const btSphereShape sphere(q.radius);
    btTransform start, end;
    start.setIdentity();
    end.setIdentity();
    start.setOrigin(from);
    end.setOrigin(to);
    impl->world.convexSweepTest(&sphere, start, end, cb);
    return hits.Count();
}

// ---- The static facade ---------------------------------------------------

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->Closest({origin, direction, maxDistance, 0.f, layerMask, triggers}, hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                         RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                         QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->Closest({origin, direction, maxDistance, radius, layerMask, triggers}, hit);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                         std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

int Physics::SphereCastNonAlloc(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                std::span<RaycastHit> results, float maxDistance,
                                std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->All({origin, direction, maxDistance, radius, layerMask, triggers}, results) : 0;
}

int Physics::SphereCastNonAlloc(const Ray& ray, float radius, std::span<RaycastHit> results,
                                float maxDistance, std::uint32_t layerMask,
                                QueryTriggerInteraction triggers) {
    return SphereCastNonAlloc(ray.origin, radius, ray.direction, results, maxDistance, layerMask,
                              triggers);
}

ColumnSurvey Physics::SurveyColumn(const glm::vec3& origin, float radius, glm::vec2 heading,
                                   std::uint32_t layerMask) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->SurveyColumn(origin, radius, heading, layerMask) : ColumnSurvey{};
}

std::uint64_t Physics::ContentStamp(std::uint32_t layerMask) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->ContentStamp(layerMask) : 0;
}

GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

}  // namespace engine
