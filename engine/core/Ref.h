#pragma once
// Non-owning handle to a scene object or attachment that reads as empty once it is destroyed.
// It carries the id of its engine's registry and is asked in the current engine: in another
// engine (or with none running) it reads as empty, never as whatever sits in the same slot.

#include <type_traits>

#include "engine/core/EngineContext.h"
#include "engine/core/Object.h"

namespace eng {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), id_(p ? p->Id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.Get()) {}

    T* Get() const {
        const EngineContext* c = EngineContext::Current();
        return ptr_ && c && c->IsAlive(id_) ? ptr_ : nullptr;
    }
    // Asked in `context`'s engine instead of the current one (an engine's own bookkeeping).
    T* GetIn(const EngineContext& context) const {
        return ptr_ && context.IsAlive(id_) ? ptr_ : nullptr;
    }
    ObjectId Id() const { return id_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { *this = Ref(); }

  private:
    T* ptr_ = nullptr;
    ObjectId id_;
};

}  // namespace eng
