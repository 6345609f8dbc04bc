#pragma once
// Identity shared by scene objects and their components: a slot with a generation counter,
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

  private:
    ObjectId id_;
};

}  // namespace eng
