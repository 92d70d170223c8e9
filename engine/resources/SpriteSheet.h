#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/resources/Sprite.h"

namespace engine {

// The settings of an atlas folder's sprites, kept in one file beside them,
// "<folder>/sprites.json": an object with one entry per sprite name.
//
//   { "Panel": { "border": [28, 34, 28, 28] },
//     "Btn_bg@2x": { "border": [48, 40, 48, 40], "pixelsPerUnit": 100 } }
//
// "border" is [left, bottom, right, top] in the sprite's pixels (zero by
// default); "pixelsPerUnit" a positive number (100 by default). A setting
// that is malformed, negative, or larger than the sprite is logged with the
// file and the sprite's name and left at its default; the sprite still loads.
class SpriteSheet {
  public:
    // The file's name in its folder, without the ".json" extension.
    static constexpr std::string_view kFileName = "sprites";

    SpriteSheet() = default;
    // `doc` is the parsed file, `file` names it in log lines. A document
    // that is not an object is logged and describes nothing.
    SpriteSheet(const nlohmann::json& doc, std::string file);

    bool Empty() const { return entries.empty(); }
    bool Describes(std::string_view name) const;
    // Gives `sprite` the settings its name has here (its size must be known).
    void ApplyTo(Sprite& sprite) const;

  private:
    std::string file;
    nlohmann::json entries = nlohmann::json::object();
};

}  // namespace engine
