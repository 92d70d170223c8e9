/*
 * Turns a picture file's bytes into RGBA rows on demand. Pixels() goes through Decode(), which
 * uses up the encoded bytes, so later calls find nothing to do and return the stored rows until
 * SetEncoded() supplies new bytes.
 */
#include "engine/resources/Sprite.h"

#include <utility>

#include "engine/log/Log.h"
#include "engine/resources/ImageCodec.h"

namespace engine {

const std::vector<std::uint8_t>& Sprite::Pixels() const {
    if (const auto error = Decode())
        Log::ErrorF("picture {} unreadable: {}", source, *error);
    return pixels;
}

std::optional<std::string> Sprite::Decode() const {
    if (encoded.empty())
        return std::nullopt;
    // Taken out before decoding, so unreadable bytes are not tried again and their error is
    // returned only once.
    std::vector<std::uint8_t> file = std::move(encoded);
    encoded.clear();
    int w = 0, h = 0;
    std::string error;
    auto rgba = image::DecodePixels(file, w, h, &error);
    if (rgba && (w != width || h != height))
        error = fmt::format("its pixels are {} x {}, its header said {} x {}", w, h, width, height);
    if (!rgba || !error.empty())
        return error;
    pixels = std::move(*rgba);
    return std::nullopt;
}

void Sprite::SetPixels(std::vector<std::uint8_t> rgba) {
    pixels = std::move(rgba);
    encoded.clear();
}

void Sprite::SetEncoded(std::vector<std::uint8_t> file, std::string from) {
    encoded = std::move(file);
    source = std::move(from);
    pixels.clear();
}

}  // namespace engine
