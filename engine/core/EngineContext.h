#pragma once
// What one engine owns that its objects reach from anywhere: the registry behind Ref<T> and
// Object::IsAlive (slots with generations, each id stamped with the engine's serial), the
// engine's own state by type (the live lists of each attachment type, caches of the systems),
// and the counters caches compare (hierarchy changes, world matrix versions).
//
// Every object joins the context of its scene's engine, so two engines in one process never
// see each other's objects, shapes or counters: an id of one engine finds nothing in another.
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class Engine;

class EngineContext {
  public:
    explicit EngineContext(Engine& owner);
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    Engine& Owner() const { return *owner_; }
    // Unique in the process for its whole run (a new engine never reuses an old one's), and
    // never 0: a zero id belongs to no engine.
    uint32_t Serial() const { return serial_; }
    // The current engine's context, or null without one. Inline: every Ref<T>::Get asks it.
    static EngineContext* Current() { return current_; }

    // ---- objects ---------------------------------------------------------------------------
    ObjectId Join(Object* object);
    void Leave(ObjectId id);
    // The live object behind `id`; null when it is gone or the id is another engine's.
    Object* Lookup(ObjectId id) const {
        if (id.engine != serial_ || id.slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.slot];
        return s.generation == id.generation ? s.object : nullptr;
    }
    bool IsAlive(ObjectId id) const { return Lookup(id) != nullptr; }
    void Watch(ObjectId id);
    uint64_t WatchedDeaths() const { return watchedDeaths_; }

    // ---- counters ---------------------------------------------------------------------------
    // Changes of the hierarchy (objects made, shown or hidden, parents, sibling order,
    // removals), so a cache of scene order can tell when it may be stale.
    uint64_t HierarchyChanges() const { return hierarchyChanges_; }
    void NoteHierarchyChange() { ++hierarchyChanges_; }
    // A fresh world matrix version, unique among this engine's transforms.
    uint64_t NextWorldVersion() { return ++worldVersions_; }

    // ---- state by type ----------------------------------------------------------------------
    // This engine's T, made (default-constructed) on first use and kept until the engine ends.
    // Found by a small per-type index, so a lookup is an array read.
    template <class T>
    T& State() {
        const uint32_t i = StateIndex<T>();
        if (i >= states_.size()) states_.resize(i + 1);
        std::unique_ptr<StateBase>& p = states_[i];
        if (!p) p = std::make_unique<StateOf<T>>();
        return static_cast<StateOf<T>&>(*p).value;
    }
    // Null when nobody asked for it yet.
    template <class T>
    const T* FindState() const {
        const uint32_t i = StateIndex<T>();
        if (i >= states_.size() || !states_[i]) return nullptr;
        return &static_cast<const StateOf<T>&>(*states_[i]).value;
    }

  private:
    friend class Engine;  // makes an engine current
    // Which engine static access asks: a pointer to one engine, no engine's state itself.
    static inline EngineContext* current_ = nullptr;

    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
        bool watched = false;
    };
    struct StateBase {
        virtual ~StateBase() = default;
    };
    template <class T>
    struct StateOf final : StateBase {
        T value{};
    };
    // Type numbers are the same in every engine: a pure function of the type, handed out once.
    static uint32_t NewStateIndex();
    template <class T>
    static uint32_t StateIndex() {
        static const uint32_t index = NewStateIndex();
        return index;
    }

    Engine* owner_;
    uint32_t serial_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    uint64_t watchedDeaths_ = 0;
    uint64_t hierarchyChanges_ = 0;
    uint64_t worldVersions_ = 0;
    std::vector<std::unique_ptr<StateBase>> states_;
};

}  // namespace eng
