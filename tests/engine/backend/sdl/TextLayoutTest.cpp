/*
 * Checks the way from bytes to placed glyphs: UTF-8 is decoded to code points, and TextLayout
 * places glyphs from a FontAtlas in a box by size, wrap and alignment. Many layout tests first
 * measure the text at a width too large to wrap at, then size the box from the result, so that
 * they do not rest on one font's metrics. Lines are not read from the layout directly but worked
 * out from glyph positions.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/sdl/FontAtlas.h"
#include "engine/backend/sdl/TextLayout.h"
#include "engine/backend/sdl/Utf8.h"
#include "engine/log/Log.h"

namespace {

using engine::sdl::FontAtlas;
using engine::sdl::NextCodepoint;
using engine::sdl::PlacedGlyph;
using engine::sdl::TextLayout;
using engine::sdl::TextStyle;

// Bad input costs one U+FFFD per byte, not one per sequence: the overlong C0 AF gives two, and
// decoding goes on at the next byte, as the 'z' after a stray 80 shows.
TEST(Utf8Test, DecodesGoodTextAndReplacesEachBadByte) {
    const struct {
        std::string text;
        std::vector<char32_t> expected;
    } cases[] = {
        {"A", {U'A'}},
        {"\xC3\xA9", {0xE9}},                                    // é
        {"\xE4\xB8\xAD\xE6\x96\x87", {0x4E2D, 0x6587}},          // 中文
        {"\xF0\x9F\x8F\x9D", {0x1F3DD}},                         // an island emoji
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},                          // overlong '/'
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},              // a surrogate
        {"\xE4\xB8", {0xFFFD, 0xFFFD}},                          // cut short
        {"\x80z", {0xFFFD, U'z'}},                               // stray continuation byte
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // past U+10FFFF
    };
    for (const auto& c : cases) {
        std::vector<char32_t> got;
        // The loop has no increment of its own: NextCodepoint moves pos past what it read, and
        // must do so on bad bytes too or the loop would not end.
        for (std::size_t pos = 0; pos < c.text.size();)
            got.push_back(NextCodepoint(c.text, pos));
        EXPECT_EQ(got, c.expected) << "text of " << c.text.size() << " bytes";
    }
}

class TextLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The log's memory outlives a single test, so it is emptied here; the test that counts
        // "drawn as boxes" lines could otherwise count older ones.
        engine::Log::ClearMemory();
        std::string error;
        // Without a usable font there is nothing to lay out, so the test is skipped with the
        // reason rather than failed.
        if (!font.Init(error))
            GTEST_SKIP() << error;
    }
    // The lines of a layout, as the y of each glyph row.
    static std::vector<float> Rows(const std::vector<PlacedGlyph>& glyphs) {
        std::vector<float> rows;
        for (const auto& g : glyphs) {
            // Taking the glyph's scaled offset back off gives the line's baseline, which tall and
            // low letters share. A new row starts only when the baseline is more than 1 below the
            // last one, so glyphs must come line by line from the top.
            const float baseline = g.position.y - g.glyph->offset.y * g.scale;
            if (rows.empty() || baseline > rows.back() + 1.f)
                rows.push_back(baseline);
        }
        return rows;
    }
    FontAtlas font;
    std::vector<PlacedGlyph> out;
};

TEST_F(TextLayoutTest, WrapsAtSpacesToFitTheWidthAndKeepsNewlines) {
    TextStyle style;
    style.size = 20;
    style.wrap = true;
    const glm::vec2 one = TextLayout::Measure(font, "wood stone sand", style, 10000.f);
    TextLayout::Layout(font, "wood stone sand", {10000, 100}, style, out);
    EXPECT_EQ(Rows(out).size(), 1u);

    // At 0.7 of the one-line width the three words no longer fit on one row, but two rows are
    // enough.
    TextLayout::Layout(font, "wood stone sand", {one.x * 0.7f, 200}, style, out);
    EXPECT_EQ(Rows(out).size(), 2u);
    for (const auto& g : out)
        EXPECT_LE(g.position.x + g.glyph->size.x * g.scale, one.x * 0.7f + 8.f);

    TextLayout::Layout(font, "a\nb\n\nc", {1000, 200}, style, out);
    const auto rows = Rows(out);
    ASSERT_EQ(rows.size(), 3u);  // the empty line has no glyphs but takes its room
    // With a line height of h the baselines are at b, b + h and b + 3h, so the second gap is twice
    // the first.
    EXPECT_NEAR(rows[2] - rows[1], 2.f * (rows[1] - rows[0]), 0.5f);

    // Without wrap a long line stays one line.
    style.wrap = false;
    TextLayout::Layout(font, "wood stone sand", {one.x * 0.5f, 200}, style, out);
    EXPECT_EQ(Rows(out).size(), 1u);
}

TEST_F(TextLayoutTest, AWordWiderThanTheBoxIsCutRatherThanOverflowing) {
    TextStyle style;
    style.size = 20;
    style.wrap = true;
    const glm::vec2 word = TextLayout::Measure(font, "Diamonds", style, 10000.f);
    // The word has no space to break at and the box is half its width, so the break must fall
    // inside it.
    TextLayout::Layout(font, "Diamonds", {word.x * 0.5f, 200}, style, out);
    EXPECT_GE(Rows(out).size(), 2u);
    EXPECT_EQ(out.size(), 8u);  // every letter is still drawn
}

TEST_F(TextLayoutTest, AlignsEachLineWithinTheBox) {
    TextStyle style;
    style.size = 30;
    const float w = TextLayout::Measure(font, "+45", style, 10000.f).x;
    const float box = w + 100.f;
    // The box is 100 wider than the text, so the left edge is align times 100: 0, 50 or 100.
    const struct {
        float align;
        float left;
    } cases[] = {{0.f, 0.f}, {0.5f, 50.f}, {1.f, 100.f}};
    for (const auto& c : cases) {
        style.align = {c.align, 0.f};
        TextLayout::Layout(font, "+45", {box, 100}, style, out);
        ASSERT_FALSE(out.empty());
        // Without the first glyph's own offset this is where the line starts, which is what
        // alignment moves, not where the ink begins.
        const float first =
            out.front().position.x - out.front().glyph->offset.x * out.front().scale;
        EXPECT_NEAR(first, c.left, 1.f) << "align " << c.align;
    }
    // Vertically centred: the block's middle is the box's middle.
    style.align = {0.f, 0.5f};
    const glm::vec2 size = TextLayout::Layout(font, "+45", {box, 100}, style, out);
    // The top of the block is the first baseline less the ascent, scaled from the size the font
    // was baked at to the style's size. Half the returned height below it must be 50, the middle
    // of the 100 high box.
    const float top = Rows(out).front() - font.Ascent() * style.size / FontAtlas::bakeSize;
    EXPECT_NEAR(top + size.y * 0.5f, 50.f, 1.f);
}

TEST_F(TextLayoutTest, ACharacterNoFontHasBecomesABoxAndIsLoggedOnce) {
    // Plane 16 private use: no installed font draws it.
    TextStyle style;
    TextLayout::Layout(font, "\xF4\x8F\xBF\xBD\xF4\x8F\xBF\xBC A", {1000, 100}, style, out);
    // The space places no glyph, which leaves two boxes and the A. The two missing characters
    // differ, yet together they give one log line.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(out[0].glyph->box);
    EXPECT_TRUE(out[1].glyph->box);
    EXPECT_FALSE(out[2].glyph->box);
    std::size_t lines = 0;
    for (const auto& r : engine::Log::Recent())
        lines += r.text.find("drawn as boxes") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

TEST_F(TextLayoutTest, ChineseTextWrapsBetweenCharacters) {
    TextStyle style;
    style.size = 20;
    style.wrap = true;
    const std::string text =
        "\xE5\x88\x9D\xE5\xA7\x8B\xE5\x8C\x96\xE5\xAE\x8C\xE6\x88\x90";  // 初始化完成
    const float w = TextLayout::Measure(font, text, style, 10000.f).x;
    // The text has no spaces, so the row must break between two characters.
    TextLayout::Layout(font, text, {w * 0.6f, 200}, style, out);
    EXPECT_EQ(out.size(), 5u);
    EXPECT_EQ(Rows(out).size(), 2u);
}

}  // namespace
