/*
 * Holds one replaceable function that turns a sprite path into a sprite, and looks sprites up
 * through it.
 */
#include "engine/ui/UiSprites.h"

namespace engine {
namespace {

UiSpriteResolver& Resolver() {
    // Built on first use, so installing a resolver during another file's static initialisation
    // works.
    static UiSpriteResolver resolver;
    return resolver;
}

}  // namespace

void SetUiSpriteResolver(UiSpriteResolver resolver) {
    Resolver() = std::move(resolver);
}

bool HasUiSpriteResolver() {
    return static_cast<bool>(Resolver());
}

SpritePtr ResolveUiSprite(std::string_view path) {
    const UiSpriteResolver& r = Resolver();
    return r ? r(path) : nullptr;
}

}  // namespace engine
