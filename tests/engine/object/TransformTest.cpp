#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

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
    ExpectNear(a->transform().LocalPosition(), {-4, 0, 1});

    auto* b = GameObject::Create("b");
    b->transform().SetPosition({1, 1, 1});
    b->transform().SetParent(&p->transform(), false);
    ExpectNear(b->transform().LocalPosition(), {1, 1, 1});
    ExpectNear(b->transform().Position(), {6, 2, 1});
}

TEST_F(TransformTest, EulerAnglesRoundTripInPitchYawRollOrder) {
    const glm::vec3 cases[] = {{50, 40, 0}, {10, 200, 30}, {0, 0, 0}, {300, 10, 5}};
    for (const auto& e : cases) {
        auto* o = GameObject::Create("e");
        o->transform().SetEulerAngles(e);
        ExpectNear(o->transform().EulerAngles(), e, 1e-2f);
    }
    // Pitching 50 degrees looks down.
    auto* cam = GameObject::Create("cam");
    cam->transform().SetEulerAngles({50, 0, 0});
    EXPECT_LT(cam->transform().Forward().y, -0.7f);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    auto* o = GameObject::Create("o");
    o->transform().SetPosition({0, 10, -10});
    o->transform().LookAt({0, 0, 0});
    ExpectNear(o->transform().Forward(), glm::normalize(glm::vec3(0, -10, 10)));
}

TEST_F(TransformTest, SiblingIndexOrdersChildrenAndRoots) {
    auto* p = GameObject::Create("p");
    auto* a = GameObject::Create("a", &p->transform());
    auto* b = GameObject::Create("b", &p->transform());
    auto* c = GameObject::Create("c", &p->transform());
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
    EXPECT_FALSE(o->ActiveInHierarchy());
    off->transform().SetParent(&o->transform());  // would be a cycle
    EXPECT_EQ(off->transform().Parent(), nullptr);
}

}  // namespace
}  // namespace engine
