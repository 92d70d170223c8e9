/*
 * Pins down the text that Text::Format makes from patterns in the style of .NET composite
 * formatting. Most cases are rows in a table of pattern, arguments and expected text, which
 * ExpectFormats runs one by one; the rows are grouped by argument type, since the same format
 * letter acts differently on integers, floating point values and enumerations. The remaining cases
 * cover the errors thrown for bad input and the helpers for names and for appending to a buffer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/TarnelException.h"
#include "core/UtilityText.h"

namespace island {

// The order matters: the D and X cases below expect ClickUpgradeBtn to have the value 1.
enum class TextTestStep { ClickBuildBtn, ClickUpgradeBtn };
// Supplies the names that formatting prints for the enumeration. It stands outside the unnamed
// namespace because a specialization has to be declared in a namespace that encloses its primary
// template.
template <>
struct EnumNames<TextTestStep> {
    static constexpr std::string_view typeName = "TextTestStep";
    static constexpr std::array values{
        std::pair{TextTestStep::ClickBuildBtn, std::string_view{"ClickBuildBtn"}},
        std::pair{TextTestStep::ClickUpgradeBtn, std::string_view{"ClickUpgradeBtn"}}};
};

namespace {

using Utility::Text;
using Arg = Text::Arg;

// One row of a table. The arguments are a vector because their number differs from row to row.
struct FormatCase {
    const char* pattern;
    std::vector<Arg> args;
    const char* expected;
};

void ExpectFormats(const std::vector<FormatCase>& cases) {
    for (const auto& c : cases) {
        // Passes the arguments as a span, the form that takes any number of them. A mismatch does
        // not stop the loop, and the pattern is printed to tell which row failed.
        EXPECT_EQ(Text::Format(c.pattern, std::span<const Arg>(c.args)), c.expected)
            << "pattern " << c.pattern;
    }
}

TEST(UtilityText, FillsItemsByIndexWithAlignmentAndEscapes) {
    // A positive width pads on the left and a negative one on the right, and longer text is never
    // cut. The format applies before the padding: 7 with D2 gives "07", which width -4 then fills
    // up to "07  ". Width counts characters and not bytes, so the two Chinese characters get two
    // spaces in a width of 4. In "{{{0}}}" the outer pairs become single braces around the item.
    ExpectFormats({
        {"UnlockState_world{0}_id{1}", {1, 12}, "UnlockState_world1_id12"},
        {"{0}-{1}-{0}", {1, 2}, "1-2-1"},
        {"{2}{1}{0}", {"a", "b", "c"}, "cba"},
        {"no items", {1}, "no items"},
        {"[{0,5}]", {42}, "[   42]"},
        {"[{0,-5}]", {42}, "[42   ]"},
        {"[{0 , -4 :D2}]", {7}, "[07  ]"},
        {"[{0,3}]", {"abcd"}, "[abcd]"},
        {"[{0,4}]", {"中文"}, "[  中文]"},
        {"{{{0}}}", {7}, "{7}"},
        {"{{0}} }}{{", {7}, "{0} }{"},
        {"+{0}", {std::uint64_t{18446744073709551615u}}, "+18446744073709551615"},
        {"{0}", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
    });
}

TEST(UtilityText, IntegerFormatStrings) {
    // The digits asked of D leave out the sign, so -7 with D3 is "-007". Hexadecimal shows a
    // negative number in the width of its own type: -1 takes eight digits as an int but two as an
    // int8. G turns to an exponent when the number has more digits than the precision: 12345 does
    // so with G3 but not with G5. E0 of 95 rounds 9.5 up to 10, which moves the exponent from 1 to
    // 2.
    ExpectFormats({
        {"{0:D3}", {7}, "007"},
        {"{0:D3}", {-7}, "-007"},
        {"{0:d2}", {123}, "123"},
        {"{0:D}", {0}, "0"},
        {"{0:X}", {255}, "FF"},
        {"{0:x4}", {255}, "00ff"},
        {"{0:X}", {-1}, "FFFFFFFF"},
        {"{0:X}", {std::int16_t{-2}}, "FFFE"},
        {"{0:X2}", {std::int8_t{-1}}, "FF"},
        {"{0:X}", {std::int64_t{-1}}, "FFFFFFFFFFFFFFFF"},
        {"{0:X2}", {std::uint8_t{200}}, "C8"},
        {"{0:F2}", {1234}, "1234.00"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:N}", {-1234}, "-1,234.00"},
        {"{0:N0}", {100}, "100"},
        {"{0:G}", {std::int64_t{123456789012345678}}, "123456789012345678"},
        {"{0:G3}", {12345}, "1.23E+04"},
        {"{0:g2}", {12550}, "1.3e+04"},
        {"{0:G5}", {12345}, "12345"},
        {"{0:E2}", {12345}, "1.23E+004"},
        {"{0:E0}", {95}, "1E+002"},
        {"{0:P1}", {1}, "100.0 %"},
    });
}

TEST(UtilityText, DoubleDefaultTextIsTheShortestRoundTrip) {
    // The rows mark where plain digits give way to an exponent: 1e16 is still written out and 1e17
    // is not, and 0.0001 is while 0.00001 is not. A float is shortened by its own precision, so
    // 0.1f gives "0.1" and not the longer digits of its value as a double. Negative zero loses its
    // sign.
    ExpectFormats({
        {"{0}", {1234.0}, "1234"},
        {"{0}", {0.1}, "0.1"},
        {"{0}", {-1.5}, "-1.5"},
        {"{0}", {1.0 / 3.0}, "0.3333333333333333"},
        {"{0}", {1e16}, "10000000000000000"},
        {"{0}", {1e17}, "1E+17"},
        {"{0}", {1e20}, "1E+20"},
        {"{0}", {0.0001}, "0.0001"},
        {"{0}", {0.00001}, "1E-05"},
        {"{0}", {1.7976931348623157e308}, "1.7976931348623157E+308"},
        {"{0}", {5e-324}, "5E-324"},
        {"{0}", {-0.0}, "0"},
        {"{0:G}", {2.5}, "2.5"},
        {"{0:R}", {0.1}, "0.1"},
        {"{0:g}", {1e-7}, "1e-07"},
        {"{0}", {0.1f}, "0.1"},
        {"{0}", {16777216.0f}, "16777216"},
        {"{0}", {1e10f}, "1E+10"},
        {"{0}", {std::nan("")}, "NaN"},
        {"{0}", {std::numeric_limits<double>::infinity()}, "Infinity"},
        {"{0}", {-std::numeric_limits<double>::infinity()}, "-Infinity"},
    });
}

TEST(UtilityText, DoubleFormatStringsRoundHalfAwayFromZero) {
    // Rounding goes by the exact binary value. 1.25 and 0.25 are stored exactly, so they are true
    // ties and go away from zero, while 0.05 is stored slightly above and rounds up for that
    // reason. A result that rounds to zero drops its minus sign, as with -0.001. Grouping comes
    // after rounding: 999.96 becomes 1000.0 and only then needs a comma.
    ExpectFormats({
        {"{0:F2}", {3.14159}, "3.14"},
        {"{0:F}", {1.0}, "1.00"},
        {"{0:F1}", {1.25}, "1.3"},
        {"{0:F1}", {0.25}, "0.3"},
        {"{0:F0}", {2.5}, "3"},
        {"{0:F0}", {-2.5}, "-3"},
        {"{0:F2}", {2.675}, "2.67"},  // the double just below 2.675 is no tie
        {"{0:F1}", {0.05}, "0.1"},
        {"{0:F2}", {-0.001}, "0.00"},
        {"{0:F0}", {1e21}, "1000000000000000000000"},
        {"{0:N2}", {1234.5}, "1,234.50"},
        {"{0:N}", {-1234567.891}, "-1,234,567.89"},
        {"{0:N1}", {999.96}, "1,000.0"},
        {"{0:G3}", {12345.678}, "1.23E+04"},
        {"{0:G3}", {0.00012345}, "0.000123"},
        {"{0:G2}", {0.125}, "0.13"},
        {"{0:G1}", {9.5}, "1E+01"},
        {"{0:E}", {1234.5678}, "1.234568E+003"},
        {"{0:e2}", {1234.5678}, "1.23e+003"},
        {"{0:E2}", {0.0}, "0.00E+000"},
        {"{0:E1}", {-0.00015}, "-1.5E-004"},
        {"{0:E0}", {2.5}, "3E+000"},
        {"{0:E1}", {1250.0}, "1.3E+003"},
        {"{0:P}", {0.1234}, "12.34 %"},
        {"{0:P0}", {0.005}, "1 %"},
        {"{0:F1}", {1.25f}, "1.3"},
    });
}

TEST(UtilityText, TruthValuesTextsAndEnumerations) {
    std::string owned = "owned";
    // Truth values and texts ignore the format letter, and a null text prints as nothing.
    // Enumerations print their name by default and with G or F, their number with D, and eight
    // hexadecimal digits with X. A value without a name, such as 7 here, falls back to its number.
    ExpectFormats({
        {"{0}/{1}", {true, false}, "True/False"},
        {"{0:D}", {true}, "True"},
        {"{0:X}{1}", {"text", owned}, "textowned"},
        {"[{0}]", {static_cast<const char*>(nullptr)}, "[]"},
        {"{0}{1}", {'x', std::string_view{"yz"}}, "xyz"},
        {"GuideStateKey_id{0}", {TextTestStep::ClickBuildBtn}, "GuideStateKey_idClickBuildBtn"},
        {"{0:G}|{0:f}", {TextTestStep::ClickUpgradeBtn}, "ClickUpgradeBtn|ClickUpgradeBtn"},
        {"{0:D}", {TextTestStep::ClickUpgradeBtn}, "1"},
        {"{0:X}", {TextTestStep::ClickUpgradeBtn}, "00000001"},
        {"{0}", {static_cast<TextTestStep>(7)}, "7"},
    });
}

TEST(UtilityText, OneTwoAndThreeArgumentFormsAgree) {
    EXPECT_EQ(Text::Format("{0}", 5), "5");
    EXPECT_EQ(Text::Format("{1}{0}", 5, "x"), "x5");
    // The expected text is three items run together: "1", "2.5" and the enumeration's name.
    EXPECT_EQ(Text::Format("{0}{1}{2}", 1, 2.5, TextTestStep::ClickBuildBtn), "12.5ClickBuildBtn");
    // Four arguments go in as a braced list. Each fills two hexadecimal digits: 171 is AB, 159 is
    // 9F, 183 is B7 and 255 is FF.
    EXPECT_EQ(Text::Format("{0:X2}{1:X2}{2:X2}{3:X2}", {171, 159, 183, 255}), "AB9FB7FF");
    EXPECT_EQ(Text::Format(std::string("{0}!"), 1), "1!");
}

TEST(UtilityText, MalformedPatternsAndFormatStringsThrow) {
    struct Bad {
        const char* pattern;
        std::vector<Arg> args;
    };
    // Each row breaks one rule, so a pattern that stops throwing points to the check that was
    // lost.
    std::vector<Bad> cases{
        {"{1}", {5}},                               // index with no argument
        {"{0}{3}", {1, 2, 3}},                      //
        {"{", {1}},                                 // not closed
        {"{0", {1}},                                //
        {"{0:D2", {1}},                             //
        {"x}", {1}},                                // brace closing nothing
        {"{a}", {1}},                               // no index
        {"{ 0}", {1}},                              //
        {"{0,}", {1}},                              // alignment without digits
        {"{0:Q}", {1}},                             // unknown format letter
        {"{0:0.00}", {1.5}},                        // custom numeric formats are not supported
        {"{0:D100}", {1}},                          // precision over two digits
        {"{0:D}", {1.5}},                           // D and X are for integers
        {"{0:X2}", {1.5f}},                         //
        {"{0:C}", {1}},                             // no currency text in the game
        {"{0:R}", {1}},                             // round trip is for floating point
        {"{0:D2}", {TextTestStep::ClickBuildBtn}},  // enumerations take one letter
        {"{0:N}", {TextTestStep::ClickBuildBtn}},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(Text::Format(c.pattern, std::span<const Arg>(c.args)), fmt::format_error)
            << "pattern " << c.pattern;
    }
    try {
        Text::Format("Key{1}", 1);
        // Reached only if nothing was thrown; FAIL records the failure and returns from the test.
        FAIL() << "no exception";
    } catch (const fmt::format_error& e) {
        // The message has to quote the whole pattern, so that a bad text can be traced from the
        // error alone.
        EXPECT_NE(std::string(e.what()).find("Key{1}"), std::string::npos) << e.what();
    }
}

TEST(UtilityText, NullPatternThrowsTheFrameworkException) {
    const char* none = nullptr;
    // A null pattern is reported by another exception type than a malformed one, with a fixed
    // message. The braced-list form below has to make the same check.
    try {
        Text::Format(none, 1);
        FAIL() << "no exception";
    } catch (const TarnelException& e) {
        EXPECT_STREQ(e.what(), "Format is invalid");
    }
    EXPECT_THROW(Text::Format(none, {1, 2, 3, 4}), TarnelException);
}

TEST(UtilityText, FullNameJoinsTheMemberName) {
    EXPECT_EQ(Text::GetFullName("island.GameMgr"), "island.GameMgr");
    EXPECT_EQ(Text::GetFullName("island.GameMgr", ""), "island.GameMgr");
    EXPECT_EQ(Text::GetFullName("island.GameMgr", "Tick"), "island.GameMgr.Tick");
    try {
        Text::GetFullName(nullptr, "Tick");
        FAIL() << "no exception";
    } catch (const TarnelException& e) {
        EXPECT_STREQ(e.what(), "Type is invalid");
    }
    // The type name is checked even when no member name is given.
    EXPECT_THROW(Text::GetFullName(nullptr), TarnelException);
}

TEST(UtilityText, AppendValueSharesTheNumberFormatting) {
    fmt::memory_buffer out;
    // AppendValue adds to what the buffer already holds: "12.0" first, then "K" behind it.
    Text::AppendValue(out, 12.0, "F1");
    Text::AppendValue(out, "K", "");
    EXPECT_EQ(fmt::to_string(out), "12.0K");
}

}  // namespace
}  // namespace island
