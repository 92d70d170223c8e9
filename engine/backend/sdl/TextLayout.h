#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/object/Color.h"

namespace engine::sdl {

class FontAtlas;
class SpriteBatch;
struct Glyph;

struct TextStyle {
    float size = 24.f;  // em size, pixels
    Color color{1.f};
    glm::vec2 align{0.f};     // 0 left/top, 0.5 centre, 1 right/bottom, within the box
    bool wrap = false;        // break at spaces (and between CJK characters) to fit the width
    float lineSpacing = 1.f;  // multiple of the font's line height
    Color outline{0.f};       // drawn under the text when its alpha > 0
};

// One placed glyph of a laid-out text, in pixels relative to the box.
struct PlacedGlyph {
    const Glyph* glyph;
    glm::vec2 position;  // top-left of the glyph's quad
    float scale;         // em size / bake size
};

// Lays out UTF-8 text in a box: lines broken at '\n' and, with wrap, at the
// box width; each line aligned horizontally, the block vertically.
class TextLayout {
  public:
    // Fills `out`; returns the size the text takes.
    static glm::vec2 Layout(FontAtlas& font, std::string_view text, const glm::vec2& box,
                            const TextStyle& style, std::vector<PlacedGlyph>& out);
    static glm::vec2 Measure(FontAtlas& font, std::string_view text, const TextStyle& style,
                             float maxWidth);
    // Lays out and draws in screen pixels (the batch must be in screen space).
    static void Draw(SpriteBatch& batch, FontAtlas& font, std::string_view text,
                     const glm::vec2& topLeft, const glm::vec2& box, const TextStyle& style);
};

}  // namespace engine::sdl
