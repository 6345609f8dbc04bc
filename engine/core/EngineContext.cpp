/*
 * Gives each joining object an id made of a slot, that slot's generation and the engine's serial,
 * and on leaving retires the id and frees the slot for a later Join.
 */
#include "engine/core/EngineContext.h"

#include <atomic>

namespace eng {

namespace {
// The only process-wide counters left: they hand out names, they hold no engine's state.
std::atomic<uint32_t> gSerials{0};
std::atomic<uint32_t> gStateIndices{0};

uint32_t NewSerial() {
    uint32_t s = ++gSerials;
    while (s == 0)  // after 2^32 engines; 0 stays "no engine"
        s = ++gSerials;
    return s;
}
}  // namespace

EngineContext::EngineContext(Engine& owner) : owner_(&owner), serial_(NewSerial()) {}

EngineContext::~EngineContext() = default;

uint32_t EngineContext::NewStateIndex() {
    return gStateIndices++;
}

ObjectId EngineContext::Join(Object* object) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[slot].object = object;
    return {slot, slots_[slot].generation, serial_};
}

void EngineContext::Leave(ObjectId id) {
    if (id.engine != serial_ || id.slot >= slots_.size()) return;
    Slot& s = slots_[id.slot];
    // A second Leave with the same id stops here, so the slot cannot enter the free list twice.
    if (s.generation != id.generation) return;
    s.object = nullptr;
    // From generation 1 to 2, say: ids made before this no longer match, even once another object
    // has the slot.
    ++s.generation;
    if (s.watched) {
        s.watched = false;
        ++watchedDeaths_;
    }
    freeSlots_.push_back(id.slot);
}

void EngineContext::Watch(ObjectId id) {
    if (!Lookup(id)) return;
    slots_[id.slot].watched = true;
}

}  // namespace eng
