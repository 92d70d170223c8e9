/*
 * Turns UTF-8 text into placed glyph quads and draws them. Layout decodes the text into code
 * points, BreakLines splits those into ranges, and Layout then walks each range with a pen to
 * place its glyphs. Measure and Draw both go through Layout, so measured and drawn text break
 * alike for the same width and style. The buffers are shared by all calls, so layouts must not run
 * at the same time.
 */
#include "engine/backend/sdl/TextLayout.h"

#include <algorithm>
#include <cstddef>

#include "engine/backend/sdl/FontAtlas.h"
#include "engine/backend/sdl/SpriteBatch.h"
#include "engine/backend/sdl/Utf8.h"

namespace engine::sdl {

namespace {

// The range indexes `codepoints`, not the bytes of the text. A '\n' belongs to no line, while
// spaces before a wrap stay in the range of the line they end.
struct Line {
    std::size_t begin = 0, end = 0;  // code point range, end exclusive
    float width = 0.f;
};

// Scratch buffers, reused by every layout (the main thread does all drawing).
std::vector<char32_t> codepoints;
std::vector<Line> lines;
// Measure and Draw both overwrite it, so its placements last only until the next call.
std::vector<PlacedGlyph> scratch;

// Scripts written without spaces may break between any two characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

void BreakLines(FontAtlas& font, float scale, float maxWidth, bool wrap) {
    lines.clear();
    Line line;
    std::size_t lastBreak = 0;  // where the line may end: after a space or before a CJK char
    float widthAtBreak = 0.f;
    auto advance = [&](std::size_t i) {
        float a = font.Get(codepoints[i]).advance * scale;
        // No kerning across a line start; Layout places glyphs by the same rule.
        if (i > line.begin)
            a += font.Kerning(codepoints[i - 1], codepoints[i]) * scale;
        return a;
    };
    for (std::size_t i = 0; i < codepoints.size(); ++i) {
        const char32_t c = codepoints[i];
        if (c == '\n') {
            line.end = i;
            lines.push_back(line);
            line = {i + 1, i + 1, 0.f};
            lastBreak = 0;
            continue;
        }
        if (BreaksAnywhere(c) && i > line.begin) {
            lastBreak = i;
            widthAtBreak = line.width;
        }
        const float a = advance(i);
        // A line takes at least one character, however narrow the box, so the loop always gets on.
        // Spaces never cause a wrap; they hang past the edge.
        if (wrap && i > line.begin && line.width + a > maxWidth && c != ' ') {
            // Without a break inside the line, a long word is split before the character that
            // overflows. With characters 10 wide and a width of 50, "abc defg" overflows at 'e'
            // (60): the cut falls after the space, and 'd' is measured again on the new line,
            // which is 20 wide once 'e' joins it.
            std::size_t cut = lastBreak > line.begin ? lastBreak : i;
            line.end = cut;
            line.width = lastBreak > line.begin ? widthAtBreak : line.width;
            lines.push_back(line);
            while (cut < codepoints.size() && codepoints[cut] == ' ')
                ++cut;
            line = {cut, cut, 0.f};
            lastBreak = 0;
            // Measure again what moved to the new line.
            for (std::size_t j = cut; j < i; ++j)
                line.width += advance(j);
            if (i < cut) {
                i = cut - 1;
                continue;
            }
            line.width += advance(i);
            continue;
        }
        line.width += a;
        if (c == ' ') {
            lastBreak = i + 1;
            widthAtBreak = line.width - a;
        }
    }
    // The last line is added even when empty, so empty text still takes one line's height and
    // "a\n" takes two.
    line.end = codepoints.size();
    lines.push_back(line);
}

}  // namespace

glm::vec2 TextLayout::Layout(FontAtlas& font, std::string_view text, const glm::vec2& box,
                             const TextStyle& style, std::vector<PlacedGlyph>& out) {
    out.clear();
    codepoints.clear();
    for (std::size_t pos = 0; pos < text.size();)
        codepoints.push_back(NextCodepoint(text, pos));
    const float scale = style.size / FontAtlas::bakeSize;
    BreakLines(font, scale, box.x, style.wrap);

    const float lineHeight = font.LineHeight() * scale * style.lineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float widest = 0.f;
    // A block of 40 in a box of 100 starts at 30 when centred; one taller than the box starts
    // above it unless aligned to the top.
    float y = (box.y - blockHeight) * style.align.y;
    for (const Line& line : lines) {
        // Trailing spaces take no room when aligning.
        float width = line.width;
        for (std::size_t i = line.end; i > line.begin && codepoints[i - 1] == ' '; --i)
            width -= font.Get(' ').advance * scale;
        widest = std::max(widest, width);
        float x = (box.x - width) * style.align.x;
        const float baseline = y + font.Ascent() * scale;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = font.Get(codepoints[i]);
            if (i > line.begin)
                x += font.Kerning(codepoints[i - 1], codepoints[i]) * scale;
            // A glyph without width gets no quad but still moves the pen.
            if (g.size.x > 0.f)
                out.push_back({&g, {x + g.offset.x * scale, baseline + g.offset.y * scale}, scale});
            x += g.advance * scale;
        }
        y += lineHeight;
    }
    return {widest, blockHeight};
}

// The box height of 0 only shifts the placements, which are not used here; `maxWidth` affects the
// size only when the style wraps.
glm::vec2 TextLayout::Measure(FontAtlas& font, std::string_view text, const TextStyle& style,
                              float maxWidth) {
    return Layout(font, text, {maxWidth, 0.f}, style, scratch);
}

void TextLayout::Draw(SpriteBatch& batch, FontAtlas& font, std::string_view text,
                      const glm::vec2& topLeft, const glm::vec2& box, const TextStyle& style) {
    Layout(font, text, box, style, scratch);
    if (scratch.empty())
        return;
    // Rasterising may have added glyphs: upload before drawing.
    batch.SetTexture(font.Texture(), SpriteBatch::Mode::Glyph);
    auto pass = [&](const Color& color, float edge) {
        batch.SetGlyphEdge(edge);
        for (const PlacedGlyph& p : scratch) {
            batch.Rect(topLeft + p.position, p.glyph->size * p.scale, p.glyph->uv0, p.glyph->uv1,
                       color);
        }
    };
    if (style.outline.a > 0.f) {
        // About a twelfth of the em, in field units at this size.
        const float reach = FontAtlas::edge / static_cast<float>(FontAtlas::padding);
        // Size 24 gives an outline of 2 screen pixels, and from size 36 on it stays at 3. Dividing
        // by the scale turns that into baked pixels, and each of them lowers the edge by `reach`,
        // which widens the shape.
        const float outlineBakePixels = std::min(style.size / 12.f, 3.f) / scratch.front().scale;
        pass(style.outline, std::max(0.08f, FontAtlas::edge - reach * outlineBakePixels));
    }
    // Drawn second so that the fill covers the inner part of the outline.
    pass(style.color, FontAtlas::edge);
    batch.SetGlyphEdge(FontAtlas::edge);
}

}  // namespace engine::sdl
