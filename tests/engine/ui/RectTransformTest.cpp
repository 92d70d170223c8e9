/*
 * Checks how a RectTransform turns anchors, pivot, size delta and anchored position into a
 * rectangle and a pose, and how it works back from a pose to the anchored position. The tests
 * share one parent whose lower-left corner is the world origin, so child positions can be read as
 * distances from that corner. A table covers the basic anchor layouts; the other tests resize,
 * move, reparent, copy or replace a transform and check which values stay fixed and which follow.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

using ui_test::UiTest;

// Compares axis by axis with a tolerance of 0.001, since the positions come out of float
// arithmetic.
void ExpectVec(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

class RectTransformTest : public UiTest {
  protected:
    void SetUp() override {
        // The engine has to be running before the parent object can be created.
        UiTest::SetUp();
        // A 400 x 200 parent with its pivot at its lower-left corner.
        parent = CreateUiObject("Parent");
        // With the pivot in the corner, a child's local position is its distance from the
        // lower-left corner; with a central pivot the expected numbers would all shift by (-200,
        // -100).
        parent->SetPivot({0.f, 0.f});
        parent->SetSizeDelta({400.f, 200.f});
        parent->SetAnchoredPosition({0.f, 0.f});
    }
    RectTransform* parent = nullptr;
};

// The first five vectors are the input, the last two fields the result. The rectangle is x, y,
// width, height measured from the child's own pivot, so its x and y are negative when the pivot
// lies inside it.
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect rect;           // expected own rectangle
    glm::vec2 localPos;  // expected pivot position in the parent (parent pivot at its corner)
};

class RectLayoutTest : public RectTransformTest,
                       public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayoutTest, PlacesAndSizesFromAnchorsPivotAndOffsets) {
    const LayoutCase& c = GetParam();
    RectTransform* child = CreateUiObject("Child", parent);
    child->SetAnchors(c.anchorMin, c.anchorMax);
    child->SetPivot(c.pivot);
    child->SetSizeDelta(c.sizeDelta);
    child->SetAnchoredPosition(c.anchoredPosition);
    EXPECT_EQ(child->GetRect(), c.rect);
    ExpectVec(glm::vec2(child->LocalPosition()), c.localPos, "local position");
}

// The size is the span between the anchors plus sizeDelta: Stretch gives 400 - 20 by 200 - 10. The
// pivot lands on the anchored point plus anchoredPosition: CentrePoint gives (200, 100) + (10, 20)
// = (210, 120), CornerPoint (400, 200) - (5, 5) = (395, 195). BottomBar mixes both, with a width
// of 400 + 0 from the stretch and a fixed height of 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayoutTest,
    ::testing::Values(
        // A point anchor at the parent's centre: size is sizeDelta.
        LayoutCase{"CentrePoint",
                   {.5f, .5f},
                   {.5f, .5f},
                   {.5f, .5f},
                   {100, 50},
                   {10, 20},
                   {-50, -25, 100, 50},
                   {210, 120}},
        // Anchored to the upper-right corner, pivot there too, inset by 5.
        LayoutCase{"CornerPoint",
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {60, 40},
                   {-5, -5},
                   {-60, -40, 60, 40},
                   {395, 195}},
        // Full stretch: the parent's size plus sizeDelta.
        LayoutCase{"Stretch",
                   {0, 0},
                   {1, 1},
                   {.5f, .5f},
                   {-20, -10},
                   {0, 0},
                   {-190, -95, 380, 190},
                   {200, 100}},
        // Stretched across, pinned to the bottom with a fixed height.
        LayoutCase{
            "BottomBar", {0, 0}, {1, 0}, {.5f, 0}, {0, 30}, {0, 10}, {-200, 0, 400, 30}, {200, 10}},
        // The pivot moves the rectangle around the anchored point.
        LayoutCase{"PivotLowerLeft",
                   {.5f, .5f},
                   {.5f, .5f},
                   {0, 0},
                   {100, 50},
                   {0, 0},
                   {0, 0, 100, 50},
                   {200, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

// The panel is 200 x 200 and the inner rectangle the lower 200 x 100 of it. Doubling the parent
// makes them 400 x 400 and 400 x 200, though neither child is touched.
TEST_F(RectTransformTest, NestedStretchFollowsEveryLevel) {
    RectTransform* panel = CreateUiObject("Panel", parent);
    panel->SetAnchors({0, 0}, {0.5f, 1});  // left half
    panel->SetSizeDelta({0, 0});
    panel->SetAnchoredPosition({0, 0});
    RectTransform* inner = CreateUiObject("Inner", panel);
    inner->SetAnchors({0, 0}, {1, 0.5f});  // its lower half
    inner->SetSizeDelta({0, 0});
    inner->SetAnchoredPosition({0, 0});

    // GetWorldCorners fills four points; index 0 is the lower-left, 1 the upper-left and 2 the
    // upper-right.
    glm::vec3 corners[4];
    inner->GetWorldCorners(corners);
    ExpectVec(glm::vec2(corners[0]), {0, 0}, "lower-left");
    ExpectVec(glm::vec2(corners[2]), {200, 100}, "upper-right");

    // Resizing the top parent moves and resizes the whole stretched chain.
    parent->SetSizeDelta({800, 400});
    inner->GetWorldCorners(corners);
    ExpectVec(glm::vec2(corners[0]), {0, 0}, "lower-left after resize");
    ExpectVec(glm::vec2(corners[2]), {400, 200}, "upper-right after resize");
}

TEST_F(RectTransformTest, ParentResizeKeepsAnchoredPositionsOfPointAnchoredChildren) {
    // Sits at (390, 190), 10 in from the corner at (400, 200). After the resize the corner is
    // (500, 300) and the badge (490, 290).
    RectTransform* badge = MakeRect("Badge", *parent, {-10, -10}, {20, 20}, {1, 1});
    const glm::vec3 before = badge->Position();
    parent->SetSizeDelta({500, 300});
    ExpectVec(badge->AnchoredPosition(), {-10, -10}, "anchored position");
    ExpectVec(glm::vec2(badge->Position()), glm::vec2(before) + glm::vec2(100, 100),
              "the badge follows the upper-right corner");
}

TEST_F(RectTransformTest, MovingThroughTheTransformMovesTheAnchoredPosition) {
    RectTransform* child = MakeRect("Child", *parent, {0, 0}, {20, 20});
    // The anchored position is worked back from the pose: (250, 120) - (200, 100) = (50, 20).
    child->SetLocalPosition({250, 120, 0});  // parent centre is (200, 100)
    ExpectVec(child->AnchoredPosition(), {50, 20}, "after a local move");
    child->SetPosition({0, 0, 0});
    ExpectVec(child->AnchoredPosition(), {-200, -100}, "after a world move");
    // And a later parent resize keeps that anchored position.
    parent->SetSizeDelta({600, 200});
    // The new centre is (300, 100); adding the anchored (-200, -100) gives (100, 0).
    ExpectVec(glm::vec2(child->LocalPosition()), {100, 0}, "re-anchored to the new centre");
}

TEST_F(RectTransformTest, ReparentingWithoutKeepingWorldKeepsTheAnchoredPosition) {
    RectTransform* other = CreateUiObject("Other");
    other->SetPivot({0.5f, 0.5f});
    other->SetSizeDelta({1000, 1000});
    other->SetAnchoredPosition({5000, 0});
    RectTransform* corner = MakeRect("Corner", *parent, {10, 10}, {20, 20}, {0, 0});

    // The second argument chooses what survives: false keeps the anchored position and lets the
    // object jump, true keeps the world position and recomputes the anchored one.
    corner->SetParent(other, false);
    ExpectVec(corner->AnchoredPosition(), {10, 10}, "anchored kept");
    // The new parent is 1000 x 1000 around (5000, 0), so its lower-left corner is (4500, -500) and
    // the child lands at (4510, -490).
    ExpectVec(glm::vec2(corner->Position()), {5000 - 500 + 10, -500 + 10},
              "placed by its anchors in the new parent, at once");

    const glm::vec3 world = corner->Position();
    corner->SetParent(parent, true);
    ExpectVec(glm::vec2(corner->Position()), glm::vec2(world), "world kept");
    // They are equal because the anchor is the parent's lower-left corner, which is the world
    // origin.
    ExpectVec(corner->AnchoredPosition(), glm::vec2(world), "anchored follows the world pose");
}

TEST_F(RectTransformTest, OffsetsMoveEdgesIndependently) {
    RectTransform* child = CreateUiObject("Child", parent);
    child->SetAnchors({0, 0}, {1, 1});
    // The offsets are the distances of the lower-left and upper-right corners from their anchors.
    // Setting one must leave the other alone, which is why both are read back after both are set.
    child->SetOffsetMin({10, 20});
    child->SetOffsetMax({-30, -40});
    ExpectVec(child->OffsetMin(), {10, 20}, "offsetMin");
    ExpectVec(child->OffsetMax(), {-30, -40}, "offsetMax");
    glm::vec3 corners[4];
    child->GetWorldCorners(corners);
    ExpectVec(glm::vec2(corners[0]), {10, 20}, "lower-left");
    // (400 - 30, 200 - 40).
    ExpectVec(glm::vec2(corners[2]), {370, 160}, "upper-right");
}

// Caches of world poses go by the change stamps: a new size, pivot or anchor
// counts as a change though the local position comes out the same.
TEST_F(RectTransformTest, AReshapeThatKeepsTheLocalPositionStillCountsAsAChange) {
    RectTransform* child = CreateUiObject("Child", parent);
    const glm::vec3 local = child->LocalPosition();
    std::uint64_t stamp = child->ChangeStamp();
    // The child is anchored at a point, so a new size grows it around its pivot and the pivot
    // stays where it is. Comparing positions alone would miss the change.
    child->SetSizeDelta({40, 20});
    EXPECT_EQ(child->LocalPosition(), local);
    EXPECT_GT(child->ChangeStamp(), stamp);
    stamp = child->ChangeStamp();
    child->SetPivot(child->Pivot() + glm::vec2(0.25f, -0.25f));
    EXPECT_EQ(child->LocalPosition(), local);
    EXPECT_GT(child->ChangeStamp(), stamp);
    stamp = child->ChangeStamp();
    child->SetSizeDelta({40, 20});  // no change at all
    // Setting an equal value must leave the stamp alone, or caches would be rebuilt for nothing.
    EXPECT_EQ(child->ChangeStamp(), stamp);
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndInsetFromEdge) {
    RectTransform* child = CreateUiObject("Child", parent);
    child->SetAnchors({0, 0}, {1, 1});
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(child->GetRect().width, 100);
    // The anchors already span 400, so a width of 100 needs a delta of 100 - 400.
    EXPECT_FLOAT_EQ(child->SizeDelta().x, -300);

    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 50);
    glm::vec3 corners[4];
    child->GetWorldCorners(corners);
    EXPECT_NEAR(corners[1].y, 200 - 15, 1e-3f) << "top edge inset 15 from the parent's top";
    // The bottom edge follows from the size: 185 - 50 = 135.
    EXPECT_NEAR(corners[1].y - corners[0].y, 50, 1e-3f);
}

TEST_F(RectTransformTest, ScaleAndRotationApplyAroundThePivot) {
    RectTransform* child = MakeRect("Child", *parent, {0, 0}, {100, 100});
    child->SetLocalScale({2, 2, 1});
    child->SetLocalEulerAngles({0, 0, 90});
    glm::vec3 corners[4];
    child->GetWorldCorners(corners);
    // Lower-left (-50,-50) scaled to (-100,-100), turned 90 degrees: (100,-100).
    ExpectVec(glm::vec2(corners[0]), glm::vec2(200 + 100, 100 - 100), "rotated corner");
}

TEST_F(RectTransformTest, InstantiatedCopyKeepsAnchorsUnderItsNewParent) {
    // A template: a badge anchored to the upper-right corner of whatever holds it.
    GameObject* tmpl = GetScene().CreateAssetObject("Badge");
    auto* trt = tmpl->ReplaceTransform<RectTransform>();
    trt->SetAnchors({1, 1}, {1, 1});
    trt->SetSizeDelta({20, 20});
    trt->SetAnchoredPosition({-10, -10});

    // Instantiated directly under the parent: the anchors are copied as they are and the position
    // is resolved against the new holder, (400, 200) - (10, 10).
    GameObject* copy = Instantiate(*tmpl, parent);
    auto* rt = copy->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->AnchorMin(), glm::vec2(1, 1));
    ExpectVec(rt->AnchoredPosition(), {-10, -10}, "anchored position");
    ExpectVec(glm::vec2(rt->Position()), {390, 190}, "at the parent's upper-right corner");
}

TEST_F(RectTransformTest, ReplacingATransformKeepsThePose) {
    GameObject* o = GameObject::Create("Plain", parent);
    o->transform().SetLocalPosition({30, 40, 5});
    auto* rt = o->ReplaceTransform<RectTransform>();
    EXPECT_EQ(rt->LocalPosition(), glm::vec3(30, 40, 5));
    // The new transform is anchored to the parent's centre, so the kept (30, 40) reads as (-170,
    // -60) from (200, 100).
    ExpectVec(rt->AnchoredPosition(), {30 - 200, 40 - 100}, "derived from the kept pose");
}

}  // namespace
}  // namespace engine
