#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

// A picture loaded from a packaged PNG: its name (the file name without folder
// or extension), its size in pixels and its pixels as 8-bit RGBA rows from the
// top. Sprites are shared and never change once loaded; the renderer uploads
// each one to the GPU the first time it draws it.
//
// The border and pixels per unit come from the atlas folder's sprite sheet
// description (docs/assets.md) when the sprite loads.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    // The nine-slice border in pixels from each edge: x left, y bottom,
    // z right, w top. A sliced image keeps these strips at their size and
    // stretches the rest; all zero means none.
    glm::vec4 border{0.f};
    // Sprite pixels per unit; against a canvas's reference pixels per unit
    // (100 by default) it says how many canvas units one pixel covers.
    float pixelsPerUnit = 100.f;

    bool HasBorder() const { return border != glm::vec4(0.f); }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
