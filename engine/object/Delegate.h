#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature>
class Delegate;

// A handler bound to a target. Two delegates are equal when they have the same
// target and the same handler, however and whenever each was made, so a fresh
// delegate unregisters one made earlier:
//   Delegate<void(int)>::Bind<&Hud::OnWood>(this)
// A delegate made from a lambda has its own closure as target: it is equal to
// its copies only.
template <class R, class... A>
class Delegate<R(A...)> {
  public:
    Delegate() = default;

    template <auto Method, class C>
    static Delegate Bind(C* target) {
        Delegate d;
        d.target = const_cast<void*>(static_cast<const void*>(target));
        d.invoke = [](void* t, A... a) -> R {
            return (static_cast<C*>(t)->*Method)(std::forward<A>(a)...);
        };
        return d;
    }

    template <auto Function>
    static Delegate Bind() {
        Delegate d;
        d.invoke = [](void*, A... a) -> R { return Function(std::forward<A>(a)...); };
        return d;
    }

    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Delegate> && std::is_invocable_r_v<R, F&, A...>)
        Delegate(
            F&& callable) {  // NOLINT(google-explicit-constructor): lambdas convert like handlers
        using Fn = std::decay_t<F>;
        auto holder = std::make_shared<Fn>(std::forward<F>(callable));
        target = holder.get();
        owned = std::move(holder);
        invoke = [](void* t, A... a) -> R { return (*static_cast<Fn*>(t))(std::forward<A>(a)...); };
    }

    R operator()(A... a) const { return invoke(target, std::forward<A>(a)...); }
    explicit operator bool() const { return invoke != nullptr; }

    const void* Target() const { return target; }

    friend bool operator==(const Delegate& x, const Delegate& y) {
        return x.target == y.target && x.invoke == y.invoke;
    }

  private:
    void* target = nullptr;
    R (*invoke)(void*, A...) = nullptr;
    std::shared_ptr<void> owned;  // keeps a lambda's closure alive
};

}  // namespace engine
