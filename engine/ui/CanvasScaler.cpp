/*
 * Turns the screen size into one UI scale factor and has the canvas on the same object laid out
 * again when a setting changes. Setters store their value and end in Apply, which passes the
 * screen size, not the factor; ScaleFactorFor works the factor out from the stored settings
 * without changing anything.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    uiScaleMode = mode;
    Apply();
}

void CanvasScaler::SetReferenceResolution(glm::vec2 value) {
    // Written as a negated test so that NaN is refused along with zero and negatives:
    // ScaleFactorFor divides by both components.
    if (!(value.x > 0.f && value.y > 0.f)) {
        Log::WarningF("canvas scaler on \"{}\": reference resolution {} x {} ignored",
                      gameObject().Name(), value.x, value.y);
        return;
    }
    referenceResolution = value;
    Apply();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
    screenMatchMode = mode;
    Apply();
}

void CanvasScaler::SetMatchWidthOrHeight(float value) {
    matchWidthOrHeight = std::clamp(value, 0.f, 1.f);
    Apply();
}

void CanvasScaler::SetScaleFactor(float value) {
    if (!(value > 0.f) || !std::isfinite(value)) {
        Log::WarningF("canvas scaler on \"{}\": scale factor {} ignored", gameObject().Name(),
                      value);
        return;
    }
    scaleFactor = value;
    Apply();
}

float CanvasScaler::ScaleFactorFor(glm::ivec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor;
    // A screen side of 0 counts as 1, which keeps both ratios above zero for the logarithms below.
    // With the reference 750 x 1334, a 1500 x 1334 screen gives w = 2 and h = 1: Expand returns 1,
    // Shrink 2, and match 0.5 about 1.41.
    const float w = static_cast<float>(std::max(screen.x, 1)) / referenceResolution.x;
    const float h = static_cast<float>(std::max(screen.y, 1)) / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(w, h);
        case ScreenMatchMode::Shrink:
            return std::max(w, h);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Interpolated in log space, so that match 0.5 treats a screen twice as
    // wide and half as high as the reference like the reference itself.
    return std::exp2(std::lerp(std::log2(w), std::log2(h), matchWidthOrHeight));
}

// While the scaler is inactive the setters only store; OnEnable comes through here and puts the
// stored values to use.
void CanvasScaler::Apply() {
    if (!IsActiveAndEnabled())
        return;
    auto* canvas = GetComponent<Canvas>();
    UiSystem* ui = UiSystem::Current();
    if (canvas && canvas->IsActiveAndEnabled() && ui)
        canvas->LayoutForScreen(ui->ScreenSize());
}

void CanvasScaler::OnDisable() {
    auto* canvas = GetComponent<Canvas>();
    UiSystem* ui = UiSystem::Current();
    if (!canvas)
        return;
    // The factor goes back to 1 even if the canvas is itself disabled, and before the layout
    // below.
    canvas->SetScaleFactor(1.f);
    if (canvas->IsActiveAndEnabled() && ui)
        canvas->LayoutForScreen(ui->ScreenSize());
}

}  // namespace engine
