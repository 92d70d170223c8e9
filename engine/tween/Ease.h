#pragma once

namespace engine {

// Easing curves, by the names tween users know. The curves themselves are
// tweeny's; Ease only names them.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// How a tween with several loops plays each loop after the first.
enum class LoopType {
    Restart,  // from the start again
    Yoyo,     // back and forth
};

namespace tween {

// What a tween eases with unless it is told otherwise. Sequences are linear
// over their whole timeline by default.
inline constexpr Ease DefaultEase = Ease::OutQuad;

// The eased progress for a linear progress t in 0..1: exactly 0 at t <= 0 and
// exactly 1 at t >= 1 (some curves only come close there); between, it may
// leave 0..1 (back and elastic curves overshoot).
float Evaluate(Ease ease, float t);

// The enumerator's name ("OutQuad"), for logs and data files.
const char* EaseName(Ease ease);

}  // namespace tween
}  // namespace engine
