#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Base of everything a Ref<T> can point at (game objects and components).
// Each live Object owns a slot in a global table; the slot's generation is
// bumped when the Object is freed, so stale references answer null.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&);  // a copy is a new object with a slot of its own
    Object& operator=(const Object&) { return *this; }

    std::uint32_t SlotIndex() const { return slot; }
    std::uint32_t SlotGeneration() const { return generation; }
    // A stable number for logs and tie-breaking; never reused while alive.
    std::uint64_t InstanceId() const { return (std::uint64_t{generation} << 32) | slot; }

    // The live object in that slot, or null once it has been freed. Inline:
    // every Ref<T>::Get comes here, many times a frame.
    static Object* Resolve(std::uint32_t slot, std::uint32_t generation) {
        if (slot == 0 || slot >= slots.size())
            return nullptr;
        const Slot& s = slots[slot];
        return s.generation == generation ? s.object : nullptr;
    }
    static std::uint32_t LiveCount() { return live; }

  private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };

    void Claim();

    // The global table. Slot 0 is never handed out (a zero Ref is null); it
    // is made with the first object. Constant-initialised, so it is there
    // before any object and outlives them all.
    static inline std::vector<Slot> slots;
    static inline std::vector<std::uint32_t> freeList;
    static inline std::uint32_t live = 0;

    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

}  // namespace engine
