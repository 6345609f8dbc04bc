#pragma once
// The live members of one attachment type in one engine: a attachment adds itself when it is
// enabled on an active object and removes itself when it is disabled or destroyed, so per-frame
// systems and scene queries walk only what takes part, without searching the tree or
// allocating. Each engine keeps its own list per type (in its context), so a ray cast or a
// system of one engine never meets another engine's members. Main thread only.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/EngineContext.h"

namespace eng {

template <class T>
class LiveList {
  public:
    // Into, or out of, the list of the engine `item` belongs to (an item that belongs to no
    // engine yet is in no list).
    static void Add(T* item) {
        if (!item || !item->Context()) return;
        Members& m = item->Context()->template State<Members>();
        if (std::find(m.items.begin(), m.items.end(), item) != m.items.end()) return;
        m.items.push_back(item);
        ++m.changes;
    }
    static void Remove(T* item) {
        if (!item || !item->Context()) return;
        Members& m = item->Context()->template State<Members>();
        auto it = std::find(m.items.begin(), m.items.end(), item);
        if (it == m.items.end()) return;
        m.items.erase(it);  // keeps the order of the others
        ++m.changes;
    }
    // `context`'s members, in order of enabling.
    static const std::vector<T*>& All(const EngineContext& context) {
        static const std::vector<T*> kNone;
        const Members* m = context.FindState<Members>();
        return m ? m->items : kNone;
    }
    // Counts additions and removals in `context`, so a cache of the members can tell when it
    // may be stale.
    static uint64_t Changes(const EngineContext& context) {
        const Members* m = context.FindState<Members>();
        return m ? m->changes : 0;
    }

  private:
    struct Members {
        std::vector<T*> items;
        uint64_t changes = 0;
    };
};

}  // namespace eng
