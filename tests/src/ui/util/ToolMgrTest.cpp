/*
 * Checks the ToolMgr helpers that need no UI scene: time texts, integer and floating arithmetic,
 * random picks, curve points, colours, screen to canvas conversion, country and language names.
 * Most tests walk a table of inputs with expected results and print the input on failure, so one
 * bad row does not hide the others. Helpers that take a random source get a locally seeded one.
 * Two small fixtures bring in the engine where the helper reads its random source or its clock.
 * The country tests change process-wide environment variables, so they go through a guard that
 * restores them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/log/Log.h"
#include "engine/runtime/SystemLanguage.h"
#include "support/EngineFixture.h"
#include "ui/util/ToolMgr.h"

namespace island {
namespace {

using namespace std::chrono_literals;

// Compares by straight-line distance, so the errors of all three axes together must stay under
// 1e-5. It expects and does not assert, so the caller goes on to its next point after a failure.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_LT(glm::distance(actual, expected), 1e-5f)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// ---- time texts ----

TEST(ToolMgrTime, ClockTextsShowTheHourPartOnlyWhenThereIsOne) {
    // One input with the text of both forms: the two-part form adds hours only when there are
    // some, the three-part form always shows them.
    struct Case {
        double seconds;
        const char* two;
        const char* three;
    };
    // 3725 is 1 x 3600 + 2 x 60 + 5. Whole days are taken off before the hour is looked at: 86405
    // leaves 5 seconds, so the two-part form falls back to minutes and seconds. Negative input
    // reads as zero, and 59.4 loses its fraction while 59.9996 rounds up to the full minute.
    const Case cases[] = {
        {3725, "01:02:05", "01:02:05"},
        {65, "01:05", "00:01:05"},
        {0, "00:00", "00:00:00"},
        {-5, "00:00", "00:00:00"},
        {59.4, "00:59", "00:00:59"},
        {59.9996, "01:00", "00:01:00"},   // read to the nearest millisecond
        {90000, "01:00:00", "01:00:00"},  // 25 hours: whole days are not shown
        {86405, "00:05", "00:00:05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToolMgr::FormatTimeTwo(c.seconds), c.two) << c.seconds;
        EXPECT_EQ(ToolMgr::FormatTimeThree(c.seconds), c.three) << c.seconds;
    }
    // The float and chrono forms must agree with the double form, including zero for a negative
    // span.
    EXPECT_EQ(ToolMgr::FormatTimeTwo(3725.f), "01:02:05");
    EXPECT_EQ(ToolMgr::FormatTimeThree(65.f), "00:01:05");
    EXPECT_EQ(ToolMgr::FormatTwo(std::chrono::seconds(3725)), "01:02:05");
    EXPECT_EQ(ToolMgr::FormatTwo(-3725s), "00:00");
}

TEST(ToolMgrTime, FormatTimeShowsTheEnabledPartsAboveZeroWithTheirUnits) {
    // The four flags enable days, hours, minutes and seconds. The number called bit is the least
    // count of digits for hours, minutes and seconds; zero or a negative value means no padding.
    struct Case {
        double seconds;
        bool d, h, min, sec;
        int bit;
        const char* text;
    };
    // 90061 is 86400 + 3600 + 60 + 1, one of each unit. A disabled part is dropped and not carried
    // into a smaller one: with days off the hour is still 1, not 25, and 120 seconds with only
    // seconds enabled gives an empty text. An empty text and "0s" are thus different results: "0s"
    // is for input under a hundredth of a second, negative or NaN.
    const Case cases[] = {
        {3725, true, true, true, true, 2, "01h02m05s"},
        {3725, true, true, true, true, 0, "1h2m5s"},
        {65, false, false, true, true, 3, "001m005s"},
        {90061, true, true, true, true, 2, "1d01h01m01s"},
        {90061, false, true, true, true, 2, "01h01m01s"},        // days left out, hours stay 0-23
        {12 * 86400 + 5, true, true, true, true, 3, "12d005s"},  // days are never padded
        {3600, true, true, true, true, 2, "01h"},                // zero parts are skipped
        {3725, false, false, false, true, 2, "05s"},
        {0.5, false, false, false, true, 2, ""},  // something, but no whole second
        {120, false, false, false, true, 2, ""},
        {0.009, true, true, true, true, 2, "0s"},  // under a hundredth: zero seconds
        {0, false, false, false, false, 2, "0s"},
        {-30, true, true, true, true, 2, "0s"},
        {std::numeric_limits<double>::quiet_NaN(), true, true, true, true, 2, "0s"},
        {59.9996, true, true, true, true, 2, "01m"},  // read to the nearest millisecond
        {5, true, true, true, true, -4, "5s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToolMgr::FormatTime(c.seconds, c.d, c.h, c.min, c.sec, c.bit), c.text)
            << c.seconds << " s, bit " << c.bit;
    }
    EXPECT_EQ(ToolMgr::FormatTime(3725.f, true, true, true, true, 2), "01h02m05s");
    // The span form goes through its own overload, so the same 3725 seconds are checked again
    // here.
    EXPECT_EQ(ToolMgr::FormatTime(ToolMgr::TimeSpan(3725s), true, true, true, true, 2),
              "01h02m05s");
    // A span has no "under a hundredth" rule: nothing enabled is above zero.
    EXPECT_EQ(ToolMgr::FormatTime(ToolMgr::TimeSpan(-5s), true, true, true, true, 2), "");
    // 400 ms holds no whole second, so no part is above zero and the text is empty.
    EXPECT_EQ(ToolMgr::FormatTime(ToolMgr::TimeSpan(400ms), true, true, true, true, 2), "");
}

TEST(ToolMgrTime, TimeFormatPicksOneUnit) {
    // The number and unit word expected for a count of seconds; the same number goes with the
    // short and the long word.
    struct Case {
        int sec;
        int num;
        const char* shortWord;
        const char* longWord;
    };
    // The rows sit on both sides of each unit's threshold. The largest unit that fits is used and
    // the rest is cut off: 3599 / 60 gives 59 minutes, 200000 / 86400 gives 2 days. Negative input
    // stays in seconds and keeps its sign.
    const Case cases[] = {
        {0, 0, "s", "sec"},     {59, 59, "s", "sec"},    {60, 1, "m", "min"},
        {3599, 59, "m", "min"}, {3600, 1, "H", "hour"},  {86399, 23, "H", "hour"},
        {86400, 1, "D", "day"}, {200000, 2, "D", "day"}, {-30, -30, "s", "sec"},
    };
    for (const auto& c : cases) {
        // A value that no row expects, so a call that fails to write the number is noticed.
        int num = -999;
        std::string units;
        ToolMgr::TimeFormat(c.sec, num, units, true);
        EXPECT_EQ(num, c.num) << c.sec;
        EXPECT_EQ(units, c.shortWord) << c.sec;
        ToolMgr::TimeFormat(c.sec, num, units, false);
        EXPECT_EQ(units, c.longWord) << c.sec;
    }
    // The word alone can be asked for as well, and it follows the same thresholds.
    EXPECT_EQ(ToolMgr::TimeUnits(7, false), "sec");
    EXPECT_EQ(ToolMgr::TimeUnits(-1, true), "s");
}

TEST(ToolMgrText, OrdinalSuffixes) {
    // The suffix depends on the last two digits: 11, 12, 13 and 111 take "th" although they end in
    // 1, 2 or 3, while 21 and 102 follow their last digit. A negative number is judged without its
    // sign.
    const std::pair<int, const char*> cases[] = {
        {0, "0th"},   {1, "1st"},   {2, "2nd"},   {3, "3rd"},     {4, "4th"},     {11, "11th"},
        {12, "12th"}, {13, "13th"}, {21, "21st"}, {102, "102nd"}, {111, "111th"}, {-1, "-1st"}};
    for (const auto& [id, text] : cases)
        EXPECT_EQ(ToolMgr::GetSequenceNumber(id), text);
}

// ---- math ----

TEST(ToolMgrMath, PowMultipliesAndIsOneForNoPower) {
    // Exact comparison is fine because these powers are all representable in a double.
    EXPECT_EQ(ToolMgr::Pow(2, 10), 1024.0);
    EXPECT_EQ(ToolMgr::Pow(0.5, 2), 0.25);
    EXPECT_EQ(ToolMgr::Pow(7, 0), 1.0);
    // A negative power does not give the reciprocal: the result is 1, not 1/343.
    EXPECT_EQ(ToolMgr::Pow(7, -3), 1.0);
    EXPECT_EQ(ToolMgr::Abs(-2.5), 2.5);
}

TEST(ToolMgrMath, LerpStopsAtTheEndsAndIntegerFormsTruncateTowardZero) {
    EXPECT_DOUBLE_EQ(ToolMgr::Lerp(0.0, 10.0, 0.25), 2.5);
    // Outside 0 to 1 the nearer end is returned exactly, with no extrapolation.
    EXPECT_EQ(ToolMgr::Lerp(3.0, 10.0, -1.0), 3.0);
    EXPECT_EQ(ToolMgr::Lerp(3.0, 10.0, 2.0), 10.0);

    // Integer ends with a float position; the step from a is truncated toward zero before it is
    // added.
    struct Case {
        int a, b;
        float t;
        int expected;
    };
    // Truncation acts on the step and not on the result, so a falling range stops short on the
    // other side: 10 to 0 at 0.99 gives 1. In the last row the difference does not fit in an int;
    // as a float it is 4294967296, half of that is 2147483648, and adding it to the minimum gives
    // 0.
    const Case ints[] = {
        {0, 10, 0.99f, 9},  // 9.9 truncates, it does not round to 10
        {10, 0, 0.99f, 1},  // 10 + trunc(-9.9) = 10 - 9
        {0, 3, 0.5f, 1},
        {-5, 5, 0.5f, 0},
        {7, 100, 0.f, 7},
        {7, 100, -2.f, 7},
        {7, 100, 1.f, 100},
        {7, 100, 5.f, 100},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0.5f, 0},
    };
    for (const auto& c : ints) {
        EXPECT_EQ(ToolMgr::Lerp(c.a, c.b, c.t), c.expected) << c.a << " " << c.b << " " << c.t;
    }
    // (b - a) is taken in single precision: 16777217 becomes 16777216 first.
    EXPECT_EQ(ToolMgr::Lerp(std::int64_t{0}, std::int64_t{16777217}, 0.99999994f), 16777215);
    // 10^12 is 999999995904 as a float: half of it is 499999997952.
    EXPECT_EQ(ToolMgr::Lerp(std::int64_t{1000000000000}, std::int64_t{0}, 0.5f), 500000002048);
    const auto lo = std::numeric_limits<std::int64_t>::min();
    const auto hi = std::numeric_limits<std::int64_t>::max();
    // The full 64-bit range is 2^64 as a float, and half of it added to the minimum lands at zero.
    // The check allows one either side.
    const std::int64_t mid = ToolMgr::Lerp(lo, hi, 0.5f);
    EXPECT_LE(std::abs(mid), 1) << mid;
    // 0.99999994f is the largest float below 1. The step is then 2^64 - 2^40, more than a signed
    // 64-bit value can hold, so a wrapped or saturated step would give a wrong sign or a wrong
    // end; the true result is 2^63 - 2^40.
    EXPECT_EQ(ToolMgr::Lerp(lo, hi, 0.99999994f) > 0, true);
    // NaN is neither below 0 nor above 1, so it needs its own answer: the start value.
    EXPECT_EQ(ToolMgr::Lerp(std::int64_t{5}, std::int64_t{9}, std::nanf("")), 5);
}

TEST(ToolMgrMath, ClampAndInRangeIncludeTheirBounds) {
    EXPECT_EQ(ToolMgr::Clamp(5, 1, 3), 3);
    EXPECT_EQ(ToolMgr::Clamp(-5, 1, 3), 1);
    EXPECT_EQ(ToolMgr::Clamp(2, 1, 3), 2);
    EXPECT_EQ(ToolMgr::Clamp(1.5f, 0.f, 1.f), 1.f);
    EXPECT_EQ(ToolMgr::Clamp(-0.5, 0.0, 1.0), 0.0);
    EXPECT_EQ(ToolMgr::Clamp(0.25, 0.0, 1.0), 0.25);

    EXPECT_TRUE(ToolMgr::InRange(1, 1, 3));
    EXPECT_TRUE(ToolMgr::InRange(3, 1, 3));
    EXPECT_FALSE(ToolMgr::InRange(0, 1, 3));
    EXPECT_FALSE(ToolMgr::InRange(4, 1, 3));
    // Reversed bounds are not swapped, so such a range contains nothing.
    EXPECT_FALSE(ToolMgr::InRange(2, 3, 1));
    EXPECT_TRUE(ToolMgr::InRange(0.5, 0.0, 0.5));
    EXPECT_FALSE(ToolMgr::InRange(0.51, 0.0, 0.5));
}

TEST(ToolMgrMath, RangeWithMaxReachesBothBoundsAndNothingElse) {
    // The fixed seed makes the draws repeatable, so the test cannot pass on one run and fail on
    // the next.
    engine::Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i)
        seen.insert(ToolMgr::RangeWithMax(1, 3, random));
    // Comparing whole sets checks two things at once: no value falls outside the bounds, and both
    // bounds are reached.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(ToolMgr::RangeWithMax(4, 4, random), 4);
    seen.clear();
    // Reversed bounds are accepted here, unlike in InRange, and cover the same three values.
    for (int i = 0; i < 200; ++i)
        seen.insert(ToolMgr::RangeWithMax(3, 1, random));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

// Gives access to the running engine, whose random source is used when RangeWithMax gets none.
class ToolMgrEngine : public testing_support::EngineTest {};

TEST_F(ToolMgrEngine, RangeWithMaxDrawsFromTheGamesSeededRandom) {
    std::vector<int> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(ToolMgr::RangeWithMax(1, 3));
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](int v) { return v >= 1 && v <= 3; }));
    EXPECT_NE(std::count(first.begin(), first.end(), 3), 0);

    // The second series can match the first only if the engine's random began this test in the
    // state that Seed(1) sets and nothing drew from it before the first loop.
    Eng().GetRandom().Seed(1);
    std::vector<int> again;
    for (int i = 0; i < 50; ++i)
        again.push_back(ToolMgr::RangeWithMax(1, 3));
    EXPECT_EQ(first, again);
}

TEST(ToolMgrMath, RandomSortKeepsTheElementsAndCanPutAnyOneAnywhere) {
    engine::Random random(3);
    // The list must be in ascending order, because each shuffled copy is sorted and then compared
    // with it.
    const std::vector<int> list{10, 20, 30, 40};
    std::array<std::set<int>, 4> placesOf{};  // positions seen for each element
    for (int round = 0; round < 400; ++round) {
        std::vector<int> sorted = ToolMgr::RandomSort(list, random);
        // A wrong size ends the test here, before positions are recorded.
        ASSERT_EQ(sorted.size(), list.size());
        std::vector<int> check = sorted;
        std::sort(check.begin(), check.end());
        EXPECT_EQ(check, list);
        for (std::size_t p = 0; p < sorted.size(); ++p) {
            // Maps the values 10 to 40 to the indices 0 to 3, so 30 goes to index 2. Each set
            // collects the positions at which that element was seen.
            placesOf[static_cast<std::size_t>(sorted[p] / 10 - 1)].insert(static_cast<int>(p));
        }
    }
    // Four positions for each of four elements: nothing is pinned to its place or kept from
    // another.
    for (const auto& places : placesOf)
        EXPECT_EQ(places.size(), 4u);
    EXPECT_TRUE(ToolMgr::RandomSort(std::vector<int>{}, random).empty());
    EXPECT_EQ(ToolMgr::RandomSort(std::vector<int>{5}, random), std::vector<int>{5});
}

TEST(ToolMgrMath, CirclePointsStartAtTheTopAndGoClockwise) {
    const glm::vec3 center{1.f, 2.f, 3.f};
    // Four points are 90 degrees apart. Point 1 is at the centre's x plus the radius, 1 + 2 = 3,
    // with y unchanged; the circle lies in the xy plane, so z stays 3.
    const auto points = ToolMgr::GetCirclePoint(center, 2.f, 4);
    ASSERT_EQ(points.size(), 4u);
    ExpectNear(points[0], {1.f, 4.f, 3.f}, "top");
    ExpectNear(points[1], {3.f, 2.f, 3.f}, "right");
    ExpectNear(points[2], {1.f, 0.f, 3.f}, "bottom");
    ExpectNear(points[3], {-1.f, 2.f, 3.f}, "left");
    // A count of zero or less gives an empty list.
    EXPECT_TRUE(ToolMgr::GetCirclePoint(center, 2.f, 0).empty());
    EXPECT_TRUE(ToolMgr::GetCirclePoint(center, 2.f, -3).empty());
}

TEST(ToolMgrMath, BezierListStartsAtP0AndNeverReachesP3) {
    const glm::vec3 p0{0.f, 0.f, 0.f}, p1{0.f, 1.f, 0.f}, p2{1.f, 1.f, 0.f}, p3{1.f, 0.f, 0.f};
    ExpectNear(ToolMgr::BezierPoint(0.f, p0, p1, p2, p3), p0, "t=0");
    ExpectNear(ToolMgr::BezierPoint(1.f, p0, p1, p2, p3), p3, "t=1");
    // At the middle the weights are 1/8, 3/8, 3/8, 1/8, so x is 3/8 + 1/8 = 0.5 and y is 3/8 + 3/8
    // = 0.75.
    ExpectNear(ToolMgr::BezierPoint(0.5f, p0, p1, p2, p3), {0.5f, 0.75f, 0.f}, "t=0.5");

    std::array<glm::vec3, 10> path;
    // Filled with a point far off the curve, so an entry that is never written fails the
    // comparison below.
    path.fill(glm::vec3(-9.f));
    ToolMgr::GetBezierPointList(path, p0, p1, p2, p3);
    ExpectNear(path[0], p0, "first");
    // The caller's array sets the number of samples, and sample i of ten is taken at i / 10. The
    // last one is at 0.9, which is (0.972, 0.27, 0) and still short of p3.
    for (std::size_t i = 0; i < path.size(); ++i) {
        ExpectNear(path[i], ToolMgr::BezierPoint(static_cast<float>(i) * 0.1f, p0, p1, p2, p3),
                   "sample");
        EXPECT_GT(glm::distance(path[i], p3), 1e-3f) << i;
    }
    // With no room for samples the call must return without writing.
    std::span<glm::vec3> none;
    ToolMgr::GetBezierPointList(none, p0, p1, p2, p3);
    EXPECT_TRUE(none.empty());
}

// ---- colours ----

TEST(ToolMgrColour, HexTextRoundTrips) {
    // Digits are read in pairs as red, green, blue, alpha: AB is 171, 9F is 159, B7 is 183.
    const engine::Color grey = ToolMgr::HexToColor("AB9FB7FF");
    EXPECT_FLOAT_EQ(grey.r, 171.f / 255.f);
    EXPECT_FLOAT_EQ(grey.g, 159.f / 255.f);
    EXPECT_FLOAT_EQ(grey.b, 183.f / 255.f);
    EXPECT_FLOAT_EQ(grey.a, 1.f);
    EXPECT_EQ(ToolMgr::ColorToHex(grey), "AB9FB7FF");
    // These include leading zeros and a partial alpha, so each channel must keep two digits and
    // survive the trip through float.
    for (const char* hex : {"00000000", "FFFFFFFF", "0DDDFF80", "12345678"}) {
        EXPECT_EQ(ToolMgr::ColorToHex(ToolMgr::HexToColor(hex)), hex);
    }
    // Lower case is accepted on input, but the output is upper case.
    EXPECT_EQ(ToolMgr::ColorToHex(ToolMgr::HexToColor("ab9fb7ff")), "AB9FB7FF");
    // Out-of-range channels stay within eight digits.
    EXPECT_EQ(ToolMgr::ColorToHex({1.5f, -0.2f, 0.5f, 1.f}), "FF0080FF");
}

TEST(ToolMgrColour, HexToColorLogsBadTextAndGivesWhite) {
    for (const char* bad : {"", "AB9FB7", "#AB9FB7F", "AB9FB7FG"}) {
        // Cleared for each text, so an error logged for an earlier one cannot satisfy the check.
        // The texts cover wrong lengths and, at the right length, a character that is no hex
        // digit.
        engine::Log::ClearMemory();
        EXPECT_EQ(ToolMgr::HexToColor(bad), engine::colors::white) << bad;
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "HexToColor")) << bad;
    }
}

TEST(ToolMgrColour, HtmlToColorReadsThreeFourSixAndEightDigits) {
    // The expected channels are whole bytes in red, green, blue, alpha order.
    struct Case {
        const char* text;
        std::array<int, 4> rgba;
    };
    // In the short forms each digit is doubled: F0A becomes FF, 00, AA and a fourth digit 8
    // becomes 88. Without alpha digits the colour is opaque.
    const Case cases[] = {
        {"0DDDFF", {0x0D, 0xDD, 0xFF, 0xFF}},   {"D9D9D9", {0xD9, 0xD9, 0xD9, 0xFF}},
        {"0DDDFF80", {0x0D, 0xDD, 0xFF, 0x80}}, {"F0A", {0xFF, 0x00, 0xAA, 0xFF}},
        {"f0a8", {0xFF, 0x00, 0xAA, 0x88}},
    };
    for (const auto& c : cases) {
        const auto color = ToolMgr::HtmlToColor(c.text);
        ASSERT_TRUE(color.has_value()) << c.text;
        EXPECT_FLOAT_EQ(color->r, c.rgba[0] / 255.f) << c.text;
        EXPECT_FLOAT_EQ(color->g, c.rgba[1] / 255.f) << c.text;
        EXPECT_FLOAT_EQ(color->b, c.rgba[2] / 255.f) << c.text;
        EXPECT_FLOAT_EQ(color->a, c.rgba[3] / 255.f) << c.text;
    }
    // Only bare digits are taken: a leading #, a colour name or a trailing space gives no value.
    // Unlike HexToColor, failure is told apart from white by the empty optional.
    for (const char* bad : {"", "12", "12345", "1234567", "GGGGGG", "#FFF", "red", "0DDDFF "}) {
        EXPECT_FALSE(ToolMgr::HtmlToColor(bad).has_value()) << bad;
    }
}

// ---- UI and device ----

TEST(ToolMgrUi, ScreenPointBecomesAPositionFromTheCanvasCentre) {
    // The point is scaled from screen to canvas size and then moved by half the canvas. For y =
    // 480 that is 480 / 1920 x 1334 - 667 = -333.5.
    const glm::vec2 canvas{750.f, 1334.f}, screen{1080.f, 1920.f};
    EXPECT_EQ(ToolMgr::WorldPositionToUiPosition(canvas, screen, {540.f, 960.f}), glm::vec2(0.f));
    EXPECT_EQ(ToolMgr::WorldPositionToUiPosition(canvas, screen, {1080.f, 1920.f}),
              glm::vec2(375.f, 667.f));
    EXPECT_EQ(ToolMgr::WorldPositionToUiPosition(canvas, screen, {0.f, 480.f}),
              glm::vec2(-375.f, -333.5f));
    EXPECT_EQ(ToolMgr::WorldPositionToUiPosition(canvas, {0.f, 0.f}, {10.f, 10.f}), glm::vec2(0.f));
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
  public:
    // A null value removes the variable. Each call saves the value it replaces, even when the same
    // name was set before.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied into a string before the change, since setenv may invalidate the
        // pointer that getenv returned.
        saved.push_back({name, old != nullptr, old ? old : ""});
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // Undone newest first, so when a name was set several times the value from before the test
        // is written last and stays.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->had) {
                setenv(it->name.c_str(), it->value.c_str(), 1);
            } else {
                unsetenv(it->name.c_str());
            }
        }
    }

  private:
    struct Saved {
        std::string name;
        // Tells a variable that was not set from one that was set to an empty text.
        bool had;
        std::string value;
    };
    std::vector<Saved> saved;
};

TEST(ToolMgrDevice, CountryFollowsLcAllThenLcMessagesThenLang) {
    // All three variables are cleared or set before the first check, so the settings of the
    // machine running the test do not matter.
    ScopedEnv env;
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    env.Set("LANG", "en_US.UTF-8");
    EXPECT_EQ(ToolMgr::GetCountry(), "US");
    env.Set("LC_MESSAGES", "fr_CA.UTF-8");
    EXPECT_EQ(ToolMgr::GetCountry(), "CA");
    env.Set("LC_ALL", "ja_JP.UTF-8");
    EXPECT_EQ(ToolMgr::GetCountry(), "JP");
    // LC_MESSAGES still says fr_CA here. LC_ALL wins although it names no region, so the answer is
    // empty and not "CA".
    env.Set("LC_ALL", "C");
    EXPECT_EQ(ToolMgr::GetCountry(), "");
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    env.Set("LANG", nullptr);
    EXPECT_EQ(ToolMgr::GetCountry(), "");
}

// A device clock that names its own region, as a phone's would.
class RegionClock final : public engine::Clock {
  public:
    // The date is not used by this test, so a default value is enough.
    engine::DateTime Now() const override { return {}; }
    std::string RegionName() const override { return "NZ"; }
};

class ToolMgrCountry : public testing_support::EngineTest {};

TEST_F(ToolMgrCountry, TheCountryIsTheRegionTheEngineReports) {
    ScopedEnv env;
    // With the fixture's own clock the region still comes from the environment.
    env.Set("LC_ALL", "ja_JP.UTF-8");
    EXPECT_EQ(ToolMgr::GetCountry(), "JP");
    // The engine takes over the clock. LC_ALL is unchanged, so the new answer can only come from
    // RegionName.
    Eng().SetClock(std::make_unique<RegionClock>());
    EXPECT_EQ(ToolMgr::GetCountry(), "NZ");
}

// ---- languages ----

TEST(ToolMgrLanguage, DisplayNamesOfTheSystemLanguages) {
    using L = engine::SystemLanguage;
    // The text cannot be derived from the enumerator's name: Romanian and SerboCroatian give
    // Portuguese and Spanish variants. Values without an entry give "English", including
    // ChineseSimplified and a number outside the enum.
    const std::vector<std::pair<L, std::string>> cases = {
        {L::Chinese, "中文"},
        {L::Dutch, "Nederlands"},
        {L::English, "English"},
        {L::French, "Français"},
        {L::German, "Deutsch"},
        {L::Greek, "Ελληνικά"},
        {L::Italian, "Italiano"},
        {L::Japanese, "日本語"},
        {L::Korean, "한국의"},
        {L::Portuguese, "Português (BR)"},
        {L::Romanian, "Português (PT)"},
        {L::Russian, "Русский"},
        {L::SerboCroatian, "Español (AL)"},
        {L::Spanish, "Español (ES)"},
        {L::Turkish, "Türk"},
        {L::Ukrainian, "Українська"},
        {L::Arabic, "English"},
        {L::ChineseSimplified, "English"},
        {L::Unknown, "English"},
        {static_cast<L>(-1), "English"},
    };
    for (const auto& [lang, name] : cases)
        EXPECT_EQ(ToolMgr::GetLangDesc(lang), name) << static_cast<int>(lang);
}

}  // namespace
}  // namespace island
