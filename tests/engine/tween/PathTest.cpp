/*
 * Tests paths at two levels. PathCurve is plain geometry: it is given waypoints, Build adds the
 * starting point, and At maps a fraction of the length to a position. The tween tests then move
 * real objects along such curves frame by frame, with delays, parents and empty paths. Waypoints
 * never include the start by themselves, because it is known only when the movement begins.
 */
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "TweenFixture.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Takes the nearest of 10001 evenly spread samples, so the result is never below the true
// distance. On a curve about 7 units long the samples lie some 0.0007 apart, fine enough for the
// limit of 0.001 used below.
float DistanceToCurve(const tween::PathCurve& curve, const glm::vec3& p) {
    float best = 1e9f;
    for (int i = 0; i <= 10000; ++i)
        best = std::min(best, glm::distance(curve.At(static_cast<float>(i) / 10000.f), p));
    return best;
}

TEST(PathCurveTest, LinearPathIsTravelledAtConstantSpeed) {
    // A short leg then a long one: a quarter of the way is half the first leg.
    tween::PathCurve curve({{1, 0, 0}, {1, 3, 0}}, PathType::Linear, 10);
    curve.Build({0, 0, 0});
    EXPECT_FLOAT_EQ(curve.Length(), 4.f);
    EXPECT_EQ(curve.At(0.f), glm::vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(curve.At(0.125f).x, 0.5f);
    EXPECT_FLOAT_EQ(curve.At(0.25f).x, 1.f);
    // 0.625 of length 4 is 2.5: the first leg uses up 1, which leaves 1.5 along the second.
    EXPECT_FLOAT_EQ(curve.At(0.625f).y, 1.5f);
    EXPECT_EQ(curve.At(1.f), glm::vec3(1, 3, 0));
    EXPECT_EQ(curve.At(1.7f), glm::vec3(1, 3, 0)) << "overshooting eases stay on the path";
    EXPECT_EQ(curve.At(-0.2f), glm::vec3(0, 0, 0));
}

TEST(PathCurveTest, AWaypointAtTheStartAndRepeatsAreSkipped) {
    // Dropping the repeats leaves one leg from 2 to 4, so the length is 2 and its middle lies at
    // 3.
    tween::PathCurve curve({{2, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 0, 0}}, PathType::CatmullRom, 10);
    curve.Build({2, 0, 0});
    EXPECT_FLOAT_EQ(curve.Length(), 2.f);
    EXPECT_NEAR(curve.At(0.5f).x, 3.f, 1e-5f);
    EXPECT_EQ(curve.At(1.f), glm::vec3(4, 0, 0));
}

TEST(PathCurveTest, CatmullRomPassesThroughEveryWaypointAndBends) {
    const std::vector<glm::vec3> points = {{1, 1, 0}, {2, 0, 1}, {3, 1, 0}, {4, 0, 0}};
    tween::PathCurve smooth(points, PathType::CatmullRom, 10);
    smooth.Build({0, 0, 0});
    tween::PathCurve straight(points, PathType::Linear, 10);
    straight.Build({0, 0, 0});
    for (const glm::vec3& p : points)
        EXPECT_LT(DistanceToCurve(smooth, p), 1e-3f);
    EXPECT_GT(smooth.Length(), straight.Length()) << "a curve through corners is longer";
    // The two curves must differ between waypoints, or the path type would have no effect.
    EXPECT_GT(glm::distance(smooth.At(0.1f), straight.At(0.1f)), 1e-3f);
    EXPECT_EQ(smooth.At(1.f), glm::vec3(4, 0, 0));
}

TEST(PathCurveTest, WithoutWaypointsItIsOnePoint) {
    tween::PathCurve curve({}, PathType::CatmullRom, 10);
    // The start is the only point, so every fraction gives it and the length is zero.
    curve.Build({1, 2, 3});
    EXPECT_EQ(curve.At(0.5f), glm::vec3(1, 2, 3));
    EXPECT_EQ(curve.Length(), 0.f);
}

using PathTweenTest = TweenTest;

TEST_F(PathTweenTest, FollowsThePathFromWhereTheObjectIsWhenItStarts) {
    Transform& t = GameObject::Create("fish")->transform();
    t.SetPosition({0, 0, 0});
    int done = 0;
    tween::Path(t, {{0, 2, 0}, {2, 2, 0}}, 1.f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnComplete([&] { ++done; });
    Run(0.25);
    t.SetPosition({0, 1, 0});  // moved while the tween waits: the path starts here
    // 0.45 s in all, still inside the 0.5 s delay, so the tween must not touch the position set by
    // hand.
    Run(0.2);
    EXPECT_EQ(t.Position(), glm::vec3(0, 1, 0));
    // Now 1 s in all, half of the tween. From (0, 1, 0) the path is 1 + 2 = 3 long; half is 1.5,
    // which is the whole first leg and 0.5 of the second.
    Run(0.55);
    EXPECT_NEAR(t.Position().y, 2.f, 1e-4f);
    EXPECT_NEAR(t.Position().x, 0.5f, 1e-4f);
    Run(0.5);
    EXPECT_EQ(t.Position(), glm::vec3(2, 2, 0));
    EXPECT_EQ(done, 1);
}

TEST_F(PathTweenTest, LocalPathMovesInTheParentsSpace) {
    Transform& parent = GameObject::Create("parent")->transform();
    parent.SetPosition({10, 0, 0});
    Transform& t = GameObject::Create("button", &parent)->transform();
    tween::LocalPath(t, {{0, 0, 0}, {0, 4, 0}, {4, 4, 0}}, 20.f, PathType::CatmullRom);
    Run(20.0);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(4, 4, 0));
    // The parent's 10 plus the local 4.
    EXPECT_FLOAT_EQ(t.Position().x, 14.f);
}

TEST_F(PathTweenTest, APathWithoutPointsIsLoggedAndHoldsItsPlace) {
    Transform& t = GameObject::Create("t")->transform();
    t.SetPosition({1, 1, 1});
    int done = 0;
    // The warning comes when the tween is made, before any frame runs. The tween still lasts its
    // time and completes, so code waiting for OnComplete is not left hanging.
    tween::Path(t, {}, 0.5f).OnComplete([&] { ++done; });
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "no points"));
    Run(0.5);
    EXPECT_EQ(t.Position(), glm::vec3(1, 1, 1));
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace engine
