/*
 * Covers the change stamps by which a transform tells whether it has moved since an earlier
 * moment. A test notes the global stamp or a transform's own, changes or reads a pose, and asks
 * whether the stamp has advanced. Changes travel down the hierarchy and not up, reads leave stamps
 * alone, and setting a position to identical bits counts as no change.
 */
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
    // The watched transform is the child, while the table's changes are made to its parent, so
    // each mark seen must have travelled down.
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
        // Taken anew for each change, so that an earlier one cannot satisfy the check. The changes
        // pile up on the same root, and the position entries use different values because setting
        // the same one again would not count.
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

TEST_F(TransformStampTest, APositionSetToTheOneItHasChangesNothingAndATurnKeepsTheWorldPosition) {
    GameObject* root = GameObject::Create("root");
    root->transform().SetPosition({1, 2, 3});
    root->transform().SetEulerAngles({0, 40, 0});
    GameObject* child = GameObject::Create("child", &root->transform());
    Transform& c = child->transform();
    c.SetLocalPosition({0.5f, 0, -2});

    const std::uint64_t stamp = c.ChangeStamp();
    c.SetLocalPosition({0.5f, 0, -2});
    EXPECT_EQ(c.ChangeStamp(), stamp);
    // Minus zero is another position to the bit, so it counts as a move.
    c.SetLocalPosition({0.5f, -0.f, -2});
    EXPECT_GT(c.ChangeStamp(), stamp);

    // A turn of the child leaves its world position; a turn above moves it.
    const glm::vec3 before = c.Position();
    // Both calls change only the child's rotation, so its position can be compared exactly and not
    // within a tolerance.
    c.SetEulerAngles({0, 10, 0});
    c.LookAt({9, 9, 9});
    EXPECT_EQ(c.Position(), before);
    root->transform().SetEulerAngles({0, 80, 0});
    // The expected place comes from the parent's new rotation and the child's unchanged local
    // offset, which swings round as the parent's yaw goes from 40 to 80 degrees.
    EXPECT_EQ(c.Position(), root->transform().TransformPoint(c.LocalPosition()));
    EXPECT_NE(c.Position(), before);
}

}  // namespace
}  // namespace engine
