/*
 * Converts between encoded picture bytes and RGBA pixels through stb. Reading starts with a check
 * of the byte count, then asks stb for either the header or the pixels; Decode wraps the pixel
 * path and puts the result in a new sprite. Writing checks that the sprite's buffer matches its
 * size and collects stb's output in a vector. Failures come back as an empty result, with a text
 * if the caller gave a place for one.
 */
#include "engine/resources/ImageCodec.h"

#include <climits>

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine::image {

namespace {

// stb takes the length as an int, so a buffer above INT_MAX would change its length in the casts
// below.
bool Usable(std::span<const std::uint8_t> bytes, std::string* error) {
    if (!bytes.empty() && bytes.size() <= static_cast<std::size_t>(INT_MAX))
        return true;
    if (error)
        *error = bytes.empty() ? "empty file" : "file too large";
    return false;
}

void Reason(std::string* error) {
    if (error) {
        const char* reason = stbi_failure_reason();
        *error = reason ? reason : "not a picture";
    }
}

}  // namespace

bool ReadSize(std::span<const std::uint8_t> bytes, int& width, int& height, std::string* error) {
    if (!Usable(bytes, error))
        return false;
    int channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                               &channels)) {
        Reason(error);
        return false;
    }
    if (width <= 0 || height <= 0) {
        if (error)
            *error = "no pixels";
        return false;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> DecodePixels(std::span<const std::uint8_t> bytes,
                                                      int& width, int& height, std::string* error) {
    if (!Usable(bytes, error))
        return std::nullopt;
    stbi_set_flip_vertically_on_load(0);
    int channels = 0;
    // Asking for 4 channels makes stb expand grey or RGB files to RGBA, so the size below uses 4
    // and not the file's own count. A 2 x 3 picture gives 24 bytes.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                            &height, &channels, 4);
    if (!pixels) {
        Reason(error);
        return std::nullopt;
    }
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // The vector holds its own copy, since stb's buffer has to go back through stbi_image_free.
    std::vector<std::uint8_t> rgba(pixels, pixels + size);
    stbi_image_free(pixels);
    return rgba;
}

std::shared_ptr<Sprite> Decode(std::span<const std::uint8_t> bytes, std::string name,
                               std::string* error) {
    int width = 0, height = 0;
    auto rgba = DecodePixels(bytes, width, height, error);
    if (!rgba)
        return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->width = width;
    sprite->height = height;
    sprite->SetPixels(std::move(*rgba));
    return sprite;
}

std::optional<std::vector<std::uint8_t>> EncodePng(const Sprite& sprite) {
    // The row stride passed to stb is width * 4 as an int; this limit keeps it from overflowing.
    if (sprite.width <= 0 || sprite.height <= 0 || sprite.width > INT_MAX / 4)
        return std::nullopt;
    const std::size_t expected =
        static_cast<std::size_t>(sprite.width) * static_cast<std::size_t>(sprite.height) * 4;
    const std::vector<std::uint8_t>& pixels = sprite.Pixels();
    if (pixels.size() != expected)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    // stb hands over the PNG in pieces; context is the &out passed below.
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* begin = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), begin, begin + size);
    };
    stbi_flip_vertically_on_write(0);
    if (!stbi_write_png_to_func(append, &out, sprite.width, sprite.height, 4, pixels.data(),
                                sprite.width * 4))
        return std::nullopt;
    return out;
}

}  // namespace engine::image
