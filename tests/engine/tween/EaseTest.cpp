/*
 * Checks the easing curves in two ways: single points against values from their formulas, within a
 * small tolerance, and the two ends of every curve for exact results. The exact ends matter
 * because a finished tween has to land on its end value without rounding error. Input outside 0 to
 * 1 is held at the nearest end.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

struct Point {
    Ease ease;
    float t;
    float expected;
};

// Reference values of the standard curves, worked out by hand.
TEST(EaseTest, CurvesHaveTheirKnownValues) {
    const float s = 1.70158f;  // the usual overshoot of the back curves
    // In and InOut forms follow from the Out form. OutBounce at 0.5 is 7.5625 * (0.5 - 1.5 /
    // 2.75)^2 + 0.75 = 0.765625, so InBounce is 1 - 0.765625 = 0.234375, and InOutBounce at 0.25
    // is half of that. Back and elastic curves may leave the range 0 to 1, as InElastic does here.
    const Point points[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 1.f - std::cos(std::numbers::pi_v<float> / 4)},
        {Ease::OutSine, 0.5f, std::sin(std::numbers::pi_v<float> / 4)},
        {Ease::InOutSine, 0.25f, (1.f - std::cos(std::numbers::pi_v<float> / 4)) / 2},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 1.f - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InOutCirc, 0.25f, (1.f - std::sqrt(0.75f)) / 2},
        {Ease::InBack, 0.5f, 0.25f * ((s + 1) * 0.5f - s)},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InElastic, 0.5f, -0.015625f},
    };
    for (const Point& p : points) {
        EXPECT_NEAR(tween::Evaluate(p.ease, p.t), p.expected, 1e-5f)
            << tween::EaseName(p.ease) << " at " << p.t;
    }
}

TEST(EaseTest, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
    // Relies on the enum counting up from zero without gaps and on InOutBounce being its last
    // curve. A curve added after it is not tested until this bound moves.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(tween::Evaluate(ease, 0.f), 0.f) << tween::EaseName(ease);
        EXPECT_EQ(tween::Evaluate(ease, 1.f), 1.f) << tween::EaseName(ease);
        EXPECT_EQ(tween::Evaluate(ease, -0.5f), 0.f) << tween::EaseName(ease);
        EXPECT_EQ(tween::Evaluate(ease, 1.5f), 1.f) << tween::EaseName(ease);
    }
}

}  // namespace
}  // namespace engine
