#pragma once

#include <memory>
#include <string>

#include "engine/object/Color.h"
#include "engine/resources/Sprite.h"

namespace engine {

// How a surface looks: a base colour, optionally multiplied by a texture.
// Materials are packaged JSON files ({"color": [r, g, b, a], "texture":
// "Atlas/Sand"}) and shared by every renderer that uses them.
struct Material {
    std::string name;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    SpritePtr texture;  // null: the colour alone
};

using MaterialPtr = std::shared_ptr<const Material>;

}  // namespace engine
