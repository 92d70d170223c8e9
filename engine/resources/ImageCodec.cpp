#include "engine/resources/ImageCodec.h"

#include <climits>

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine::image {

std::shared_ptr<Sprite> Decode(std::span<const std::uint8_t> bytes, std::string name,
                               std::string* error) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        if (error)
            *error = bytes.empty() ? "empty file" : "file too large";
        return nullptr;
    }
    stbi_set_flip_vertically_on_load(0);
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                            &height, &channels, 4);
    if (!pixels) {
        if (error) {
            const char* reason = stbi_failure_reason();
            *error = reason ? reason : "not a picture";
        }
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->width = width;
    sprite->height = height;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    sprite->pixels.assign(pixels, pixels + size);
    stbi_image_free(pixels);
    return sprite;
}

std::optional<std::vector<std::uint8_t>> EncodePng(const Sprite& sprite) {
    if (sprite.width <= 0 || sprite.height <= 0 || sprite.width > INT_MAX / 4)
        return std::nullopt;
    const std::size_t expected =
        static_cast<std::size_t>(sprite.width) * static_cast<std::size_t>(sprite.height) * 4;
    if (sprite.pixels.size() != expected)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* begin = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), begin, begin + size);
    };
    stbi_flip_vertically_on_write(0);
    if (!stbi_write_png_to_func(append, &out, sprite.width, sprite.height, 4, sprite.pixels.data(),
                                sprite.width * 4))
        return std::nullopt;
    return out;
}

}  // namespace engine::image
