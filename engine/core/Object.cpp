/*
 * Gives every object a slot in one shared table and an id made of that slot and its generation.
 * Construction fills a slot, destruction empties it and raises the generation, and Lookup compares
 * generations, so an old id finds nothing even after its slot is reused.
 */
#include "engine/core/Object.h"

namespace eng {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool watched = false;
};
struct Registry {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

Object::Object() {
    Registry& r = registry();
    uint32_t slot;
    if (!r.freeSlots.empty()) {
        slot = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    r.slots[slot].object = this;
    id_ = {slot, r.slots[slot].generation};
}

Object::~Object() {
    Registry& r = registry();
    Slot& s = r.slots[id_.slot];
    s.object = nullptr;
    // An object with id {3, 1} stops matching here; the next one in slot 3 gets {3, 2}.
    ++s.generation;
    if (s.watched) {
        s.watched = false;
        ++watchedDeaths_;
    }
    r.freeSlots.push_back(id_.slot);
}

bool Object::IsAlive(ObjectId id) {
    return Lookup(id) != nullptr;
}

void Object::Watch(ObjectId id) {
    if (!Lookup(id)) return;
    registry().slots[id.slot].watched = true;
}

Object* Object::Lookup(ObjectId id) {
    Registry& r = registry();
    // A default id has slot UINT32_MAX and ends here.
    if (id.slot >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.slot];
    return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace eng
