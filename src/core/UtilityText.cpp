/*
 * Turns patterns such as "{0,5:F1}" and their arguments into text. Text::Format clears one shared
 * buffer and passes it to AppendPattern, which copies literal text, parses each item and calls
 * AppendValue to pick a writer by the argument's kind. Numbers that need rounding or layout go
 * through Digits, a decimal form that is rounded first and then laid out as fixed, scientific or
 * general text. A bad pattern or format string throws fmt::format_error, a null pattern or type
 * name TarnelException. Calls must not overlap, since they share the buffer.
 */
#include "core/UtilityText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "core/TarnelException.h"

namespace island::Utility {

namespace {

using Arg = Text::Arg;
using Kind = Text::Arg::Kind;

// Largest index and alignment a format item may carry.
constexpr int kItemNumberLimit = 1'000'000;

// Shared by every Format call; cleared at the start of each.
fmt::memory_buffer& CachedStringBuilder() {
    static fmt::memory_buffer cachedStringBuilder;
    return cachedStringBuilder;
}

[[noreturn]] void Fail(std::string_view what) {
    throw fmt::format_error(std::string(what));
}

void Append(fmt::memory_buffer& out, std::string_view text) {
    out.append(text.data(), text.data() + text.size());
}

[[noreturn]] void FailPattern(std::string_view pattern, std::string_view what) {
    Fail(fmt::format("format pattern \"{}\": {}", pattern, what));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// ---- standard format strings ----------------------------------------------

// A standard format string: one letter and an optional precision of up to two
// digits ("D2", "F", "x8"). letter 0 is the default text.
struct FormatCode {
    char letter = 0;     // as written, so that 'x' and 'e' keep their case
    int precision = -1;  // -1 when no digits were given
    char Upper() const {
        // std::toupper is undefined for negative values other than EOF, hence the cast. Letter 0
        // stays 0, which AppendFloating takes as the default format.
        return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    }
};

// Splits "F12" into letter 'F' and precision 12. An empty string gives letter 0 and precision -1,
// and anything that does not fit, such as "X123" or "0.00", throws. Whether the letter suits the
// value is left to the caller.
FormatCode ParseFormatCode(std::string_view formatString) {
    FormatCode code;
    if (formatString.empty())
        return code;
    char first = formatString[0];
    bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
    std::string_view rest = formatString.substr(1);
    bool digits = rest.size() <= 2 && std::all_of(rest.begin(), rest.end(), IsDigit);
    if (!letter || !digits) {
        Fail(fmt::format("\"{}\" is not a standard format string (a letter and up to two digits)",
                         formatString));
    }
    code.letter = first;
    if (!rest.empty()) {
        // Without digits the precision stays -1, which keeps "F", with its default places,
        // distinct from "F0".
        code.precision = 0;
        for (char c : rest)
            code.precision = code.precision * 10 + (c - '0');
    }
    return code;
}

[[noreturn]] void FailFormatCode(std::string_view formatString, std::string_view valueKind) {
    Fail(fmt::format("format string \"{}\" does not apply to {}", formatString, valueKind));
}

// ---- decimal digits ---------------------------------------------------------

// A number as its significant decimal digits: value = 0.d1d2d3... x 10^scale.
// No leading or trailing zeros; no digits at all for zero.
struct Digits {
    bool negative = false;
    fmt::basic_memory_buffer<char, 64> digits;
    // The number of places before the point when positive, of zeros right after it when negative:
    // 123.45 is digits 12345 with scale 3, and 0.001 is digit 1 with scale -2.
    int scale = 0;

    bool IsZero() const { return digits.size() == 0; }
    int Count() const { return static_cast<int>(digits.size()); }
    // Positions outside the stored digits read as '0', so the layouts can ask for places before
    // the first digit or after the last without padding of their own.
    char At(int i) const {
        return i >= 0 && i < Count() ? digits[static_cast<std::size_t>(i)] : '0';
    }

    // Restores the form the struct promises after digits were added or cut. Each leading zero
    // dropped lowers the scale: 0.012, read as 0012 with scale 1, becomes 12 with scale -1.
    // Trailing zeros go without touching it. If nothing is left, the scale becomes 0, so zero has
    // a single form.
    void Normalise() {
        std::size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0')
            ++lead;
        if (lead > 0) {
            std::memmove(digits.data(), digits.data() + lead, digits.size() - lead);
            digits.resize(digits.size() - lead);
            scale -= static_cast<int>(lead);
        }
        while (digits.size() > 0 && digits[digits.size() - 1] == '0')
            digits.resize(digits.size() - 1);
        if (digits.size() == 0)
            scale = 0;
    }

    // Keeps `keep` significant digits, rounding half away from zero.
    void Round(int keep) {
        if (keep >= Count())
            return;
        bool up = keep >= 0 && digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(std::max(keep, 0)));
        if (up) {
            // Carries the rounding through trailing 9s: 1996 kept to three digits is cut to 199
            // and becomes a lone 2, since the 9s turn into zeros. When all kept digits are 9, as
            // in 996 kept to two, a single 1 remains and the scale grows by one, giving 1000.
            int i = keep - 1;
            while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
                --i;
            if (i < 0) {
                digits.resize(1);
                digits[0] = '1';
                ++scale;
            } else {
                ++digits[static_cast<std::size_t>(i)];
                digits.resize(static_cast<std::size_t>(i + 1));
            }
        }
        Normalise();
    }
};

// Takes the magnitude apart from its sign, so the smallest 64-bit value fits too. 1200 becomes
// digits 12 with scale 4.
Digits IntegerDigits(bool negative, std::uint64_t magnitude) {
    Digits d;
    d.negative = negative;
    fmt::format_int text(magnitude);
    d.digits.append(text.data(), text.data() + text.size());
    d.scale = static_cast<int>(text.size());
    d.Normalise();
    return d;
}

// Reads back a non-negative number printed by fmt ("123.45", "0.001",
// "1.5e-05", "1e+20").
void ReadDigits(std::string_view text, Digits& d) {
    // Digits are appended, so d.digits must be empty on entry. whole counts the digits before the
    // point, leading zeros included, and the exponent is added to it: "1.5e-05" has one whole
    // digit and exponent -5, so it reads as 15 with scale -4.
    int whole = 0;
    bool point = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.') {
            point = true;
        } else if (IsDigit(c)) {
            d.digits.push_back(c);
            if (!point)
                ++whole;
        } else {
            break;
        }
    }
    int exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool minus = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        for (; i < text.size() && IsDigit(text[i]); ++i)
            exponent = exponent * 10 + (text[i] - '0');
        if (minus)
            exponent = -exponent;
    }
    d.scale = whole + exponent;
    d.Normalise();
}

// True when `value` (finite, not negative) lies exactly halfway between two
// multiples of 10^-scale. fmt rounds such ties to even; the game rounds them
// away from zero. Checked exactly for |scale| <= 22, where the power of ten is
// itself a double; ties further out are left to fmt.
bool IsDecimalTie(double value, int scale) {
    static constexpr std::array<double, 23> kPow10{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (scale > 22 || scale < -22)
        return false;
    // value is a tie when 2 x value x 10^scale is an odd integer, computed
    // without rounding: fma gives the product's rounding error exactly.
    double s = 0;
    // For 0.125 and scale 2, s is 0.125 x 200 = 25, odd, so the value lies halfway between 0.12
    // and 0.13. For 0.5 it is 100, even: already a multiple.
    if (scale >= 0) {
        double m = 2.0 * kPow10[static_cast<std::size_t>(scale)];
        s = value * m;
        if (!std::isfinite(s) || std::fma(value, m, -s) != 0.0)
            return false;
    } else {
        // A negative scale rounds left of the point: 250 with scale -2 gives 500 / 100 = 5, odd,
        // so halfway between 200 and 300. The fma is zero only when the division came out exact.
        double q = kPow10[static_cast<std::size_t>(-scale)];
        double twice = 2.0 * value;
        s = twice / q;
        if (!std::isfinite(twice) || std::fma(s, q, -twice) != 0.0)
            return false;
    }
    return std::trunc(s) == s && std::fmod(s, 2.0) == 1.0;
}

// One step to the next double is enough to push an exact tie past the halfway point, so that fmt
// rounds it up.
double AwayFromZero(double magnitude) {
    return std::nextafter(magnitude, std::numeric_limits<double>::infinity());
}

// The digits of |value| rounded to `decimals` places after the point.
Digits FixedDigits(double value, int decimals) {
    Digits d;
    d.negative = std::signbit(value);
    double magnitude = std::fabs(value);
    // fmt would print 0.125 at two places as 0.12; nudged, it prints 0.13. The sign is held in
    // d.negative, so -0.125 takes the same path to -0.13.
    if (IsDecimalTie(magnitude, decimals))
        magnitude = AwayFromZero(magnitude);
    fmt::memory_buffer text;
    fmt::format_to(std::back_inserter(text), "{:.{}f}", magnitude, decimals);
    ReadDigits({text.data(), text.size()}, d);
    return d;
}

// The digits of |value| rounded to `count` (>= 1) significant digits.
Digits SignificantDigits(double value, int count) {
    Digits d;
    d.negative = std::signbit(value);
    double magnitude = std::fabs(value);
    fmt::memory_buffer text;
    fmt::format_to(std::back_inserter(text), "{:.{}e}", magnitude, count - 1);
    ReadDigits({text.data(), text.size()}, d);
    // A tie rounded to even toward zero keeps its exponent, so the digits just
    // read say where the rounding happened.
    if (!d.IsZero() && IsDecimalTie(magnitude, count - d.scale)) {
        // 2.5 to one digit first reads as 2 with scale 1, so the tie is tested at 1 - 1 = 0
        // places, and the second pass gives 3. ReadDigits appends, so the first digits must be
        // cleared.
        d.digits.clear();
        text.clear();
        fmt::format_to(std::back_inserter(text), "{:.{}e}", AwayFromZero(magnitude), count - 1);
        ReadDigits({text.data(), text.size()}, d);
    }
    return d;
}

// The shortest digits that read back as the same float or double.
Digits ShortestDigits(double value, bool single) {
    Digits d;
    d.negative = std::signbit(value);
    fmt::memory_buffer text;
    if (single) {
        // Printed as a float, 0.1f gives "0.1"; widened to a double it would give
        // "0.10000000149011612".
        fmt::format_to(std::back_inserter(text), "{}", std::fabs(static_cast<float>(value)));
    } else {
        fmt::format_to(std::back_inserter(text), "{}", std::fabs(value));
    }
    ReadDigits({text.data(), text.size()}, d);
    return d;
}

// ---- layouts ----------------------------------------------------------------
// Each takes digits already rounded for it; a value that rounded to zero loses
// its minus sign.

void AppendSign(fmt::memory_buffer& out, const Digits& d) {
    if (d.negative && !d.IsZero())
        out.push_back('-');
}

// Fixed point with `decimals` places, optionally with "," between thousands.
void AppendFixed(fmt::memory_buffer& out, const Digits& d, int decimals, bool groups) {
    AppendSign(out, d);
    int whole = std::max(d.scale, 0);
    if (whole == 0)
        out.push_back('0');
    // A comma goes in where the number of whole digits still to write is a multiple of three: in
    // 1234567, before the 2 and before the 5.
    for (int i = 0; i < whole; ++i) {
        if (groups && i > 0 && (whole - i) % 3 == 0)
            out.push_back(',');
        out.push_back(d.At(i));
    }
    if (decimals > 0) {
        out.push_back('.');
        // Index d.scale is the first place after the point. For 0.001 with three places the
        // indexes are -2, -1 and 0, giving 0, 0 and 1.
        for (int j = 0; j < decimals; ++j)
            out.push_back(d.At(d.scale + j));
    }
}

void AppendExponent(fmt::memory_buffer& out, int exponent, char expChar, int minDigits) {
    out.push_back(expChar);
    out.push_back(exponent < 0 ? '-' : '+');
    fmt::format_to(std::back_inserter(out), "{:0{}}", std::abs(exponent), minDigits);
}

// d.ddddE+ddd with `decimals` digits after the point.
void AppendScientific(fmt::memory_buffer& out, const Digits& d, int decimals, char expChar) {
    AppendSign(out, d);
    out.push_back(d.At(0));
    if (decimals > 0) {
        out.push_back('.');
        for (int j = 1; j <= decimals; ++j)
            out.push_back(d.At(j));
    }
    // The scale puts the point before the first digit, this layout after it, hence the minus one:
    // 1234.5 has scale 4 and prints as 1.234500E+003 with six decimals. Zero has scale 0 and would
    // otherwise show -1.
    AppendExponent(out, d.IsZero() ? 0 : d.scale - 1, expChar, 3);
}

// The shorter of fixed and scientific: scientific when the point would sit
// more than `maxDigits` places right of the first digit or more than three
// zeros left of it.
void AppendGeneral(fmt::memory_buffer& out, const Digits& d, int maxDigits, char expChar) {
    AppendSign(out, d);
    int point = d.scale;
    bool scientific = false;
    // 0.0001 has scale -3 and stays fixed, while 0.00001 has scale -4 and becomes 1E-05. In the
    // scientific case the point moves to just after the first digit, and d.scale still supplies
    // the exponent.
    if (point > maxDigits || point < -3) {
        point = 1;
        scientific = true;
    }
    int next = 0;
    if (point > 0) {
        for (; next < point; ++next)
            out.push_back(d.At(next));
    } else {
        out.push_back('0');
    }
    if (next < d.Count() || point < 0) {
        out.push_back('.');
        for (; point < 0; ++point)
            out.push_back('0');
        for (; next < d.Count(); ++next)
            out.push_back(d.At(next));
    }
    if (scientific)
        AppendExponent(out, d.scale - 1, expChar, 2);
}

char ExponentChar(const FormatCode& code) {
    return (code.letter >= 'a' && code.letter <= 'z') ? 'e' : 'E';
}

// ---- values -----------------------------------------------------------------

void AppendInteger(fmt::memory_buffer& out, bool negative, std::uint64_t magnitude,
                   std::uint64_t bits, int width, std::string_view formatString) {
    if (formatString.empty()) {
        if (negative)
            out.push_back('-');
        fmt::format_int text(magnitude);
        out.append(text.data(), text.data() + text.size());
        return;
    }
    FormatCode code = ParseFormatCode(formatString);
    switch (code.Upper()) {
        case 'D': {
            if (negative)
                out.push_back('-');
            fmt::format_to(std::back_inserter(out), "{:0{}}", magnitude,
                           std::max(code.precision, 0));
            return;
        }
        // Shifting a 64-bit one by 64 is undefined, so an eight-byte value skips the mask. For -1
        // in four bytes the mask leaves FFFFFFFF.
        case 'X': {
            // Negative values show their two's complement in the value's own width.
            if (width < 8)
                bits &= (std::uint64_t{1} << (width * 8)) - 1;
            if (code.letter == 'X') {
                fmt::format_to(std::back_inserter(out), "{:0{}X}", bits,
                               std::max(code.precision, 0));
            } else {
                fmt::format_to(std::back_inserter(out), "{:0{}x}", bits,
                               std::max(code.precision, 0));
            }
            return;
        }
        case 'G': {
            Digits d = IntegerDigits(negative, magnitude);
            // Here the limit is at least the scale, so an integer without a precision prints in
            // full. With one, 12345 as "G2" is rounded to 12 with scale 5, and since 5 > 2 it
            // prints as 1.2E+04.
            if (code.precision <= 0) {
                AppendGeneral(out, d, std::max(d.scale, 1), ExponentChar(code));
                return;
            }
            d.Round(code.precision);
            AppendGeneral(out, d, code.precision, ExponentChar(code));
            return;
        }
        case 'E': {
            int decimals = code.precision < 0 ? 6 : code.precision;
            Digits d = IntegerDigits(negative, magnitude);
            d.Round(decimals + 1);
            AppendScientific(out, d, decimals, ExponentChar(code));
            return;
        }
        case 'F':
        case 'N':
        case 'P': {
            int decimals = code.precision < 0 ? 2 : code.precision;
            Digits d = IntegerDigits(negative, magnitude);
            bool percent = code.Upper() == 'P';
            // Adding 2 to the scale multiplies by 100. Zero is left alone, because scale 2 would
            // print it as "00.00".
            if (percent && !d.IsZero())
                d.scale += 2;
            AppendFixed(out, d, decimals, code.Upper() != 'F');
            if (percent)
                Append(out, " %");
            return;
        }
        default:
            FailFormatCode(formatString, "an integer");
    }
}

void AppendFloating(fmt::memory_buffer& out, double value, bool single,
                    std::string_view formatString) {
    FormatCode code = ParseFormatCode(formatString);
    char upper = code.Upper();
    // Checked before NaN and infinity are handled, so a letter that does not apply throws for
    // those values as well.
    bool known = upper == 0 || upper == 'G' || upper == 'R' || upper == 'E' || upper == 'F' ||
                 upper == 'N' || upper == 'P';
    if (!known)
        FailFormatCode(formatString, single ? "a float" : "a double");

    if (std::isnan(value)) {
        Append(out, "NaN");
        return;
    }
    if (std::isinf(value)) {
        Append(out, value < 0 ? "-Infinity" : "Infinity");
        return;
    }
    switch (upper) {
        case 'E': {
            int decimals = code.precision < 0 ? 6 : code.precision;
            AppendScientific(out, SignificantDigits(value, decimals + 1), decimals,
                             ExponentChar(code));
            return;
        }
        case 'F':
        case 'N': {
            int decimals = code.precision < 0 ? 2 : code.precision;
            AppendFixed(out, FixedDigits(value, decimals), decimals, upper == 'N');
            return;
        }
        case 'P': {
            int decimals = code.precision < 0 ? 2 : code.precision;
            // Two extra places are kept because the percent step moves the point two to the right:
            // 0.12344 is rounded to 0.1234 and shown as "12.34 %".
            Digits d = FixedDigits(value, decimals + 2);
            if (!d.IsZero())
                d.scale += 2;
            AppendFixed(out, d, decimals, true);
            Append(out, " %");
            return;
        }
        case 'G':
            if (code.precision > 0) {
                AppendGeneral(out, SignificantDigits(value, code.precision), code.precision,
                              ExponentChar(code));
                return;
            }
            [[fallthrough]];
        default: {
            // Shortest round trip; plain digits up to the type's round-trip
            // precision (17 for a double, 9 for a float), then scientific.
            Digits d = ShortestDigits(value, single);
            // This limit decides between plain and scientific: 1e10 has scale 11, so a float shows
            // 1E+10 and a double 10000000000.
            int maxDigits = std::max(d.Count(), single ? 9 : 17);
            AppendGeneral(out, d, maxDigits, code.letter == 0 ? 'E' : ExponentChar(code));
            return;
        }
    }
}

void AppendEnum(fmt::memory_buffer& out, bool isUnsigned, std::uint64_t raw, int width,
                std::string_view name, std::string_view formatString) {
    // An empty string means 'G'. Anything longer than one character becomes 0 and throws, so "D2"
    // is refused here although integers accept it.
    char letter = formatString.size() == 1 ? formatString[0] : (formatString.empty() ? 'G' : 0);
    switch (letter) {
        case 'G':
        case 'g':
        case 'F':
        case 'f':
            if (!name.empty()) {
                Append(out, name);
                return;
            }
            [[fallthrough]];
        case 'D':
        case 'd': {
            // For a signed enum raw has to arrive sign-extended to 64 bits, as the sign is read
            // from the top bit whatever the width. Negating in unsigned arithmetic covers the
            // smallest value, where signed negation would overflow.
            auto asSigned = static_cast<std::int64_t>(raw);
            bool negative = !isUnsigned && asSigned < 0;
            std::uint64_t magnitude = negative ? 0 - raw : raw;
            AppendInteger(out, negative, magnitude, raw, width, {});
            return;
        }
        case 'X':
        case 'x': {
            // Pads to the value's full width at two hex digits a byte: four bytes give "X08",
            // eight give "X16". The final 0 ends the text for the conversion to string_view.
            char hexFormat[4] = {letter, static_cast<char>('0' + (width * 2) / 10),
                                 static_cast<char>('0' + (width * 2) % 10), 0};
            AppendInteger(out, false, raw, raw, width, hexFormat);
            return;
        }
        default:
            FailFormatCode(formatString, "an enumeration value (G, F, D or X)");
    }
}

// Width of a text in characters (UTF-8 code points), for alignment.
std::size_t CharacterCount(const char* text, std::size_t size) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so a two-byte é
        // counts as one.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

}  // namespace

// Strings, characters and booleans ignore the format string, even one that is not valid. The
// numeric and enum kinds check it and throw when it does not apply.
void Text::AppendValue(fmt::memory_buffer& out, const Arg& value, std::string_view formatString) {
    switch (value.kind) {
        case Kind::String:
            Append(out, value.text);
            return;
        case Kind::Char:
            out.push_back(value.number.c);
            return;
        case Kind::Bool:
            Append(out, value.number.b ? "True" : "False");
            return;
        case Kind::Signed: {
            std::int64_t v = value.number.i;
            auto bits = static_cast<std::uint64_t>(v);
            std::uint64_t magnitude = v < 0 ? 0 - bits : bits;
            AppendInteger(out, v < 0, magnitude, bits, value.width, formatString);
            return;
        }
        case Kind::Unsigned:
            AppendInteger(out, false, value.number.u, value.number.u, value.width, formatString);
            return;
        case Kind::Single:
            AppendFloating(out, value.number.f, true, formatString);
            return;
        case Kind::Double:
            AppendFloating(out, value.number.d, false, formatString);
            return;
        case Kind::Enum:
            AppendEnum(out, value.enumUnsigned, value.number.u, value.width, value.text,
                       formatString);
            return;
    }
}

// Appends to out as it scans, so text written before an error stays there until Format next clears
// the buffer. For "{0,5:F1}" with 2.25 the item gives index 0, alignment 5 and format "F1"; the
// tie rounds to 2.3, and two spaces go in front.
void Text::AppendPattern(fmt::memory_buffer& out, std::string_view pattern,
                         std::span<const Arg> args) {
    const std::size_t n = pattern.size();
    std::size_t i = 0;
    while (i < n) {
        char c = pattern[i];
        if (c == '}') {
            if (i + 1 < n && pattern[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            FailPattern(pattern,
                        fmt::format("'}}' at {} closes nothing (write \"}}}}\" for a brace)", i));
        }
        if (c != '{') {
            std::size_t next = std::min(pattern.find_first_of("{}", i), n);
            Append(out, pattern.substr(i, next - i));
            i = next;
            continue;
        }
        if (i + 1 < n && pattern[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }

        // {index[,alignment][:formatString]}
        const std::size_t itemStart = i++;
        if (i >= n || !IsDigit(pattern[i])) {
            FailPattern(pattern, fmt::format("the item at {} does not start with an argument index",
                                             itemStart));
        }
        int index = 0;
        for (; i < n && IsDigit(pattern[i]); ++i) {
            index = index * 10 + (pattern[i] - '0');
            // Tested after each digit, so the value is below the limit before it is multiplied
            // again and int cannot overflow.
            if (index >= kItemNumberLimit)
                FailPattern(pattern, "argument index too large");
        }
        while (i < n && pattern[i] == ' ')
            ++i;
        int alignment = 0;
        if (i < n && pattern[i] == ',') {
            ++i;
            while (i < n && pattern[i] == ' ')
                ++i;
            bool left = i < n && pattern[i] == '-';
            if (left)
                ++i;
            if (i >= n || !IsDigit(pattern[i])) {
                FailPattern(pattern, fmt::format("the item at {} has an alignment without digits",
                                                 itemStart));
            }
            for (; i < n && IsDigit(pattern[i]); ++i) {
                alignment = alignment * 10 + (pattern[i] - '0');
                if (alignment >= kItemNumberLimit)
                    FailPattern(pattern, "alignment too large");
            }
            if (left)
                alignment = -alignment;
            while (i < n && pattern[i] == ' ')
                ++i;
        }
        std::string_view formatString;
        if (i < n && pattern[i] == ':') {
            // The format string runs to the next brace of either kind, and an opening one is
            // refused, so it cannot contain braces.
            std::size_t close = pattern.find_first_of("{}", i + 1);
            if (close == std::string_view::npos || pattern[close] == '{') {
                FailPattern(pattern, fmt::format("the item at {} is not closed", itemStart));
            }
            formatString = pattern.substr(i + 1, close - i - 1);
            i = close;
        }
        if (i >= n || pattern[i] != '}') {
            FailPattern(pattern, fmt::format("the item at {} is not closed", itemStart));
        }
        ++i;
        if (static_cast<std::size_t>(index) >= args.size()) {
            FailPattern(pattern,
                        fmt::format("index {} has no argument ({} given)", index, args.size()));
        }

        // Kept as an offset, because the buffer may move its memory as it grows.
        const std::size_t valueStart = out.size();
        try {
            AppendValue(out, args[static_cast<std::size_t>(index)], formatString);
        } catch (const fmt::format_error& e) {
            FailPattern(pattern, fmt::format("item {{{}}}: {}", index, e.what()));
        }
        if (alignment != 0) {
            auto width = static_cast<std::size_t>(std::abs(alignment));
            // Measures this item's text alone, in characters and not bytes. Text as wide as the
            // alignment or wider is kept whole.
            std::size_t length = CharacterCount(out.data() + valueStart, out.size() - valueStart);
            if (length < width) {
                std::size_t pad = width - length;
                std::size_t end = out.size();
                out.resize(end + pad);
                if (alignment > 0) {
                    std::memmove(out.data() + valueStart + pad, out.data() + valueStart,
                                 end - valueStart);
                    std::memset(out.data() + valueStart, ' ', pad);
                } else {
                    std::memset(out.data() + end, ' ', pad);
                }
            }
        }
    }
}

std::string Text::Format(Pattern format, std::span<const Arg> args) {
    // Null is an error, but an empty pattern is not: it gives an empty string.
    if (format.isNull)
        throw TarnelException("Format is invalid");
    fmt::memory_buffer& builder = CachedStringBuilder();
    builder.clear();
    AppendPattern(builder, format.text, args);
    // Returned as a copy, since the next call clears the shared buffer.
    return std::string(builder.data(), builder.size());
}

std::string Text::Format(Pattern format, const Arg& arg0) {
    return Format(format, std::span<const Arg>(&arg0, 1));
}

std::string Text::Format(Pattern format, const Arg& arg0, const Arg& arg1) {
    const std::array<Arg, 2> args{arg0, arg1};
    return Format(format, std::span<const Arg>(args));
}

std::string Text::Format(Pattern format, const Arg& arg0, const Arg& arg1, const Arg& arg2) {
    const std::array<Arg, 3> args{arg0, arg1, arg2};
    return Format(format, std::span<const Arg>(args));
}

std::string Text::Format(Pattern format, std::initializer_list<Arg> args) {
    return Format(format, std::span<const Arg>(args.begin(), args.size()));
}

std::string Text::GetFullName(const char* type) {
    if (type == nullptr)
        throw TarnelException("Type is invalid");
    return std::string(type);
}

// Joins the two with a dot, so "Item" and "Sword" give "Item.Sword"; an empty name gives the type
// alone, without the dot. The join goes through Format and so uses the shared buffer.
std::string Text::GetFullName(const char* type, std::string_view name) {
    if (type == nullptr)
        throw TarnelException("Type is invalid");
    if (name.empty())
        return std::string(type);
    return Format("{0}.{1}", type, name);
}

}  // namespace island::Utility
