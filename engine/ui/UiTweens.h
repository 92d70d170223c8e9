#pragma once

#include <glm/vec2.hpp>

#include "engine/object/Color.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
}  // namespace engine

// Tweens of UI components, each tied to its component (it dies silently with
// it). Durations are seconds of the game clock unless the tween is made
// unscaled.
namespace engine::tween {

Tween Fade(CanvasGroup& group, float alpha, float duration);
// The graphic's colour alpha; its red, green and blue stay.
Tween Fade(Graphic& graphic, float alpha, float duration);
Tween ColorTo(Graphic& graphic, Color color, float duration);
// Kept within 0..1 at every step.
Tween FillAmount(Image& image, float amount, float duration);
Tween AnchorMove(RectTransform& rect, glm::vec2 anchoredPosition, float duration);

}  // namespace engine::tween
