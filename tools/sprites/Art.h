#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "Canvas.h"

namespace sprites {

// One sprite of the atlas: its name (the file name without ".png"), how to
// draw it and, for panels, buttons and bars that the game stretches, its
// nine-slice border in pixels (left, bottom, right, top): the strips that
// hold the rounded corners and must not stretch.
struct SpriteDesign {
    std::string name;
    int width;
    int height;
    std::function<void(Canvas&)> draw;
    glm::vec4 border{0.f};
};

// Every sprite of the "UI" atlas folder.
std::vector<SpriteDesign> UiSprites();

}  // namespace sprites
