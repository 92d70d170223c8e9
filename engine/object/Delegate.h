#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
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
// its copies only. A small closure that is plain data (a few values, an
// engine::Ref) is kept inside the delegate, so making one allocates nothing;
// a larger one is kept on the heap and shared by the copies.
namespace detail {
inline std::uint64_t NextClosureIdentity() {
    static std::atomic<std::uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}
}  // namespace detail

template <class R, class... A>
class Delegate<R(A...)> {
  public:
    static constexpr std::size_t kInlineClosure = 24;  // bytes a closure may take in place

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
        invoke = [](void* t, A... a) -> R { return (*static_cast<Fn*>(t))(std::forward<A>(a)...); };
        if constexpr (sizeof(Fn) <= kInlineClosure && alignof(Fn) <= alignof(std::max_align_t) &&
                      std::is_trivially_copyable_v<Fn> && std::is_trivially_destructible_v<Fn>) {
            // Plain bytes: the delegate's copies copy it along.
            ::new (static_cast<void*>(closure)) Fn(std::forward<F>(callable));
            identity = detail::NextClosureIdentity();
        } else {
            auto holder = std::make_shared<Fn>(std::forward<F>(callable));
            target = holder.get();
            owned = std::move(holder);
        }
    }

    R operator()(A... a) const {
        return invoke(identity ? const_cast<unsigned char*>(closure) : target,
                      std::forward<A>(a)...);
    }
    explicit operator bool() const { return invoke != nullptr; }

    friend bool operator==(const Delegate& x, const Delegate& y) {
        return x.target == y.target && x.identity == y.identity && x.invoke == y.invoke;
    }

  private:
    void* target = nullptr;
    R (*invoke)(void*, A...) = nullptr;
    std::shared_ptr<void> owned;  // keeps a lambda's closure on the heap alive
    std::uint64_t identity = 0;   // a closure kept in place: the same in its copies only
    alignas(std::max_align_t) unsigned char closure[kInlineClosure] = {};
};

}  // namespace engine
