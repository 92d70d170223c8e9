#include "engine/tween/Tweens.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/object/Transform.h"
#include "engine/tween/TweenNode.h"
#include "engine/tween/TweenSystem.h"

namespace engine::tween {
namespace {

// A value read and written through a getter and a setter. Spent ones are
// kept, one list per type, and made again for the next tween of that type.
template <class T>
class FieldValue final : public detail::TweenValue {
  public:
    FieldValue(std::function<T()> get, std::function<void(T)> set, T end)
        : get(std::move(get)), set(std::move(set)), end(end) {}

    static detail::TweenValuePtr Make(std::function<T()> get, std::function<void(T)> set, T end) {
        std::vector<FieldValue*>& spent = Spent();
        if (spent.empty())
            return detail::TweenValuePtr(new FieldValue(std::move(get), std::move(set), end));
        FieldValue* v = spent.back();
        spent.pop_back();
        v->get = std::move(get);
        v->set = std::move(set);
        v->start = T{};
        v->end = end;
        return detail::TweenValuePtr(v);
    }
    void Release() override {
        get = nullptr;  // nothing it pointed at is kept alive or called
        set = nullptr;
        Spent().push_back(this);
    }

    void Capture() override { start = get(); }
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
    // Never freed: the values in it stay reachable until the process ends.
    static std::vector<FieldValue*>& Spent() {
        static auto* spent = new std::vector<FieldValue*>();
        return *spent;
    }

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
    return TweenSystem::Current().Create(FieldValue<T>::Make(std::move(get), std::move(set), end),
                                         duration, target);
}

Tween MakePath(Transform& transform, bool local, std::vector<glm::vec3> waypoints, float duration,
               PathType type, int resolution) {
    if (waypoints.empty())
        Log::Warning("a path tween was given no points; the object stays where it is");
    PathCurve curve(std::move(waypoints), type, resolution);
    return TweenSystem::Current().Create(
        detail::TweenValuePtr(new PathValue(transform, local, std::move(curve))), duration,
        &transform);
}

}  // namespace

template <Tweenable T>
Tween To(Getter<T> get, Setter<T> set, T end, float duration) {
    return Make<T>(nullptr, std::move(get), std::move(set), end, duration);
}

template <Tweenable T>
Tween To(Object& target, Getter<T> get, Setter<T> set, T end, float duration) {
    return Make<T>(&target, std::move(get), std::move(set), end, duration);
}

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
