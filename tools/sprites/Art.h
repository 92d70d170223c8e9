#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace sprites {

// One sprite of the atlas: its name (the file name without ".png") and how
// to draw it.
struct SpriteSpec {
    std::string name;
    int width;
    int height;
    std::function<void(Canvas&)> draw;
};

// Every sprite of the "UI" atlas folder.
std::vector<SpriteSpec> UiSprites();

}  // namespace sprites
