/*
 * Collects the helpers the UI shares: money and time text, interpolation, colours, canvas
 * positions, and scene and sprite handling. GetCoinString divides an amount down to a unit and
 * sends it to AppendWholeCoin, or to AppendShownDecimal when that declines. Times given in seconds
 * become a millisecond TimeSpan, which Split breaks into the parts the formatters print. Money
 * text and FormatTime text are each built in a static buffer that is cleared at the start of a
 * call, so two such calls must not overlap.
 */
#include "ui/util/ToolMgr.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <glm/trigonometric.hpp>

#include "assets/LocalAssetMgr.h"
#include "assets/ObjectPool.h"
#include "core/CoDelegator.h"
#include "core/UtilityText.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Routine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "tables/RefLanguage.h"
#include "tables/RefUnits.h"

namespace island {

namespace {

using Utility::Text;

// ---- time -------------------------------------------------------------------

struct TimeParts {
    // Takes all the whole days of a span and so has no fixed upper limit, unlike the parts below
    // it.
    std::int64_t days = 0;
    int hours = 0;  // 0..23
    int minutes = 0;
    int seconds = 0;
};

// Negative times and NaN count as zero; times past what a span holds are the
// longest span.
ToolMgr::TimeSpan SpanOfSeconds(double seconds) {
    if (!(seconds > 0.0))
        return ToolMgr::TimeSpan::zero();
    // Rounds to the nearest millisecond: 1.2346 seconds becomes 1235.
    const double ms = std::round(seconds * 1000.0);
    // The bound sits just under the 64-bit limit of about 9.22e18, so the cast below cannot
    // overflow. Infinity ends here as well.
    if (ms >= 9.2e18)
        return ToolMgr::TimeSpan::max();
    return ToolMgr::TimeSpan(static_cast<std::int64_t>(ms));
}

// Each part is cut from what the next larger unit leaves over, and fractions of a second are
// dropped. 93784.9 seconds gives 1 day, 2 hours, 3 minutes and 4 seconds. A zero or negative span
// leaves every part at 0.
TimeParts Split(ToolMgr::TimeSpan span) {
    using namespace std::chrono;
    TimeParts parts;
    if (span <= ToolMgr::TimeSpan::zero())
        return parts;
    parts.days = duration_cast<days>(span).count();
    parts.hours = static_cast<int>(duration_cast<hours>(span % days(1)).count());
    parts.minutes = static_cast<int>(duration_cast<minutes>(span % hours(1)).count());
    parts.seconds = static_cast<int>(duration_cast<seconds>(span % minutes(1)).count());
    return parts;
}

// Whole days are not part of this text: a span of 26 hours reads "02:00:00".
std::string HoursMinutesSeconds(const TimeParts& parts) {
    return Text::Format("{0:D2}:{1:D2}:{2:D2}", parts.hours, parts.minutes, parts.seconds);
}

// ---- colours ----------------------------------------------------------------

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Marks a character that is no hex digit; ParseHexChannels then gives up on the whole colour.
    return -1;
}

// Channels from hex digits: one digit each (doubled, "F" = "FF") or two.
std::optional<engine::Color> ParseHexChannels(std::string_view digits, int perChannel) {
    // Channels start at full, so text without alpha digits gives an opaque colour.
    std::array<float, 4> channel{1.f, 1.f, 1.f, 1.f};
    const std::size_t count = digits.size() / static_cast<std::size_t>(perChannel);
    for (std::size_t i = 0; i < count; ++i) {
        int value = 0;
        for (int k = 0; k < perChannel; ++k) {
            int digit = HexValue(digits[i * static_cast<std::size_t>(perChannel) + k]);
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + digit;
        }
        // Multiplying by 17 repeats the digit: "A" is 10, and 170 is "AA".
        if (perChannel == 1)
            value *= 17;
        channel[i] = static_cast<float>(value) / 255.f;
    }
    return engine::Color{channel[0], channel[1], channel[2], channel[3]};
}

int ChannelByte(float channel) {
    if (!(channel > 0.f))
        return 0;  // NaN too
    // Values above 1 are cut to 255, and the rest round to the nearest step: 0.5 gives 127.5 and
    // so 128.
    return static_cast<int>(std::lround(std::min(channel, 1.f) * 255.f));
}

// ---- money ------------------------------------------------------------------

// Appends |value| with exactly `decimals` places, read as the 15 significant
// digits a player sees and rounded half away from zero there: 999.95 (stored
// as 999.94999...) shows as "1000.0" with one decimal, as the figure suggests.
void AppendShownDecimal(fmt::memory_buffer& out, double value, int decimals) {
    // Infinity and NaN have no digits to round, so the library's own text for them goes out.
    if (!std::isfinite(value)) {
        fmt::format_to(std::back_inserter(out), "{}", value);
        return;
    }
    // "d.dddddddddddddde+XX": 15 significant digits and the exponent.
    char text[32];
    // The sign is left off here and decided after rounding. One byte stays free for the
    // terminator, which the formatter does not write and the scan and atoi below rely on.
    const auto end = fmt::format_to_n(text, sizeof text - 1, "{:.14e}", std::fabs(value)).out;
    *end = '\0';
    // Slot 0 takes a carry, slots 1 to 15 hold the digits read, and slot 16 stays zero.
    std::array<int, 17> digits{};  // one spare place in front for a carry
    int count = 0;
    const char* p = text;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits[static_cast<std::size_t>(1 + count++)] = *p - '0';
    }
    int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // Place of the last kept digit, counted in `digits` (1 is the first).
    int keep = exponent + 1 + decimals;
    // Below zero, the amount is less than a tenth of the last shown place and cannot round up to
    // it. 0.004 with one decimal has exponent -3, so keep is -1 and all digits are cleared.
    if (keep < 0) {
        keep = 0;
        std::fill(digits.begin(), digits.end(), 0);
    } else if (keep < count) {
        // The first dropped digit decides the rounding. For 999.95 with one decimal the exponent
        // is 2 and keep is 4, so the 5 in slot 5 rounds up. With keep at 0 no digit is kept, yet
        // 0.05 can still round up to 0.1 through the spare slot.
        const bool up = digits[static_cast<std::size_t>(1 + keep)] >= 5;
        // Dropped digits must be cleared because the zero test further down reads the whole array:
        // -0.4 without decimals would otherwise keep its minus sign.
        for (int i = keep + 1; i <= count; ++i)
            digits[static_cast<std::size_t>(i)] = 0;
        // Each 9 turns to 0 and passes the carry to its left. In 999.95 four nines do so, slot 0
        // becomes 1 and the exponent grows to 3, which gives 1000.0. The spare slot starts at 0,
        // so the carry ends there at the latest.
        for (int i = keep; up && i >= 0; --i) {
            if (++digits[static_cast<std::size_t>(i)] < 10)
                break;
            digits[static_cast<std::size_t>(i)] = 0;
        }
    }
    // A carry into the spare place moves the first digit one place up.
    int first = 1;
    if (digits[0] != 0) {
        first = 0;
        ++exponent;
    }
    auto digitAt = [&](int power) {
        // The digit standing for 10^power.
        const int index = first + (exponent - power);
        // Places outside the stored digits read as zero. For 0.25 the exponent is -1, so power 0
        // maps to index 0, before the first digit, and gives the leading "0". Past slot 16, very
        // large amounts are filled up with zeros.
        if (index < first || index > 16)
            return 0;
        return digits[static_cast<std::size_t>(index)];
    };
    // A negative amount that rounds to zero shows as "0", not "-0".
    bool shownZero = true;
    for (int i = 0; i <= 16; ++i)
        shownZero = shownZero && digits[static_cast<std::size_t>(i)] == 0;
    if (std::signbit(value) && !shownZero)
        out.push_back('-');
    // Starting no lower than power 0 puts at least one digit before the decimal point.
    for (int power = std::max(exponent, 0); power >= 0; --power)
        out.push_back(static_cast<char>('0' + digitAt(power)));
    if (decimals > 0) {
        out.push_back('.');
        for (int power = -1; power >= -decimals; --power)
            out.push_back(static_cast<char>('0' + digitAt(power)));
    }
}

// Living on between calls lets the buffer reuse its memory; GetCoinString has to clear it first,
// or the previous text would lead the new one.
fmt::memory_buffer& MoneyStringBuilder() {
    static fmt::memory_buffer builder;
    return builder;
}

// AppendShownDecimal's text for a whole amount below a million, the counts
// the game shows most, without the decimal reading: such an amount and its
// thousandths are exact in those 15 digits, so the shown figure is the
// amount (no unit) or its hundreds rounded half up, as tenths of a K.
// False for any other amount.
bool AppendWholeCoin(fmt::memory_buffer& out, double coin, int k) {
    // The negated comparison also turns NaN away.
    if (!(std::fabs(coin) < 1e6) || coin != std::floor(coin) || k > 1)
        return false;
    const auto whole = static_cast<std::int64_t>(coin);
    if (k == 0) {
        fmt::format_to(std::back_inserter(out), "{}", whole);  // -0.0 is 0
        return true;
    }
    // With k at 1 the amount is at least 1000, so it is positive and adding 50 before the division
    // rounds half up. 12345 gives 123 tenths, shown as "12.3"; 999950 gives 10000 tenths, shown as
    // "1000.0".
    const std::int64_t tenths = (whole + 50) / 100;
    fmt::format_to(std::back_inserter(out), "{}.{}", tenths / 10, tenths % 10);
    return true;
}

// The builder every FormatTime call writes into (cleared at its start).
fmt::memory_buffer& TimeStringBuilder() {
    static fmt::memory_buffer builder;
    return builder;
}

// A pad below one digit shows the plain number; one above 32 digits is taken
// as 32 (no part of a span needs more), so a wild `bit` cannot build a huge text.
constexpr int MaxTimeDigits = 32;

void AppendTimePart(fmt::memory_buffer& out, std::int64_t value, int bit, std::string_view unit) {
    const int width = std::clamp(bit, 0, MaxTimeDigits);
    // The inner braces take the width from the second argument: value 5 with width 2 prints "05".
    fmt::format_to(std::back_inserter(out), "{:0{}d}", value, width);
    out.append(unit);
}

}  // namespace

// ---- number and time text -----------------------------------------------------

std::string ToolMgr::GetCoinString(double coin) {
    return GetCoinString("", coin, "");
}

std::string ToolMgr::GetCoinString(std::string_view prefix, double coin, std::string_view suffix) {
    fmt::memory_buffer& out = MoneyStringBuilder();
    out.clear();
    double value = coin;
    int k = 0;
    // Negative amounts and NaN skip the scaling and keep k at 0, so -1500 is written out in full
    // without a unit.
    if (coin >= 1000.0) {
        // Each pass moves one unit up: 2500000 becomes 2500, then 2.5 with k at 2. Infinity stays
        // infinite when divided, so without the finite test the loop would not end.
        while (value >= 1000.0 && std::isfinite(value)) {
            value /= 1000.0;
            ++k;
        }
    }
    out.append(prefix);
    // The exact path needs the undivided amount, while the decimal path takes the quotient, with
    // one place once a unit applies.
    if (!AppendWholeCoin(out, coin, k))
        AppendShownDecimal(out, value, k >= 1 ? 1 : 0);
    if (k >= 1 && static_cast<std::size_t>(k) < RefUnits::cacheMap.Count()) {
        if (const RefUnits* unit = RefUnits::GetRef(k - 1))
            out.append(std::string_view(unit->Part));
    }
    out.append(suffix);
    // The result must be a copy, since the next call overwrites the buffer.
    return std::string(out.data(), out.size());
}

std::string ToolMgr::FormatTimeTwo(float time) {
    return FormatTimeTwo(static_cast<double>(time));
}

std::string ToolMgr::FormatTimeTwo(double time) {
    return FormatTwo(SpanOfSeconds(time));
}

std::string ToolMgr::FormatTwo(TimeSpan tempTS) {
    const TimeParts parts = Split(tempTS);
    // The hours appear only when there are some: 754 seconds reads "12:34" and 3661 seconds reads
    // "01:01:01".
    if (parts.hours == 0)
        return Text::Format("{0:D2}:{1:D2}", parts.minutes, parts.seconds);
    return HoursMinutesSeconds(parts);
}

std::string ToolMgr::FormatTimeThree(float time) {
    return FormatTimeThree(static_cast<double>(time));
}

std::string ToolMgr::FormatTimeThree(double time) {
    return HoursMinutesSeconds(Split(SpanOfSeconds(time)));
}

std::string ToolMgr::FormatTime(float time, bool d, bool h, bool min, bool sec, int bit) {
    return FormatTime(static_cast<double>(time), d, h, min, sec, bit);
}

std::string ToolMgr::FormatTime(double time, bool d, bool h, bool min, bool sec, int bit) {
    // A zero span leaves out every part and would give an empty text, so times this short are
    // answered here with a plain 0 and the seconds unit.
    if (!(time >= 0.01))  // NaN too
        return "0" + RefLanguage::GetValue("s");
    return FormatTime(SpanOfSeconds(time), d, h, min, sec, bit);
}

std::string ToolMgr::FormatTime(TimeSpan tempTS, bool d, bool h, bool min, bool sec, int bit) {
    fmt::memory_buffer& out = TimeStringBuilder();
    out.clear();
    const TimeParts parts = Split(tempTS);
    // Days go out without padding; `bit` sets the width of the smaller parts. A part that is zero
    // or switched off is skipped, and its amount is not added to the next one: 1 day and 2 hours
    // with `d` false shows just the 2 hours.
    if (d && parts.days > 0)
        AppendTimePart(out, parts.days, 0, RefLanguage::GetValue("d"));
    if (h && parts.hours > 0)
        AppendTimePart(out, parts.hours, bit, RefLanguage::GetValue("h"));
    if (min && parts.minutes > 0)
        AppendTimePart(out, parts.minutes, bit, RefLanguage::GetValue("m"));
    if (sec && parts.seconds > 0)
        AppendTimePart(out, parts.seconds, bit, RefLanguage::GetValue("s"));
    return std::string(out.data(), out.size());
}

// Reports one unit only, the largest that fits, and drops the remainder: 7199 seconds gives 1
// hour, and 90000 seconds is 25 hours and so gives 1 day. Negative values pass through as seconds.
// The index chosen here must match the cases in TimeUnits.
void ToolMgr::TimeFormat(int sec, int& timeNum, std::string& timeUnits, bool shorten) {
    int index = 0;
    if (sec < 60) {
        timeNum = sec;
    } else if (sec < 3600) {
        timeNum = sec / 60;
        index = 1;
    } else {
        const int h = sec / 3600;
        if (h < 24) {
            timeNum = h;
            index = 2;
        } else {
            timeNum = h / 24;
            index = 3;
        }
    }
    timeUnits = std::string(TimeUnits(index, shorten));
}

std::string_view ToolMgr::TimeUnits(int index, bool shorten) {
    switch (index) {
        case 1:
            return shorten ? "m" : "min";
        case 2:
            return shorten ? "H" : "hour";
        case 3:
            return shorten ? "D" : "day";
        default:
            return shorten ? "s" : "sec";
    }
}

std::string ToolMgr::GetSequenceNumber(int id) {
    // Taking the remainder before abs keeps the lowest int from overflowing. The last two digits
    // are needed because 11 to 13 take "th": 112 gives "112th", while 121 gives "121st".
    const int n = std::abs(id % 100);
    std::string_view suffix = "th";
    if (n < 11 || n > 13) {
        switch (n % 10) {
            case 1:
                suffix = "st";
                break;
            case 2:
                suffix = "nd";
                break;
            case 3:
                suffix = "rd";
                break;
            default:
                break;
        }
    }
    return Text::Format("{0}{1}", id, suffix);
}

// ---- math ---------------------------------------------------------------------

double ToolMgr::Abs(double value) {
    return std::fabs(value);
}

double ToolMgr::Pow(double d, int p) {
    double result = 1.0;
    // A power of zero or less skips the loop and gives 1.
    for (int i = 0; i < p; ++i)
        result *= d;
    return result;
}

// Outside 0 to 1 the nearer end is returned unchanged, so a finished count lands exactly on b
// without rounding error.
double ToolMgr::Lerp(double a, double b, double t) {
    if (t <= 0.0)
        return a;
    if (t >= 1.0)
        return b;
    return a + (b - a) * t;
}

std::int64_t ToolMgr::Lerp(std::int64_t a, std::int64_t b, float t) {
    if (!(t > 0.f))
        return a;  // NaN too
    if (t >= 1.f)
        return b;
    // Work on the distance's magnitude in unsigned arithmetic: b - a itself
    // overflows for values far apart.
    const auto ua = static_cast<std::uint64_t>(a);
    const auto ub = static_cast<std::uint64_t>(b);
    // From 10 to 0 at t = 0.25 the distance is 10, the step of 2.5 is cut to 2, and the result is
    // 8.
    const std::uint64_t distance = b >= a ? ub - ua : ua - ub;
    // Below 2^64 because t < 1; truncation toward zero is the cast.
    auto step = static_cast<std::uint64_t>(static_cast<float>(distance) * t);
    step = std::min(step, distance);  // single-precision rounding may overshoot
    // Unsigned wraparound gives the right bits for negative ends too: from -5 to 5 at t = 0.5 the
    // step is 5 and the result 0.
    return static_cast<std::int64_t>(b >= a ? ua + step : ua - step);
}

int ToolMgr::Lerp(int a, int b, float t) {
    // The result lies between two ints, so narrowing it back loses nothing.
    return static_cast<int>(Lerp(static_cast<std::int64_t>(a), static_cast<std::int64_t>(b), t));
}

// NaN fails both comparisons and comes back as NaN; the float overload behaves the same way.
double ToolMgr::Clamp(double value, double min, double max) {
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

float ToolMgr::Clamp(float value, float min, float max) {
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

int ToolMgr::Clamp(int value, int min, int max) {
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

int ToolMgr::RangeWithMax(int min, int max) {
    return engine::Random::RangeInclusive(min, max);
}

int ToolMgr::RangeWithMax(int min, int max, engine::Random& random) {
    return random.NextInclusive(min, max);
}

// Both ends count as inside. The bounds must come in ascending order, since a reversed pair
// matches no number.
bool ToolMgr::InRange(double num, double firstNum, double secondNum) {
    return firstNum <= num && num <= secondNum;
}

bool ToolMgr::InRange(int num, int firstNum, int secondNum) {
    return firstNum <= num && num <= secondNum;
}

std::vector<glm::vec3> ToolMgr::GetCirclePoint(const glm::vec3& center, float r, int count) {
    std::vector<glm::vec3> points;
    if (count <= 0)
        return points;
    points.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        // Sine on x and cosine on y start the circle at the top, towards +y, and then move towards
        // +x. Four points at radius 1 have the offsets (0, 1), (1, 0), (0, -1) and (-1, 0), up to
        // rounding.
        const float angle = glm::radians(static_cast<float>(k) * 360.f / static_cast<float>(count));
        points.push_back(center + glm::vec3(r * std::sin(angle), r * std::cos(angle), 0.f));
    }
    return points;
}

// The four weights add up to 1, so the curve starts at p0 and ends at p3. At t = 0.5 they are
// 0.125, 0.375, 0.375 and 0.125.
glm::vec3 ToolMgr::BezierPoint(float t, const glm::vec3& p0, const glm::vec3& p1,
                               const glm::vec3& p2, const glm::vec3& p3) {
    const float u = 1.f - t;
    return u * u * u * p0 + 3.f * u * u * t * p1 + 3.f * u * t * t * p2 + t * t * t * p3;
}

void ToolMgr::GetBezierPointList(std::span<glm::vec3> path, const glm::vec3& p0,
                                 const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3) {
    const auto n = static_cast<float>(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Dividing by the number of points leaves out t = 1: four points lie at 0, 0.25, 0.5 and
        // 0.75, so p3 itself is not in the list.
        path[i] = BezierPoint(static_cast<float>(i) / n, p0, p1, p2, p3);
    }
}

// ---- colours ------------------------------------------------------------------

engine::Color ToolMgr::HexToColor(std::string_view hex) {
    std::optional<engine::Color> color;
    // A wrong length and a bad digit both leave `color` empty and share the error path below.
    if (hex.size() == 8)
        color = ParseHexChannels(hex, 2);
    if (!color) {
        engine::Log::ErrorF("HexToColor: \"{}\" is not eight hex digits RRGGBBAA, using white",
                            hex);
        return engine::colors::white;
    }
    return *color;
}

// Writes the form HexToColor reads: red 1, green 0.5, blue 0 and alpha 1 give "FF8000FF".
std::string ToolMgr::ColorToHex(const engine::Color& color) {
    return Text::Format("{0:X2}{1:X2}{2:X2}{3:X2}", {ChannelByte(color.r), ChannelByte(color.g),
                                                     ChannelByte(color.b), ChannelByte(color.a)});
}

std::optional<engine::Color> ToolMgr::HtmlToColor(std::string_view str) {
    // The length alone selects one or two digits per channel. A leading "#" is not skipped: "#FFF"
    // has four characters, is read as four channels and fails at the first.
    switch (str.size()) {
        case 3:
        case 4:
            return ParseHexChannels(str, 1);
        case 6:
        case 8:
            return ParseHexChannels(str, 2);
        default:
            return std::nullopt;
    }
}

// ---- UI -----------------------------------------------------------------------

glm::vec2 ToolMgr::WorldPositionToUiPosition(glm::vec2 canvasSize, glm::vec2 screenSize,
                                             glm::vec2 screenPos) {
    // A screen without size would mean dividing by zero, so the canvas centre is returned.
    if (!(screenSize.x > 0.f) || !(screenSize.y > 0.f))
        return {0.f, 0.f};
    // Moves the origin from the screen's corner to its centre, then scales to canvas units. On a
    // 1000 x 2000 screen with a 500 x 1000 canvas, the point (750, 1000) becomes (125, 0).
    return {(screenPos.x - screenSize.x / 2.f) / screenSize.x * canvasSize.x,
            (screenPos.y - screenSize.y / 2.f) / screenSize.y * canvasSize.y};
}

glm::vec2 ToolMgr::WorldPositionToUiPosition(const engine::RectTransform& canvas,
                                             glm::vec2 screenPos) {
    const engine::Rect r = canvas.GetRect();
    return WorldPositionToUiPosition(
        {r.width, r.height},
        {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())},
        screenPos);
}

glm::vec2 ToolMgr::WorldPositionToUiPosition(const engine::RectTransform& canvas,
                                             const engine::Camera& camera,
                                             const glm::vec3& worldPosition) {
    // The depth in z is dropped afterwards; only x and y place the point on the canvas.
    const glm::vec3 screen = camera.WorldToScreenPoint(worldPosition);
    return WorldPositionToUiPosition(canvas, glm::vec2(screen));
}

glm::vec3 ToolMgr::GetWidgetWorldPoint(const engine::RectTransform& target) const {
    const engine::Rect r = target.GetRect();
    // Adding half the size to the rectangle's corner finds the middle wherever the pivot sits: x =
    // -20 with width 100 gives 30.
    return target.TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.f});
}

glm::vec3 ToolMgr::GetWorldPointInWidget(const engine::RectTransform& target,
                                         const glm::vec3& worldPoint) const {
    return target.InverseTransformPoint(worldPoint);
}

void ToolMgr::CenterOnItem(const engine::RectTransform& target, engine::ScrollRect& scrollRect,
                           const engine::RectTransform& viewPointTransform,
                           const engine::RectTransform& contentTransform) {
    const engine::Transform& view = scrollRect.transform();
    // Both centres are brought into the scroll view's own space, so that their difference can be
    // compared with the sizes of the rectangles.
    const glm::vec3 targetCentre = view.InverseTransformPoint(GetWidgetWorldPoint(target));
    const glm::vec3 viewCentre =
        view.InverseTransformPoint(GetWidgetWorldPoint(viewPointTransform));
    const engine::Rect content = contentTransform.GetRect();
    const engine::Rect viewport = viewPointTransform.GetRect();
    // The distance the content can travel on each axis. Without any, the axis keeps its position,
    // which also avoids a division by zero.
    const glm::vec2 room{content.width - viewport.width, content.height - viewport.height};
    const glm::vec2 current = scrollRect.NormalizedPosition();
    glm::vec2 end = current;
    for (int axis = 0; axis < 2; ++axis) {
        if (room[axis] > 0.f) {
            // Turns the distance between the centres into a share of the travel. With a room of
            // 600, a position of 0.5 and the target 150 units further along the axis, the end is
            // 0.5 + 150 / 600 = 0.75. The clamp keeps items near an edge from scrolling past the
            // content.
            end[axis] = Clamp(current[axis] - (viewCentre[axis] - targetCentre[axis]) / room[axis],
                              0.f, 1.f);
        }
    }
    // Movement left over from a drag would otherwise work against the tween.
    scrollRect.StopMovement();
    // The lambdas hold the scroll rect by reference and run after this method has returned, so it
    // must still exist whenever the tween calls them.
    engine::tween::To<glm::vec2>(
        scrollRect, [&scrollRect] { return scrollRect.NormalizedPosition(); },
        [&scrollRect](glm::vec2 v) { scrollRect.SetNormalizedPosition(v); }, end, 0.35f)
        .SetEase(engine::Ease::InOutCirc);
}

void ToolMgr::SetSprite(engine::Image* image, std::string_view spriteName,
                        std::string_view atlasName, bool setNative) {
    if (!image)
        return;
    engine::SpritePtr sprite = LocalAssetMgr::Instance().Load_UISprite(atlasName, spriteName);
    if (!sprite) {
        engine::Log::Error("setsprite is null" + std::string(atlasName) + "/" +
                           std::string(spriteName));
    }
    // This runs after a failed load too, so the image then receives the null sprite instead of
    // keeping its old one.
    image->SetSprite(sprite);
    // Has to follow SetSprite, because the native size comes from the sprite now in place.
    if (setNative)
        image->SetNativeSize();
}

engine::Sequence ToolMgr::TextColorFade(engine::Text* text, engine::Color originColor,
                                        engine::Color fadeColor) {
    if (!text)
        return {};
    // One round fades to `fadeColor` and back in 0.3 seconds; five rounds take 1.5 seconds and
    // finish on `originColor`. The first fade starts from the colour the text has at that moment.
    engine::Sequence seq = engine::tween::NewSequence();
    seq.Append(engine::tween::ColorTo(*text, fadeColor, 0.15f))
        .Append(engine::tween::ColorTo(*text, originColor, 0.15f))
        .SetLoops(5)
        .SetTarget(text);
    return seq;
}

// ---- scene -------------------------------------------------------------------

void ToolMgr::ChangeLayer(engine::GameObject* root, int layer) {
    if (!root)
        return;
    root->SetLayer(layer);
    engine::Transform& t = root->transform();
    // Recursion carries the layer down to the whole subtree, parents before their children.
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        ChangeLayer(&t.GetChild(i)->gameObject(), layer);
}

namespace {

// The reference is passed by value so that the coroutine keeps its own copy across the wait.
engine::Routine RecycleLater(engine::Ref<engine::GameObject> go, float time) {
    co_await engine::WaitForSeconds(time);
    // The object may have been destroyed during the wait; the reference then gives null and
    // nothing is recycled.
    if (engine::GameObject* o = go.Get())
        ObjectPool::Instance().Recycle(o, true);
}

}  // namespace

// Returns at once; the recycling happens later in a routine run by CoDelegator, so the object
// stays in use until `time` seconds have passed.
void ToolMgr::RecycleObj(engine::GameObject* go, float time) {
    if (!go)
        return;
    CoDelegator::StartRoutine(RecycleLater(engine::Ref<engine::GameObject>(go), time),
                              "RecycleObj");
}

std::string ToolMgr::GetCountry() {
    // One answer for the whole game: the engine's clock knows the device's region.
    if (engine::Engine* e = engine::Engine::TryCurrent())
        return e->GetClock().RegionName();
    // Without a current engine, a temporary system clock answers instead.
    return engine::SystemClock().RegionName();
}

// The names are string literals, so the returned view stays valid for the whole run.
std::string_view ToolMgr::GetLangDesc(engine::SystemLanguage lang) {
    using engine::SystemLanguage;
    switch (lang) {
        case SystemLanguage::Chinese:
            return "中文";
        case SystemLanguage::Dutch:
            return "Nederlands";
        case SystemLanguage::French:
            return "Français";
        case SystemLanguage::German:
            return "Deutsch";
        case SystemLanguage::Greek:
            return "Ελληνικά";
        case SystemLanguage::Italian:
            return "Italiano";
        case SystemLanguage::Japanese:
            return "日本語";
        case SystemLanguage::Korean:
            return "한국의";
        case SystemLanguage::Portuguese:
            return "Português (BR)";
        // Romanian and Serbo-Croatian keep the names the menu has always shown for them.
        case SystemLanguage::Romanian:
            return "Português (PT)";
        case SystemLanguage::Russian:
            return "Русский";
        case SystemLanguage::SerboCroatian:
            return "Español (AL)";
        case SystemLanguage::Spanish:
            return "Español (ES)";
        case SystemLanguage::Turkish:
            return "Türk";
        case SystemLanguage::Ukrainian:
            return "Українська";
        // Any language without a case above is shown as English.
        default:
            return "English";
    }
}

}  // namespace island
