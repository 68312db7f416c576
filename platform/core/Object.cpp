/*
 * Gives each live object a slot in one process-wide table and turns handles back into pointers.
 * Construction claims a slot, destruction releases it, and lookup compares generations; the table
 * is not locked.
 */
#include "platform/core/Object.h"

namespace platform {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct SlotTable {
    std::vector<Slot> slots{Slot{}}; // slot 0 is never used
    std::vector<uint32_t> freeList;
    size_t live = 0;
    uint64_t epoch = 0;
};
SlotTable& Table() {
    // The first Object constructor builds this table before finishing, so it outlives objects with
    // static storage.
    static SlotTable t;
    return t;
}
} // namespace

Object::Object() {
    auto& t = Table();
    uint32_t index;
    // Reuse freed slots last-in-first-out for locality; generations keep old handles dead.
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = this;
    id_ = ObjectId{index, t.slots[index].generation};
    ++t.live;
    ++t.epoch;
}

Object::~Object() {
    auto& t = Table();
    Slot& s = t.slots[id_.index];
    s.object = nullptr;
    // An object with handle {1, 1} leaves slot 1 at generation 2; the next occupant gets {1, 2},
    // and the old handle resolves to null.
    ++s.generation;
    t.freeList.push_back(id_.index);
    --t.live;
    ++t.epoch;
}

Object* Object::Resolve(ObjectId id) {
    if (!id) return nullptr;
    auto& t = Table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() {
    return Table().live;
}

uint64_t Object::Epoch() {
    return Table().epoch;
}

} // namespace platform
