#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

// A picture loaded from a packaged PNG: its name (the file name without folder
// or extension), its size in pixels and its pixels as 8-bit RGBA rows from the
// top. Sprites are shared and never change once loaded; the renderer uploads
// each one to the GPU the first time it draws it.
//
// A sprite read from a file knows its size from the file's header and keeps
// the file's bytes; the pixels are decoded the first time they are asked for
// (when a renderer uploads the sprite), so a game that draws nothing, as
// headless, decodes nothing. Everything runs on the main thread, so the
// decoding needs no lock.
//
// The border and pixels per unit come from the atlas folder's sprite sheet
// description (docs/assets.md) when the sprite loads.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    // The nine-slice border in pixels from each edge: x left, y bottom,
    // z right, w top. A sliced image keeps these strips at their size and
    // stretches the rest; all zero means none.
    glm::vec4 border{0.f};
    // Sprite pixels per unit; against a canvas's reference pixels per unit
    // (100 by default) it says how many canvas units one pixel covers.
    float pixelsPerUnit = 100.f;

    bool HasBorder() const { return border != glm::vec4(0.f); }

    // The RGBA rows, width x height x 4 bytes; decoded from the file on the
    // first call. Empty when the file's pixels turn out unreadable, which is
    // logged once as an error naming `source`.
    const std::vector<std::uint8_t>& Pixels() const;
    // Decodes the file's bytes if that is still to do, logging nothing: the
    // reason when they are unreadable (once; the sprite is then left without
    // pixels, as Pixels() leaves it). Another thread may call it for a
    // sprite that nothing else touches meanwhile.
    std::optional<std::string> Decode() const;
    // Rows made in code (tests, generated pictures).
    void SetPixels(std::vector<std::uint8_t> rgba);
    // The picture file's bytes, decoded on the first Pixels(); `source` names
    // the file in the error line.
    void SetEncoded(std::vector<std::uint8_t> file, std::string source);
    // The file the pixels come from, for messages.
    const std::string& Source() const { return source; }
    // Whether the pixels are there without decoding anything (for tests).
    bool PixelsDecoded() const { return encoded.empty(); }

  private:
    mutable std::vector<std::uint8_t> pixels;
    mutable std::vector<std::uint8_t> encoded;  // dropped once decoded
    std::string source;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
