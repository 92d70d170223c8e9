#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/object/Color.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

// Making tweens. Each runs on the current engine's TweenSystem, eases with
// tween::DefaultEase unless told otherwise, and reads its start value when
// its delay is over. Durations are seconds of the game clock (SetUnscaled for
// real time).
namespace engine::tween {

// The values a getter/setter tween can drive (Color is a glm::vec4).
template <class T>
concept Tweenable = std::same_as<T, float> || std::same_as<T, glm::vec2> ||
    std::same_as<T, glm::vec3> || std::same_as<T, glm::vec4>;

template <class T>
using Getter = std::type_identity_t<std::function<T()>>;
template <class T>
using Setter = std::type_identity_t<std::function<void(T)>>;

// Drives any value from what `get` returns at the start to `end`, through
// `set`. The value type comes from `end`:
//   tween::To([&] { return volume; }, [&](float v) { volume = v; }, 0.f, 1.f);
template <Tweenable T>
Tween To(Getter<T> get, Setter<T> set, T end, float duration);

// The same, tied to `target`: the getter and setter run only while it lives,
// and the tween dies silently with it. Component shortcuts are built on this:
//   Tween Fade(CanvasGroup& g, float alpha, float duration) {
//       return tween::To(g, [&g] { return g.Alpha(); },
//                        [&g](float a) { g.SetAlpha(a); }, alpha, duration);
//   }
template <Tweenable T>
Tween To(Object& target, Getter<T> get, Setter<T> set, T end, float duration);

// Transform tweens, tied to the transform.
Tween Move(Transform& transform, const glm::vec3& to, float duration);       // world position
Tween LocalMove(Transform& transform, const glm::vec3& to, float duration);  // local position
Tween MoveY(Transform& transform, float y, float duration);  // world height; x and z left alone
Tween Scale(Transform& transform, const glm::vec3& to, float duration);  // local scale
Tween Scale(Transform& transform, float uniform, float duration);

// Along a path from where the transform is when the tween starts, through
// `waypoints` (world or local positions), at constant speed; a Catmull-Rom
// path is measured by `resolution` pieces per segment. The first waypoint may
// be the start itself. Without waypoints it stays put for `duration`.
Tween Path(Transform& transform, std::vector<glm::vec3> waypoints, float duration,
           PathType type = PathType::Linear, int resolution = 10);
Tween LocalPath(Transform& transform, std::vector<glm::vec3> waypoints, float duration,
                PathType type = PathType::Linear, int resolution = 10);

// An empty sequence to fill with Append, Join, Insert...
Sequence NewSequence();

// Kills (or completes) the tweens tied to `target` that are not nested in a
// sequence; returns how many.
int KillTweensOf(const Object* target, bool complete = false);
bool IsTweening(const Object* target);

}  // namespace engine::tween
