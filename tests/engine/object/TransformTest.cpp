/*
 * Checks transform arithmetic and hierarchy rules: world poses composed from parents, reparenting,
 * Euler angles, looking at a point, mapping points between spaces and sibling order. General poses
 * are compared within a tolerance, while the finer look and mapping tests hold the result bit for
 * bit to a reference worked out in the test. For looks, that reference is taken before the call,
 * and the object or its parent may then be disturbed before the rotation is read.
 */
#include <gtest/gtest.h>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Compares each component by itself, so eps bounds the error per axis and not the distance.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

using TransformTest = testing_support::EngineTest;

TEST_F(TransformTest, WorldPoseComposesParentTranslationRotationAndScale) {
    auto* p = GameObject::Create("p");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetEulerAngles({0, 90, 0});
    p->transform().SetLocalScale(glm::vec3(2.f));
    auto* c = GameObject::Create("c", &p->transform());
    c->transform().SetLocalPosition({0, 0, 1});
    // Yaw 90 turns forward (+Z) to +X; the parent's scale doubles the offset.
    ExpectNear(c->transform().Position(), {12, 0, 0});
    ExpectNear(c->transform().Forward(), {1, 0, 0});
    ExpectNear(c->transform().LossyScale(), glm::vec3(2.f));
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalPose) {
    auto* p = GameObject::Create("p");
    p->transform().SetPosition({5, 1, 0});
    auto* a = GameObject::Create("a");
    a->transform().SetPosition({1, 1, 1});
    a->transform().SetParent(&p->transform(), true);
    ExpectNear(a->transform().Position(), {1, 1, 1});
    // World (1, 1, 1) minus the unturned, unscaled parent's (5, 1, 0) gives the new local
    // position.
    ExpectNear(a->transform().LocalPosition(), {-4, 0, 1});

    auto* b = GameObject::Create("b");
    b->transform().SetPosition({1, 1, 1});
    b->transform().SetParent(&p->transform(), false);
    ExpectNear(b->transform().LocalPosition(), {1, 1, 1});
    // Here the local (1, 1, 1) is kept, so the parent's (5, 1, 0) is added and the object jumps in
    // the world.
    ExpectNear(b->transform().Position(), {6, 2, 1});
}

TEST_F(TransformTest, EulerAnglesRoundTripInPitchYawRollOrder) {
    // Angles are expected back between 0 and 360, so 300 must not return as -60. The pitches stay
    // within 90 degrees of level (300 is 60 the other way), since beyond that another set of
    // angles describes the same turn.
    const glm::vec3 cases[] = {{50, 40, 0}, {10, 200, 30}, {0, 0, 0}, {300, 10, 5}};
    for (const auto& e : cases) {
        auto* o = GameObject::Create("e");
        o->transform().SetEulerAngles(e);
        ExpectNear(o->transform().EulerAngles(), e, 1e-2f);
    }
    // Pitching 50 degrees looks down.
    auto* cam = GameObject::Create("cam");
    cam->transform().SetEulerAngles({50, 0, 0});
    // The sine of 50 degrees is about 0.77, so y is near -0.77; a pitch of the opposite sense
    // would give +0.77.
    EXPECT_LT(cam->transform().Forward().y, -0.7f);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    auto* o = GameObject::Create("o");
    o->transform().SetPosition({0, 10, -10});
    o->transform().LookAt({0, 0, 0});
    ExpectNear(o->transform().Forward(), glm::normalize(glm::vec3(0, -10, 10)));
}

// Stricter than ==, which takes minus zero and zero as equal.
bool SameBits(const glm::quat& a, const glm::quat& b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z) &&
           std::bit_cast<std::uint32_t>(a.w) == std::bit_cast<std::uint32_t>(b.w);
}

// The local rotation a look at `target` gives at the moment it is asked.
glm::quat TurnNow(const Transform& t, const glm::vec3& target, glm::vec3 up) {
    const glm::vec3 dir = glm::normalize(target - t.Position());
    // Within about 0.8 degrees of the up axis, either way, the direction and up are nearly
    // parallel and fix no roll, so +Z stands in for up.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f)
        up = glm::vec3(0, 0, 1);
    const glm::quat q = glm::quatLookAtLH(dir, up);
    // The look gives a world rotation; under a parent it is brought into the parent's space
    // through the inverse of the parent's rotation as it is now. The order of operations and the
    // final normalize matter, because the result is compared by its bits.
    return glm::normalize(t.Parent() ? glm::inverse(t.Parent()->Rotation()) * q : q);
}

// A look is worked out when the rotation is read; whatever moves in between,
// the turn is the one it would have been at the time of the call, to the bit.
TEST_F(TransformTest, ALookReadLaterTurnsAsItWouldHaveAtOnce) {
    struct Case {
        const char* name;
        bool underParent;
        glm::vec3 up;
        // Runs between the look and the read; returns the expected local
        // rotation from the one the look gave.
        std::function<glm::quat(Transform& self, Transform& parent, glm::quat turned)> between;
    };
    const Case cases[] = {
        {"read at once, a root",
         false,
         {0, 1, 0},
         [](Transform&, Transform&, glm::quat q) { return q; }},
        {"read at once, under a turned parent",
         true,
         {0, 1, 0},
         [](Transform&, Transform&, glm::quat q) { return q; }},
        {"a slanted up",
         true,
         {0.3f, 1.f, -0.2f},
         [](Transform&, Transform&, glm::quat q) { return q; }},
        {"looking almost straight up",
         true,
         {0, 1, 0},
         [](Transform&, Transform&, glm::quat q) { return q; }},
        {"the parent turns and moves before the read",
         true,
         {0, 1, 0},
         [](Transform&, Transform& p, glm::quat q) {
             // The expected local rotation stays q, since only the parent's pose at the time of
             // the look counts. The world rotation checked after the call does follow the parent's
             // new turn.
             p.SetEulerAngles({10, 70, 5});
             p.SetPosition({-4, 2, 9});
             return q;
         }},
        {"the object moves before the read",
         true,
         {0, 1, 0},
         [](Transform& t, Transform&, glm::quat q) {
             // The direction was fixed from the old position, so moving away does not aim the
             // object again.
             t.SetPosition({8, 8, 8});
             return q;
         }},
        {"rotated on afterwards",
         true,
         {0, 1, 0},
         [](Transform& t, Transform&, glm::quat q) {
             t.Rotate({0, 30, 0});
             // The added turn is multiplied on the right, so it acts about the object's own axes
             // on top of the look.
             return glm::normalize(q * QuatFromEuler({0, 30, 0}));
         }},
        {"copied before the read",
         true,
         {0, 1, 0},
         [](Transform& t, Transform&, glm::quat q) {
             // Copied before the test has read the rotation, so the copy must arrive at the same
             // turn by itself; the original is read afterwards in the main loop.
             const Transform copy(t);
             EXPECT_TRUE(SameBits(copy.LocalRotation(), q));
             return q;
         }},
        {"a second look replaces the first",
         true,
         {0, 1, 0},
         [](Transform& t, Transform&, glm::quat) {
             const glm::quat again = TurnNow(t, {-5, 1, 2}, {0, 1, 0});
             t.LookAt({-5, 1, 2});
             return again;
         }},
        {"set outright afterwards",
         false,
         {0, 1, 0},
         [](Transform& t, Transform&, glm::quat) {
             // Replaces the whole local rotation, so nothing of the earlier look may show when it
             // is read.
             t.SetLocalEulerAngles({0, 45, 0});
             return QuatFromEuler({0, 45, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* p = GameObject::Create("p");
        p->transform().SetPosition({3, -1, 2});
        p->transform().SetEulerAngles({20, 135, -15});
        p->transform().SetLocalScale({2, 1, 0.5f});
        auto* o = GameObject::Create("o", c.underParent ? &p->transform() : nullptr);
        Transform& t = o->transform();
        t.SetPosition({1.5f, 0.25f, -3});
        // The special target lies straight above (1.5, 0.25, -3) but for 0.0001 in z, so its dot
        // product with up exceeds 0.9999 and the substitute up is used.
        const glm::vec3 target = std::string_view(c.name) == "looking almost straight up"
                                     ? glm::vec3(1.5f, 40.f, -3.0001f)
                                     : glm::vec3(6, 1, 4);
        // Must be worked out before the look and before `between` runs, as it reads the current
        // position and the parent's current rotation.
        const glm::quat turned = TurnNow(t, target, c.up);
        const std::uint64_t before = t.ChangeStamp();
        t.LookAt(target, c.up);
        // The stamp has to advance at the call itself, before any rotation is read, or a watcher
        // comparing stamps would miss the turn.
        EXPECT_GT(t.ChangeStamp(), before);
        const glm::quat expected = c.between(t, p->transform(), turned);
        EXPECT_TRUE(SameBits(t.LocalRotation(), expected));
        // Uses the parent's rotation as `between` left it, so a parent turned after the look still
        // carries the object round.
        const glm::quat world =
            c.underParent ? glm::normalize(p->transform().Rotation() * expected) : expected;
        EXPECT_TRUE(SameBits(t.Rotation(), world));
    }
}

TEST_F(TransformTest, ALookAtItsOwnPlaceLeavesTheTurnAndTheStampAlone) {
    auto* o = GameObject::Create("o");
    o->transform().SetEulerAngles({0, 30, 0});
    const glm::quat before = o->transform().Rotation();
    const std::uint64_t stamp = o->transform().ChangeStamp();
    // Seen from its own place the target has a direction of zero length, which cannot be
    // normalized, so there is no turn to make.
    o->transform().LookAt(o->transform().Position());
    EXPECT_TRUE(SameBits(o->transform().Rotation(), before));
    EXPECT_EQ(o->transform().ChangeStamp(), stamp);
}

bool SameBits(const glm::vec3& a, const glm::vec3& b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

// Points are mapped without the matrices' fourth row; they come out as the
// full product gives them, to the bit: minus zeros, the smallest numbers and
// points that are not finite included, through a parent at the origin (whose
// inverse holds minus zeros) and through one moved off it.
TEST_F(TransformTest, MappingAPointGivesTheFullProductsBits) {
    auto* p = GameObject::Create("p");
    auto* o = GameObject::Create("o", &p->transform());
    const float inf = std::numeric_limits<float>::infinity();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const glm::vec3 points[] = {
        {1.5f, -2.f, 3.25f}, {0.f, -0.f, 0.f},       {-0.f, -0.f, -0.f}, {-0.f, 5.f, -7.f},
        {tiny, -tiny, 0.f},  {1e30f, -1e-30f, -0.f}, {2.f, inf, 1.f},    {-inf, 0.f, -0.f},
    };
    const glm::mat4 toWorld = p->transform().LocalToWorldMatrix();
    const glm::mat4 toLocal = p->transform().WorldToLocalMatrix();
    for (const glm::vec3& q : points) {
        SCOPED_TRACE(testing::Message() << q.x << " " << q.y << " " << q.z);
        EXPECT_TRUE(
            SameBits(p->transform().TransformPoint(q), glm::vec3(toWorld * glm::vec4(q, 1.f))));
        const glm::vec3 local = glm::vec3(toLocal * glm::vec4(q, 1.f));
        EXPECT_TRUE(SameBits(p->transform().InverseTransformPoint(q), local));
        // Setting a world position must store the same bits as the inverse mapping, and reading it
        // back must map those stored bits forward, not return q itself.
        o->transform().SetPosition(q);
        EXPECT_TRUE(SameBits(o->transform().LocalPosition(), local));
        EXPECT_TRUE(
            SameBits(o->transform().Position(), glm::vec3(toWorld * glm::vec4(local, 1.f))));
    }
    // Moved off the origin, the parent maps by its matrix again.
    p->transform().SetPosition({1, 0, 0});
    // The parent's offset of 1 in x is added on the way out, 1 to 2, and taken off on the way in,
    // 1 to 0.
    EXPECT_EQ(p->transform().TransformPoint({1, 2, 3}), glm::vec3(2, 2, 3));
    EXPECT_EQ(p->transform().InverseTransformPoint({1, 2, 3}), glm::vec3(0, 2, 3));
}

TEST_F(TransformTest, SiblingIndexOrdersChildrenAndRoots) {
    auto* p = GameObject::Create("p");
    auto* a = GameObject::Create("a", &p->transform());
    auto* b = GameObject::Create("b", &p->transform());
    auto* c = GameObject::Create("c", &p->transform());
    // The order a, b, c becomes c, a, b; moving a to the end then gives c, b, a, which leaves b at
    // index 1.
    c->transform().SetSiblingIndex(0);
    EXPECT_EQ(p->transform().GetChild(0), &c->transform());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    a->transform().SetAsLastSibling();
    EXPECT_EQ(p->transform().GetChild(2), &a->transform());
    EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
}

TEST_F(TransformTest, ReparentingUnderInactiveParentDisablesAndARefusedCycleChangesNothing) {
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    auto* o = GameObject::Create("o");
    o->transform().SetParent(&off->transform());
    // o was never deactivated itself; it is inactive through its new parent.
    EXPECT_FALSE(o->ActiveInHierarchy());
    off->transform().SetParent(&o->transform());  // would be a cycle
    EXPECT_EQ(off->transform().Parent(), nullptr);
}

}  // namespace
}  // namespace engine
