#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/resources/Sprite.h"

namespace engine {

// Pictures to and from bytes, through stb_image and stb_image_write. Rows are
// always top first, whatever stb's global flip settings were left at by
// other code (they are set explicitly for each call).
namespace image {

// Decodes a PNG (or another format stb_image knows) into an RGBA sprite
// called `name`, still open to its loader's settings (border, pixels per
// unit). Null when the bytes are not a picture; `error` then says why.
std::shared_ptr<Sprite> Decode(std::span<const std::uint8_t> bytes, std::string name,
                               std::string* error = nullptr);

// A picture's size from its header alone, without decoding its pixels;
// false when the bytes are not a picture stb_image knows (`error` says why).
bool ReadSize(std::span<const std::uint8_t> bytes, int& width, int& height,
              std::string* error = nullptr);

// The picture's pixels as RGBA rows from the top, with its size; nothing
// when they cannot be decoded (`error` says why).
std::optional<std::vector<std::uint8_t>> DecodePixels(std::span<const std::uint8_t> bytes,
                                                      int& width, int& height,
                                                      std::string* error = nullptr);

// The sprite as PNG bytes; nothing when it has no pixels or its pixel buffer
// does not match its size.
std::optional<std::vector<std::uint8_t>> EncodePng(const Sprite& sprite);

}  // namespace image
}  // namespace engine
