#pragma once
// Identity shared by scene objects and their attachments: a slot with a generation counter,
// so that handles (Ref<T>) can tell when the thing they point at is gone.

#include <cstdint>
#include <vector>

namespace eng {

struct ObjectId {
    uint32_t slot = UINT32_MAX;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }

    // True while the object is alive (not yet deleted).
    static bool IsAlive(ObjectId id);
    static Object* Lookup(ObjectId id);

    // Watched objects count their deaths in WatchedDeaths(), so that a holder of many plain
    // pointers (the running tweens) looks them up again only once one of them may be gone,
    // instead of every frame. A dead or unknown id is ignored.
    static void Watch(ObjectId id);
    static uint64_t WatchedDeaths() { return watchedDeaths_; }

  private:
    ObjectId id_;
    static inline uint64_t watchedDeaths_ = 0;
};

}  // namespace eng
