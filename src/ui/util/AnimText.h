#pragma once

#include <string>

#include "engine/ui/Text.h"
#include "ui/util/TextAnimation.h"

namespace island {

// A UI label that shows numbers: a new number counts up or down to its value
// over animTime (changes of skipNumLimit or less, and the first number after
// the label was created or re-enabled, show at once); a new text replaces the
// old one while the label shrinks to nothing and grows back. Numbers show as
// whole numbers ("1235"), or as the short money text ("1.2K") when isCash.
class AnimText : public engine::Text, public TextAnimationState<int> {
  public:
    bool isCash = false;  // money text rather than a whole number

    AnimText() : TextAnimationState<int>(0.2f) {}

    void SetTarget(double _targetValue, bool _isCash);
    void SetString(const std::string& content);

    // The text of a number as this label shows it.
    std::string Format(double value) const;

    void Awake() override;
    void OnDisable() override;
    void Update() override;

  protected:
    void ShowNumber(double value) override { SetText(Format(value)); }
    int CurrentFontSize() const override { return FontSize(); }
    void ApplyFontSize(int size) override { SetFontSize(size); }
};

}  // namespace island
