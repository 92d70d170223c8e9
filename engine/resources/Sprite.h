#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A picture loaded from a packaged PNG: its name (the file name without folder
// or extension), its size in pixels and its pixels as 8-bit RGBA rows from the
// top. Sprites are shared and never change once loaded; the renderer uploads
// each one to the GPU the first time it draws it.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
