#include "engine/object/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never handed out: a zero Ref is null
    std::vector<std::uint32_t> freeList;
    std::uint32_t live = 0;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() {
    Claim();
}

Object::Object(const Object&) {
    Claim();
}

void Object::Claim() {
    auto& t = Table();
    if (!t.freeList.empty()) {
        slot = t.freeList.back();
        t.freeList.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[slot].object = this;
    generation = t.slots[slot].generation;
    ++t.live;
}

Object::~Object() {
    auto& t = Table();
    auto& s = t.slots[slot];
    s.object = nullptr;
    ++s.generation;
    t.freeList.push_back(slot);
    --t.live;
}

Object* Object::Resolve(std::uint32_t slot, std::uint32_t generation) {
    auto& t = Table();
    if (slot == 0 || slot >= t.slots.size())
        return nullptr;
    const auto& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

std::uint32_t Object::LiveCount() {
    return Table().live;
}

}  // namespace engine
