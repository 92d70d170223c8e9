#include "engine/tween/Ease.h"

#include <array>
#include <cstdint>  // tweeny needs it before its own headers
#include <type_traits>

#include <tweeny.h>

namespace engine::tween {
namespace {

using Curve = float (*)(float);

// tweeny's curves run from `start` to `end`; on 0..1 they give the normalised
// curve. Evaluating them on 0..1 and mixing values ourselves keeps one code
// path for every value type (vectors, colours, paths) and sidesteps the
// curves that misbehave with a non-zero start (bounce in).
template <const auto& Easing>
float Run(float t) {
    return std::remove_cvref_t<decltype(Easing)>::run(t, 0.f, 1.f);
}

using E = tweeny::easing;

// In the order of the Ease enumerators.
constexpr std::array<Curve, 31> curves = {
    &Run<E::linear>,           &Run<E::sinusoidalIn>,  &Run<E::sinusoidalOut>,
    &Run<E::sinusoidalInOut>,  &Run<E::quadraticIn>,   &Run<E::quadraticOut>,
    &Run<E::quadraticInOut>,   &Run<E::cubicIn>,       &Run<E::cubicOut>,
    &Run<E::cubicInOut>,       &Run<E::quarticIn>,     &Run<E::quarticOut>,
    &Run<E::quarticInOut>,     &Run<E::quinticIn>,     &Run<E::quinticOut>,
    &Run<E::quinticInOut>,     &Run<E::exponentialIn>, &Run<E::exponentialOut>,
    &Run<E::exponentialInOut>, &Run<E::circularIn>,    &Run<E::circularOut>,
    &Run<E::circularInOut>,    &Run<E::backIn>,        &Run<E::backOut>,
    &Run<E::backInOut>,        &Run<E::elasticIn>,     &Run<E::elasticOut>,
    &Run<E::elasticInOut>,     &Run<E::bounceIn>,      &Run<E::bounceOut>,
    &Run<E::bounceInOut>,
};

constexpr std::array<const char*, 31> names = {
    "Linear",      "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
    "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
    "InOutQuart",  "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
    "InOutExpo",   "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
    "InOutBack",   "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
    "InOutBounce",
};

static_assert(static_cast<std::size_t>(Ease::InOutBounce) + 1 == curves.size());

}  // namespace

float Evaluate(Ease ease, float t) {
    if (t <= 0.f)
        return 0.f;
    if (t >= 1.f)
        return 1.f;
    const auto i = static_cast<std::size_t>(ease);
    return i < curves.size() ? curves[i](t) : t;
}

const char* EaseName(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    return i < names.size() ? names[i] : "?";
}

}  // namespace engine::tween
