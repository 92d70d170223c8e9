#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::sdl {

// One glyph in the atlas. Metrics are in pixels at the bake size; `offset`
// is the top-left of the quad relative to the pen on the baseline (y down).
struct Glyph {
    glm::vec2 uv0{0.f};
    glm::vec2 uv1{0.f};
    glm::vec2 offset{0.f};
    glm::vec2 size{0.f};
    float advance = 0.f;
    bool box = false;  // no installed font has it: a fallback box is drawn
};

// Glyphs as signed-distance fields in one 8-bit texture, rasterised with
// stb_truetype the first time each code point is asked for, so any text can
// be drawn at any size from one bake. The first font is fontconfig's bold
// sans-serif (DejaVu Sans Bold on Debian); a code point it lacks is looked up
// in the other installed fonts (a CJK font for Chinese), and one that no
// font has becomes a box, logged once.
class FontAtlas {
  public:
    static constexpr float bakeSize = 40.f;  // em size in pixels of the bake
    static constexpr int padding = 6;        // field reach around each glyph, pixels
    static constexpr float edge = 0.5f;      // field value at the outline

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Loads the first font; false (with the reason) when none is installed.
    bool Init(std::string& error, int atlasSize = 1024);
    const std::string& PrimaryFile() const;

    const Glyph& Get(char32_t codepoint);
    float Kerning(char32_t left, char32_t right) const;
    float Ascent() const { return ascent; }
    float Descent() const { return descent; }  // negative: below the baseline
    float LineHeight() const { return ascent - descent + lineGap; }

    // The GL texture, with every glyph rasterised so far uploaded.
    unsigned Texture();
    // Counts the texture's uploads (new glyphs): what its texels show.
    std::uint64_t Generation() const { return generation; }
    int AtlasSize() const { return atlasSize; }
    std::size_t GlyphCount() const { return glyphs.size(); }

  private:
    struct Face;
    static std::unique_ptr<Face> LoadFace(const std::string& file);
    Face* FaceFor(char32_t codepoint);
    bool Place(int w, int h, int& x, int& y);
    Glyph Rasterise(Face& face, char32_t codepoint);
    Glyph MakeBox();

    std::vector<std::unique_ptr<Face>> faces;
    std::unordered_set<std::string> triedFiles;
    std::unordered_set<char32_t> missing;
    std::unordered_map<char32_t, Glyph> glyphs;
    Glyph box;
    bool boxMade = false;
    bool loggedMissing = false;
    bool loggedFull = false;
    float ascent = 0.f, descent = 0.f, lineGap = 0.f;

    int atlasSize = 0;
    std::vector<std::uint8_t> pixels;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    int dirtyTop = 0, dirtyBottom = 0;  // rows changed since the last upload
    unsigned texture = 0;
    std::uint64_t generation = 0;  // uploads of the texture
};

}  // namespace engine::sdl
