/*
 * Feeds a UI label from the shared animation state: the setters choose the number style and start
 * an effect, Update steps it, and numbers pass through Format on their way to the label.
 */
#include "ui/util/AnimText.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/runtime/Time.h"
#include "ui/util/ToolMgr.h"

namespace island {

std::string AnimText::Format(double value) const {
    if (isCash)
        return ToolMgr::GetCoinString(value);
    // Whole numbers, halves away from zero, never "-0".
    const double whole = std::round(value);
    // -0.4 rounds to -0.0, which equals 0.0, so a plain 0.0 is formatted and the label reads "0".
    return fmt::format("{:.0f}", whole == 0.0 ? 0.0 : whole);
}

void AnimText::SetTarget(double _targetValue, bool _isCash) {
    // Set before the start: a number may show at once, and Format reads this flag.
    isCash = _isCash;
    StartTarget(_targetValue);
}

void AnimText::SetString(const std::string& content) {
    isCash = false;
    if (GetText() == content)
        return;
    SetText(content);
    StartScale();
}

void AnimText::Awake() {
    engine::Text::Awake();
    fontSizeRes = FontSize();
}

void AnimText::OnDisable() {
    engine::Text::OnDisable();
    skipAnim = true;
}

void AnimText::Update() {
    StepAnimation(engine::Time::DeltaTime());
}

}  // namespace island
