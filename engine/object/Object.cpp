/*
 * Gives an Object its slot in the global table and takes it back on destruction, reusing the most
 * recently freed slot first.
 */
#include "engine/object/Object.h"

namespace engine {

Object::Object() {
    Claim();
}

Object::Object(const Object&) {
    Claim();
}

void Object::Claim() {
    if (slots.empty())
        slots.emplace_back();  // slot 0
    if (!freeList.empty()) {
        slot = freeList.back();
        freeList.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[slot].object = this;
    generation = slots[slot].generation;
    ++live;
}

Object::~Object() {
    auto& s = slots[slot];
    s.object = nullptr;
    // A Ref made at generation 1 stops resolving here.
    ++s.generation;
    freeList.push_back(slot);
    --live;
}

}  // namespace engine
