#pragma once
// Ordered listeners raised in registration order. Listeners may be added or removed while the
// event is being raised: a removed one is not called any more, an added one waits for the next
// raise. Listeners can be removed by the owner they were registered with.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

using ListenerId = uint64_t;

template <class... Args>
class Event {
  public:
    using Fn = std::function<void(Args...)>;

    ListenerId Add(Fn fn, const void* owner = nullptr) {
        ListenerId id = ++nextId_;
        listeners_.push_back({id, owner, std::move(fn), true});
        return id;
    }
    void Remove(ListenerId id) {
        for (auto& l : listeners_)
            if (l.id == id) Kill(l);
        Compact();
    }
    void RemoveOwner(const void* owner) {
        if (!owner) return;
        for (auto& l : listeners_)
            if (l.owner == owner) Kill(l);
        Compact();
    }
    void Clear() {
        for (auto& l : listeners_)
            Kill(l);
        Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& l : listeners_)
            n += l.alive ? 1 : 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    void Raise(Args... args) {
        const size_t n = listeners_.size();  // later additions wait for the next raise
        ++depth_;
        for (size_t i = 0; i < n; ++i) {
            if (!listeners_[i].alive) continue;
            // Copy: the listener may remove itself (or others) and reallocate the list.
            Fn fn = listeners_[i].fn;
            fn(args...);
        }
        --depth_;
        Compact();
    }
    void operator()(Args... args) { Raise(args...); }

  private:
    struct Listener {
        ListenerId id;
        const void* owner;
        Fn fn;
        bool alive;
    };
    void Kill(Listener& l) {
        if (!l.alive) return;
        l.alive = false;
        dead_ = true;
    }
    void Compact() {
        if (depth_ > 0 || !dead_) return;
        std::erase_if(listeners_, [](const Listener& l) { return !l.alive; });
        dead_ = false;
    }

    std::vector<Listener> listeners_;
    ListenerId nextId_ = 0;
    int depth_ = 0;
    bool dead_ = false;
};

}  // namespace eng
