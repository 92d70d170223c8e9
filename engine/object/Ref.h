#pragma once

#include <cstdint>

#include "engine/object/Object.h"

namespace engine {

// A reference that may outlive its object: slot + generation. It answers null
// once the object has been freed (after a deferred Destroy), never dangles.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT(google-explicit-constructor): references read like pointers
        if (object) {
            const Object* o = object;
            slot = o->SlotIndex();
            generation = o->SlotGeneration();
        }
    }

    T* Get() const { return static_cast<T*>(Object::Resolve(slot, generation)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) {
        return a.slot == b.slot && a.generation == b.generation;
    }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  private:
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

}  // namespace engine
