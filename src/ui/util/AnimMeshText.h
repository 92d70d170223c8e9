#pragma once

#include <string>

#include "engine/render/TextMesh.h"
#include "ui/util/TextAnimation.h"

namespace island {

// A world label (text mesh) that shows money figures with the same counting
// and shrink-and-grow effects as AnimText, over animTime (1 s unless the
// template says otherwise). Its resting size is read each time it is enabled.
class AnimMeshText : public engine::TextMesh, public TextAnimationState<float> {
  public:
    AnimMeshText() : TextAnimationState<float>(1.0f) {}

    void SetTarget(double _targetValue);
    void SetString(const std::string& content);
    // Shows a long figure, to check the label's layout.
    void Test();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  protected:
    void ShowNumber(double value) override;
    int CurrentFontSize() const override { return fontSize; }
    // A text mesh's size 0 means its default size: the smallest it shrinks to is 1.
    void ApplyFontSize(int size) override { fontSize = size < 1 ? 1 : size; }
};

}  // namespace island
