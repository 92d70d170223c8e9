#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class TransformStampTest : public testing_support::EngineTest {};

TEST_F(TransformStampTest, EveryPoseOrParentChangeMarksTheTransformAndItsDescendants) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform());
    GameObject* other = GameObject::Create("other");
    Transform& c = child->transform();

    using Change = void (*)(GameObject*, GameObject*);
    const std::pair<const char*, Change> changes[] = {
        {"local position",
         [](GameObject* r, GameObject*) {
             r->transform().SetLocalPosition({1, 0, 0});
         }},
        {"position",
         [](GameObject* r, GameObject*) {
             r->transform().SetPosition({2, 0, 0});
         }},
        {"local rotation",
         [](GameObject* r, GameObject*) {
             r->transform().SetLocalEulerAngles({0, 10, 0});
         }},
        {"rotation",
         [](GameObject* r, GameObject*) {
             r->transform().SetEulerAngles({0, 20, 0});
         }},
        {"rotate",
         [](GameObject* r, GameObject*) {
             r->transform().Rotate({0, 5, 0});
         }},
        {"look at",
         [](GameObject* r, GameObject*) {
             r->transform().LookAt({9, 9, 9});
         }},
        {"scale",
         [](GameObject* r, GameObject*) {
             r->transform().SetLocalScale({2, 2, 2});
         }},
        {"reparent",
         [](GameObject* r, GameObject* o) { r->transform().SetParent(&o->transform()); }},
    };
    for (const auto& [what, change] : changes) {
        const std::uint64_t seen = Transform::GlobalChangeStamp();
        EXPECT_FALSE(c.MovedSince(seen)) << what;
        change(root, other);
        EXPECT_TRUE(c.MovedSince(seen)) << what;
        EXPECT_GT(Transform::GlobalChangeStamp(), seen) << what;
    }
    // Reading a pose changes nothing.
    const std::uint64_t seen = Transform::GlobalChangeStamp();
    (void)c.Position();
    (void)c.LocalToWorldMatrix();
    EXPECT_FALSE(c.MovedSince(seen));
    EXPECT_FALSE(other->transform().MovedSince(seen));
    c.SetLocalPosition({0, 1, 0});
    EXPECT_FALSE(root->transform().MovedSince(seen));  // a child's move leaves its parent
}

}  // namespace
}  // namespace engine
