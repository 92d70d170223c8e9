/*
 * Checks the parsed settings of a folder's sprites and copies the good ones onto a sprite. The
 * constructor keeps the document only if it is an object; ApplyTo then finds the entry by the
 * sprite's name and tests each setting by itself, so a bad border does not stop a good
 * pixelsPerUnit from being used.
 */
#include "engine/resources/SpriteSheet.h"

#include <cmath>
#include <utility>

#include "engine/log/Log.h"

namespace engine {
namespace {

// [left, bottom, right, top] as four finite numbers, or nothing.
bool ReadFour(const nlohmann::json& j, glm::vec4& out) {
    if (!j.is_array() || j.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        const nlohmann::json& v = j[static_cast<std::size_t>(i)];
        if (!v.is_number())
            return false;
        out[i] = v.get<float>();
        // A number too large for a float, such as 1e300, becomes infinity here and is refused.
        if (!std::isfinite(out[i]))
            return false;
    }
    return true;
}

}  // namespace

SpriteSheet::SpriteSheet(const nlohmann::json& doc, std::string file) : file(std::move(file)) {
    if (!doc.is_object()) {
        // The parameter of the same name has been moved from, so the message must read the member.
        Log::WarningF("{}: a sprite sheet should be an object of sprite names; ignored",
                      this->file);
        return;
    }
    entries = doc;
}

bool SpriteSheet::Describes(std::string_view name) const {
    return entries.contains(std::string(name));
}

void SpriteSheet::ApplyTo(Sprite& sprite) const {
    const auto it = entries.find(sprite.name);
    if (it == entries.end())
        return;
    if (!it->is_object()) {
        Log::WarningF("{}: sprite \"{}\": settings should be an object; ignored", file,
                      sprite.name);
        return;
    }
    for (const auto& [key, value] : it->items()) {
        if (key == "border") {
            // ReadFour may fill some sides before it fails, so it writes to a scratch value and
            // sprite.border changes only once every check has passed.
            glm::vec4 b{0.f};
            const std::string given = value.dump();
            if (!ReadFour(value, b)) {
                Log::WarningF(
                    "{}: sprite \"{}\": border {} should be [left, bottom, right, top] "
                    "in pixels; no border used",
                    file, sprite.name, given);
            } else if (b.x < 0.f || b.y < 0.f || b.z < 0.f || b.w < 0.f) {
                // Tested before the sums, where a negative side could hide an oversized one: -10 +
                // 70 fits a 60 px sprite. Sides that exactly fill the sprite, 30 + 30, are
                // accepted.
                Log::WarningF("{}: sprite \"{}\": border {} has a negative side; no border used",
                              file, sprite.name, given);
            } else if (b.x + b.z > static_cast<float>(sprite.width)) {
                Log::WarningF(
                    "{}: sprite \"{}\": border {} is wider than the sprite ({} px); no "
                    "border used",
                    file, sprite.name, given, sprite.width);
            } else if (b.y + b.w > static_cast<float>(sprite.height)) {
                Log::WarningF(
                    "{}: sprite \"{}\": border {} is taller than the sprite ({} px); no "
                    "border used",
                    file, sprite.name, given, sprite.height);
            } else {
                sprite.border = b;
            }
        } else if (key == "pixelsPerUnit") {
            // A value that is not a number becomes 0, so it fails the same test as zero and
            // negative ones.
            const float ppu = value.is_number() ? value.get<float>() : 0.f;
            if (std::isfinite(ppu) && ppu > 0.f)
                sprite.pixelsPerUnit = ppu;
            else
                Log::WarningF(
                    "{}: sprite \"{}\": pixelsPerUnit {} should be a positive number; "
                    "{} used",
                    file, sprite.name, value.dump(), sprite.pixelsPerUnit);
        } else {
            Log::WarningF("{}: sprite \"{}\": unknown setting \"{}\" ignored", file, sprite.name,
                          key);
        }
    }
}

}  // namespace engine
