// The object builder's parent handling and creation.

#include "engine/scene/Spawn.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"

namespace eng {

Parent::Parent(Transform* t) {
    if (!t) {
        missing_ = true;
        return;
    }
    scene_ = &t->sceneObject().scene();
    transform_ = t;
}

// A null object becomes a null transform, so the delegated constructor marks the parent missing
// instead of dereferencing it.
Parent::Parent(SceneObject* g) : Parent(g ? &g->transform() : nullptr) {}

SceneObject* build::CreateUnder(const Parent& parent, std::string name, std::string_view caller) {
    if (parent.Missing() || !parent.scene()) {
        Log(std::string(caller) + "(): '" + name + "' has no parent (a missing object); not made");
        return nullptr;
    }
    // A parent made from a scene has no transform: it skips this check and the new object becomes
    // a root.
    if (Transform* t = parent.transform(); t && t->sceneObject().IsDestroying()) {
        Log(std::string(caller) + "(): '" + name + "' would go under '" + t->sceneObject().Path() +
            "', which is being destroyed; not made");
        return nullptr;
    }
    return parent.scene()->CreateObject(std::move(name), parent.transform());
}

Spawned Spawn(const Parent& parent, std::string name) {
    // A refused creation wraps null, so the caller's chained setters still run but change nothing.
    return Spawned(build::CreateUnder(parent, std::move(name), GS_CALLER));
}

}  // namespace eng
