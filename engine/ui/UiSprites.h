#pragma once

#include <functional>
#include <string_view>

#include "engine/resources/Sprite.h"

namespace engine {

// How UI templates turn a sprite path ("UI/button00", relative to the
// resource root, without extension) into a sprite. The resources layer
// installs its sprite loader here at start; with none installed, template
// sprites stay empty and each is reported when its template loads.
using UiSpriteResolver = std::function<SpritePtr(std::string_view path)>;

void SetUiSpriteResolver(UiSpriteResolver resolver);
bool HasUiSpriteResolver();
// Null when there is no resolver or it does not know the path.
SpritePtr ResolveUiSprite(std::string_view path);

}  // namespace engine
