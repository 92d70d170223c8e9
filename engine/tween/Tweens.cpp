/*
 * Wraps what a tween drives, a getter and setter pair or a position along a curve, in a TweenValue
 * and hands it to the current engine's TweenSystem. The factories for values and paths go through
 * Make or MakePath, whose call to Current() throws when no tween system is running, whereas
 * KillTweensOf and IsTweening use TryCurrent() and answer 0 or false. A value relies on Capture
 * being called before Apply, because the start of the motion is read there and not when the tween
 * is made.
 */
#include "engine/tween/Tweens.h"

#include <memory>
#include <utility>

#include "engine/log/Log.h"
#include "engine/object/Transform.h"
#include "engine/tween/TweenNode.h"
#include "engine/tween/TweenSystem.h"

namespace engine::tween {
namespace {

// A value read and written through a getter and a setter.
template <class T>
class FieldValue final : public detail::TweenValue {
  public:
    FieldValue(std::function<T()> get, std::function<void(T)> set, T end)
        : get(std::move(get)), set(std::move(set)), end(end) {}

    // Until this runs, start is T{}, so an earlier Apply would mix from zero.
    void Capture() override { start = get(); }
    // Without the two exact cases rounding can miss an end: from 1e8 to 1 in floats, end - start
    // rounds to -1e8 and the mix at 1 gives 0. Values outside 0 to 1 are not clamped: from 2 to 4,
    // an eased 1.5 gives 5.
    void Apply(float eased) override {
        // The ends exactly, whatever the rounding of the mix.
        if (eased == 1.f)
            set(end);
        else if (eased == 0.f)
            set(start);
        else
            set(start + (end - start) * eased);
    }

  private:
    std::function<T()> get;
    std::function<void(T)> set;
    T start{};
    T end;
};

// A transform's position along a path curve.
class PathValue final : public detail::TweenValue {
  public:
    PathValue(Transform& transform, bool local, PathCurve curve)
        : transform(&transform), local(local), curve(std::move(curve)) {}

    // The curve needs its start point, which is known only now. It is read in the same space Apply
    // writes; mixing the two would make a transform under a moved parent jump.
    void Capture() override {
        curve.Build(local ? transform->LocalPosition() : transform->Position());
    }
    void Apply(float eased) override {
        const glm::vec3 p = curve.At(eased);
        if (local)
            transform->SetLocalPosition(p);
        else
            transform->SetPosition(p);
    }

  private:
    Transform* transform;  // alive: the tween is tied to it
    bool local;
    PathCurve curve;
};

template <class T>
Tween Make(Object* target, std::function<T()> get, std::function<void(T)> set, T end,
           float duration) {
    auto value = std::make_unique<FieldValue<T>>(std::move(get), std::move(set), end);
    return TweenSystem::Current().Create(std::move(value), duration, target);
}

Tween MakePath(Transform& transform, bool local, std::vector<glm::vec3> waypoints, float duration,
               PathType type, int resolution) {
    // The tween is still made after the warning, so its duration still counts.
    if (waypoints.empty())
        Log::Warning("a path tween was given no points; the object stays where it is");
    PathCurve curve(std::move(waypoints), type, resolution);
    auto value = std::make_unique<PathValue>(transform, local, std::move(curve));
    return TweenSystem::Current().Create(std::move(value), duration, &transform);
}

}  // namespace

template <Tweenable T>
Tween To(Getter<T> get, Setter<T> set, T end, float duration) {
    // No object ends this tween, so whatever the getter and setter refer to must outlive it.
    return Make<T>(nullptr, std::move(get), std::move(set), end, duration);
}

template <Tweenable T>
Tween To(Object& target, Getter<T> get, Setter<T> set, T end, float duration) {
    return Make<T>(&target, std::move(get), std::move(set), end, duration);
}

// The bodies of To are in this source file, so other sources can link only to the types
// instantiated here; a type added to Tweenable needs a line in both groups.
template Tween To<float>(Getter<float>, Setter<float>, float, float);
template Tween To<glm::vec2>(Getter<glm::vec2>, Setter<glm::vec2>, glm::vec2, float);
template Tween To<glm::vec3>(Getter<glm::vec3>, Setter<glm::vec3>, glm::vec3, float);
template Tween To<glm::vec4>(Getter<glm::vec4>, Setter<glm::vec4>, glm::vec4, float);
template Tween To<float>(Object&, Getter<float>, Setter<float>, float, float);
template Tween To<glm::vec2>(Object&, Getter<glm::vec2>, Setter<glm::vec2>, glm::vec2, float);
template Tween To<glm::vec3>(Object&, Getter<glm::vec3>, Setter<glm::vec3>, glm::vec3, float);
template Tween To<glm::vec4>(Object&, Getter<glm::vec4>, Setter<glm::vec4>, glm::vec4, float);

// The transform lambdas hold one pointer: std::function keeps them without
// allocating.
Tween Move(Transform& transform, const glm::vec3& to, float duration) {
    // Also passed as the target, which ties the tween to it, so the lambdas do not run on a
    // transform that is gone.
    Transform* t = &transform;
    return Make<glm::vec3>(
        t, [t] { return t->Position(); }, [t](glm::vec3 p) { t->SetPosition(p); }, to, duration);
}

Tween LocalMove(Transform& transform, const glm::vec3& to, float duration) {
    Transform* t = &transform;
    return Make<glm::vec3>(
        t, [t] { return t->LocalPosition(); }, [t](glm::vec3 p) { t->SetLocalPosition(p); }, to,
        duration);
}

Tween MoveY(Transform& transform, float y, float duration) {
    Transform* t = &transform;
    return Make<float>(
        t, [t] { return t->Position().y; },
        [t](float v) {
            // Read afresh at each step, so x and z keep what others gave them: halfway from y 1 to
            // y 3 this writes y 2 with the current x and z.
            glm::vec3 p = t->Position();
            p.y = v;
            t->SetPosition(p);
        },
        y, duration);
}

Tween Scale(Transform& transform, const glm::vec3& to, float duration) {
    Transform* t = &transform;
    return Make<glm::vec3>(
        t, [t] { return t->LocalScale(); }, [t](glm::vec3 s) { t->SetLocalScale(s); }, to,
        duration);
}

Tween Scale(Transform& transform, float uniform, float duration) {
    return Scale(transform, glm::vec3(uniform), duration);
}

Tween Path(Transform& transform, std::vector<glm::vec3> waypoints, float duration, PathType type,
           int resolution) {
    return MakePath(transform, false, std::move(waypoints), duration, type, resolution);
}

Tween LocalPath(Transform& transform, std::vector<glm::vec3> waypoints, float duration,
                PathType type, int resolution) {
    return MakePath(transform, true, std::move(waypoints), duration, type, resolution);
}

Sequence NewSequence() {
    return TweenSystem::Current().CreateSequence();
}

int KillTweensOf(const Object* target, bool complete) {
    TweenSystem* system = TweenSystem::TryCurrent();
    return system ? system->KillTweensOf(target, complete) : 0;
}

bool IsTweening(const Object* target) {
    TweenSystem* system = TweenSystem::TryCurrent();
    return system && system->IsTweening(target);
}

}  // namespace engine::tween
