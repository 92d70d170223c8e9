#pragma once

#include <glm/vec2.hpp>

#include "engine/object/Component.h"

namespace engine {

class Canvas;

// Sets the scale factor of the root canvas on its object from the screen
// size, so that layouts made for one resolution fit every screen.
//
// ScaleWithScreenSize: the factor that maps the reference resolution to the
// screen, by width (match 0), by height (match 1) or geometrically between
// them; Expand takes the smaller of the two ratios (the whole reference area
// stays visible), Shrink the larger. ConstantPixelSize: the fixed factor.
class CanvasScaler : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    static constexpr glm::vec2 kDefaultReferenceResolution{750.f, 1334.f};

    ScaleMode UiScaleMode() const { return uiScaleMode; }
    void SetUiScaleMode(ScaleMode mode);
    glm::vec2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(glm::vec2 value);
    ScreenMatchMode GetScreenMatchMode() const { return screenMatchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float value);
    float ScaleFactor() const { return scaleFactor; }
    void SetScaleFactor(float value);

    float ScaleFactorFor(glm::ivec2 screen) const;

    void OnEnable() override { Apply(); }
    void OnDisable() override;

  private:
    void Apply();  // lays the canvas out again for the current screen

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution = kDefaultReferenceResolution;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.f;  // 0 width .. 1 height
    float scaleFactor = 1.f;         // ConstantPixelSize only
};

}  // namespace engine
