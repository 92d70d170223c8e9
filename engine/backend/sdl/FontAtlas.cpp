/*
 * Bakes characters on demand into one picture of distance fields that is mirrored in a GL texture.
 * Get answers from the glyph map; for a new code point FaceFor picks a font, Rasterise has
 * stb_truetype make the field, and Place reserves a rectangle for it in the CPU-side picture.
 * Place also widens the range of dirty rows, which Texture uploads the next time it is called.
 * Init has to run first, since it sizes the picture and loads the first font.
 */
#include "engine/backend/sdl/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/backend/sdl/FontFinder.h"
#include "engine/backend/sdl/Gl.h"
#include "engine/log/Log.h"

namespace engine::sdl {

// stbtt_fontinfo keeps a pointer into `data`, so the bytes must stay in place for as long as
// `info` is used.
struct FontAtlas::Face {
    std::string file;
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1.f;  // font units to bake pixels
};

namespace {

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

FontAtlas::FontAtlas() = default;

// Needs the GL context to be current still if a texture was made.
FontAtlas::~FontAtlas() {
    if (texture)
        glDeleteTextures(1, &texture);
}

// Gives null for a file that cannot be read, is empty or is no font to stb_truetype. Index 0 takes
// the first font of a collection file.
std::unique_ptr<FontAtlas::Face> FontAtlas::LoadFace(const std::string& file) {
    auto face = std::make_unique<Face>();
    face->file = file;
    face->data = ReadFile(file);
    if (face->data.empty())
        return nullptr;
    const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset))
        return nullptr;
    // A font of 2048 units to the em gets 40 / 2048, about 0.0195, so fonts with different units
    // bake to one em size.
    face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, FontAtlas::bakeSize);
    return face;
}

bool FontAtlas::Init(std::string& error, int size) {
    atlasSize = size;
    pixels.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
    shelfX = shelfY = shelfHeight = 0;
    dirtyTop = 0;
    dirtyBottom = size;
    // Several patterns can resolve to the same file; triedFiles keeps it from being read twice.
    for (const char* pattern : {"sans-serif:bold", "sans-serif", "DejaVu Sans"}) {
        auto file = FontFinder::ForPattern(pattern);
        if (!file || triedFiles.count(*file))
            continue;
        triedFiles.insert(*file);
        if (auto face = LoadFace(*file)) {
            faces.push_back(std::move(face));
            break;
        }
    }
    // The picture is already sized here, so after this failure Get still works and gives boxes.
    if (faces.empty()) {
        error = "no usable font was found through fontconfig (install fonts-dejavu-core)";
        return false;
    }
    // Line metrics come from the first face alone, so glyphs borrowed from other fonts do not
    // change the line height.
    const Face& f = *faces.front();
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&f.info, &a, &d, &g);
    ascent = static_cast<float>(a) * f.scale;
    descent = static_cast<float>(d) * f.scale;
    lineGap = static_cast<float>(g) * f.scale;
    return true;
}

const std::string& FontAtlas::PrimaryFile() const {
    static const std::string none;
    return faces.empty() ? none : faces.front()->file;
}

// Asks the loaded faces in the order they were added, then fontconfig. A file tried before is not
// loaded again, and a code point left without a face is remembered in `missing`.
FontAtlas::Face* FontAtlas::FaceFor(char32_t codepoint) {
    for (auto& face : faces) {
        if (stbtt_FindGlyphIndex(&face->info, static_cast<int>(codepoint)) != 0)
            return face.get();
    }
    if (missing.count(codepoint))
        return nullptr;
    if (auto file = FontFinder::ForCodepoint(codepoint); file && !triedFiles.count(*file)) {
        triedFiles.insert(*file);
        if (auto face = LoadFace(*file)) {
            Log::InfoF("font: {} adds the glyphs {} lacks", *file, PrimaryFile());
            faces.push_back(std::move(face));
            if (stbtt_FindGlyphIndex(&faces.back()->info, static_cast<int>(codepoint)) != 0)
                return faces.back().get();
        }
    }
    missing.insert(codepoint);
    return nullptr;
}

// Fills shelves from left to right, with an empty texel between neighbours so that linear
// filtering does not mix them. In an atlas of 1024, a width of 30 does not fit at shelfX 1000, so
// a new shelf starts one texel below the tallest glyph of the last. On false, x and y are left
// unset.
bool FontAtlas::Place(int w, int h, int& x, int& y) {
    if (w > atlasSize || h > atlasSize)
        return false;
    if (shelfX + w > atlasSize) {
        shelfY += shelfHeight + 1;
        shelfX = 0;
        shelfHeight = 0;
    }
    if (shelfY + h > atlasSize)
        return false;
    x = shelfX;
    y = shelfY;
    shelfX += w + 1;
    shelfHeight = std::max(shelfHeight, h);
    dirtyTop = std::min(dirtyTop, y);
    dirtyBottom = std::max(dirtyBottom, y + h);
    return true;
}

Glyph FontAtlas::Rasterise(Face& face, char32_t codepoint) {
    Glyph g;
    const int index = stbtt_FindGlyphIndex(&face.info, static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face.info, index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * face.scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // 0.5 * 255 / 6 is 21.25 levels a pixel: the field is 127 on the outline and reaches 0 about
    // six pixels outside it, where the padding ends.
    const float distanceScale = edge * 255.f / static_cast<float>(padding);
    unsigned char* field = stbtt_GetGlyphSDF(&face.info, face.scale, index, padding,
                                             static_cast<unsigned char>(edge * 255.f),
                                             distanceScale, &w, &h, &xoff, &yoff);
    if (!field)
        return g;  // a blank such as the space: advance only
    int x = 0, y = 0;
    if (!Place(w, h, x, y)) {
        stbtt_FreeSDF(field, nullptr);
        if (!loggedFull) {
            loggedFull = true;
            Log::Warning(
                "font: the glyph atlas is full; further new characters are drawn as boxes");
        }
        // The box's picture with the character's own advance, so the text keeps its length.
        Glyph fallback = MakeBox();
        fallback.advance = g.advance;
        return fallback;
    }
    for (int row = 0; row < h; ++row) {
        std::memcpy(
            &pixels[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(atlasSize) +
                    static_cast<std::size_t>(x)],
            field + row * w, static_cast<std::size_t>(w));
    }
    stbtt_FreeSDF(field, nullptr);
    const float inv = 1.f / static_cast<float>(atlasSize);
    g.uv0 = {static_cast<float>(x) * inv, static_cast<float>(y) * inv};
    g.uv1 = {static_cast<float>(x + w) * inv, static_cast<float>(y + h) * inv};
    g.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    return g;
}

// A hollow rectangle the size of a capital letter, drawn into the atlas as a
// distance field like any glyph.
Glyph FontAtlas::MakeBox() {
    if (boxMade)
        return box;
    // Set before Place, so a full atlas is not asked again; the box then keeps its advance but has
    // no size.
    boxMade = true;
    const float em = bakeSize;
    // At the 40-pixel em this is 24 + 12 = 36 wide and 30 + 12 = 42 high.
    const int w = static_cast<int>(em * 0.6f) + 2 * padding;
    const int h = static_cast<int>(em * 0.75f) + 2 * padding;
    box.advance = em * 0.72f;
    box.box = true;
    int x = 0, y = 0;
    if (!Place(w, h, x, y))
        return box;
    const float halfW = em * 0.3f, halfH = em * 0.375f, stroke = em * 0.06f;
    const float reach = static_cast<float>(padding);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const float px =
                std::fabs(static_cast<float>(col) + 0.5f - static_cast<float>(w) * 0.5f);
            const float py =
                std::fabs(static_cast<float>(row) + 0.5f - static_cast<float>(h) * 0.5f);
            // Distance to the rectangle's outline, then to a stroke around it.
            const float dx = px - halfW, dy = py - halfH;
            // At least one of the two is zero: `outside` counts beyond the rectangle, `inside` is
            // the negative depth within it. On the outline d is -2.4 and v is 0.5 + 2.4 / 6 * 0.5
            // = 0.7; at the centre v clamps to 0, which leaves the box hollow.
            const float outside = std::hypot(std::max(dx, 0.f), std::max(dy, 0.f));
            const float inside = std::min(std::max(dx, dy), 0.f);
            const float d = std::fabs(outside + inside) - stroke;
            const float v = std::clamp(edge - d / reach * edge, 0.f, 1.f);
            pixels[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(atlasSize) +
                   static_cast<std::size_t>(x + col)] = static_cast<std::uint8_t>(v * 255.f);
        }
    }
    const float inv = 1.f / static_cast<float>(atlasSize);
    box.uv0 = {static_cast<float>(x) * inv, static_cast<float>(y) * inv};
    box.uv1 = {static_cast<float>(x + w) * inv, static_cast<float>(y + h) * inv};
    // Gives (-3.6, -36): the rectangle's lower edge lies on the baseline, and the stroke spans
    // exactly the advance of 28.8.
    box.offset = {em * 0.06f - reach, -em * 0.75f - reach};
    box.size = {static_cast<float>(w), static_cast<float>(h)};
    return box;
}

// Boxes are cached like other glyphs, so a character is looked up in the fonts once. References
// stay valid as the map grows, because unordered_map does not move its elements.
const Glyph& FontAtlas::Get(char32_t codepoint) {
    if (auto it = glyphs.find(codepoint); it != glyphs.end())
        return it->second;
    Glyph g;
    if (Face* face = faces.empty() ? nullptr : FaceFor(codepoint)) {
        g = Rasterise(*face, codepoint);
    } else {
        if (!loggedMissing) {
            loggedMissing = true;
            Log::WarningF(
                "font: no installed font has U+{:04X}; characters no font covers (Chinese "
                "without a CJK font) are drawn as boxes",
                static_cast<unsigned>(codepoint));
        }
        g = MakeBox();
    }
    return glyphs.emplace(codepoint, g).first->second;
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
    if (faces.empty())
        return 0.f;
    const Face& f = *faces.front();
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(left),
                                                            static_cast<int>(right))) *
           f.scale;
}

// Needs a current GL context. The texture is bound here only when it is created or has new rows,
// so a caller must bind the id itself.
unsigned FontAtlas::Texture() {
    if (!texture) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize, atlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     nullptr);
        gl::ClampedSampling(GL_LINEAR, GL_LINEAR);
        dirtyTop = 0;
        dirtyBottom = atlasSize;
    }
    if (dirtyBottom > dirtyTop) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Whole rows are sent because they lie contiguously in `pixels`: a glyph at y 43 of height
        // 30 uploads rows 43 to 72.
        glTexSubImage2D(
            GL_TEXTURE_2D, 0, 0, dirtyTop, atlasSize, dirtyBottom - dirtyTop, GL_RED,
            GL_UNSIGNED_BYTE,
            &pixels[static_cast<std::size_t>(dirtyTop) * static_cast<std::size_t>(atlasSize)]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        ++generation;
        // An inverted range means nothing is dirty, and the next Place's min and max then yield
        // just its own rows.
        dirtyTop = atlasSize;
        dirtyBottom = 0;
    }
    return texture;
}

}  // namespace engine::sdl
