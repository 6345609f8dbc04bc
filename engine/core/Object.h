#pragma once
// Identity shared by scene objects and their attachments: a slot with a generation counter in
// the registry of the engine the object belongs to, so that handles (Ref<T>) can tell when the
// thing they point at is gone, and that a handle of one engine finds nothing in another.

#include <cstdint>

namespace eng {

class EngineContext;

// Which engine, which slot, which occupant of the slot. The zero id (engine 0) is no object.
struct ObjectId {
    uint32_t slot = 0;
    uint32_t generation = 0;
    uint32_t engine = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
  public:
    Object() = default;
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The zero id until the object joins its scene's engine (a attachment: when it is added).
    ObjectId Id() const { return id_; }
    // The engine it belongs to; null until it joins one.
    EngineContext* Context() const { return context_; }

    // True while the object is alive (not yet deleted), asked in the current engine: another
    // engine's object, and any object while no engine runs, reads as gone.
    static bool IsAlive(ObjectId id);
    static Object* Lookup(ObjectId id);

    // Watched objects count their deaths in WatchedDeaths(), so that a holder of many plain
    // pointers (the running tweens) looks them up again only once one of them may be gone,
    // instead of every frame. A dead or unknown id is ignored. Both in the current engine.
    static void Watch(ObjectId id);
    static uint64_t WatchedDeaths();

  private:
    // The scene object joins it for itself, its transform and each attachment it is given.
    friend class SceneObject;
    // Takes a slot in `context`'s registry (once; a second call is ignored).
    void Join(EngineContext& context);

    EngineContext* context_ = nullptr;
    ObjectId id_;
};

}  // namespace eng
