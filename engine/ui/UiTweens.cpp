/*
 * Builds its tweens through To, which takes the component a tween is tied to, a getter, a setter,
 * the target and the duration. The lambdas hold the component by reference, so they rely on that
 * tie to end the tween before the component is gone.
 */
#include "engine/ui/UiTweens.h"

#include <algorithm>

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::tween {

Tween Fade(CanvasGroup& g, float alpha, float duration) {
    return To<float>(
        g, [&g] { return g.Alpha(); }, [&g](float a) { g.SetAlpha(a); }, alpha, duration);
}

Tween Fade(Graphic& g, float alpha, float duration) {
    return To<float>(
        g, [&g] { return g.GetColor().a; },
        [&g](float a) {
            // The colour is read afresh at each step, so red, green or blue set elsewhere during
            // the tween are kept.
            Color c = g.GetColor();
            c.a = a;
            g.SetColor(c);
        },
        alpha, duration);
}

Tween ColorTo(Graphic& g, Color color, float duration) {
    return To<glm::vec4>(
        g, [&g] { return g.GetColor(); }, [&g](glm::vec4 c) { g.SetColor(c); }, color, duration);
}

Tween FillAmount(Image& image, float amount, float duration) {
    return To<float>(
        image, [&image] { return image.FillAmount(); },
        [&image](float a) { image.SetFillAmount(std::clamp(a, 0.f, 1.f)); },
        std::clamp(amount, 0.f, 1.f), duration);
}

Tween AnchorMove(RectTransform& rect, glm::vec2 anchoredPosition, float duration) {
    return To<glm::vec2>(
        rect, [&rect] { return rect.AnchoredPosition(); },
        [&rect](glm::vec2 p) { rect.SetAnchoredPosition(p); }, anchoredPosition, duration);
}

}  // namespace engine::tween
