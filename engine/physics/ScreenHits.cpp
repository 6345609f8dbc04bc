/*
 * Finds the nearest 2D shape hit among those listed for the scene's engine, and returns an empty
 * record when nothing is hit or no engine is current.
 */
#include "engine/physics/ScreenHits.h"

#include "engine/core/Engine.h"
#include "engine/core/LiveList.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ScreenHitShape.h"

namespace eng::ScreenHits {

ScreenRayHit Cast(Vec2 origin, Vec2 direction, float maxDistance) {
    Engine* e = Engine::CurrentOrNull();
    return e ? Cast(e->scene(), origin, direction, maxDistance) : ScreenRayHit{};
}

ScreenRayHit Cast(const Scene& scene, Vec2 origin, Vec2 direction, float maxDistance) {
    ScreenRayHit best, h;
    float bestZ = 0;
    // Not the hit's handle: that is asked in the current engine, which need not be the scene's.
    bool found = false;
    for (ScreenHitShape* c : LiveList<ScreenHitShape>::All(scene.Context())) {
        if (c->skipSceneCasts) continue;
        // Each shape gets the full maxDistance; the comparison below does the choosing.
        if (!c->Cast(origin, direction, h, maxDistance)) continue;
        float z = c->transform().Position().z;
        // At a shared distance, such as 0 for overlapping shapes around the origin, the lower z
        // wins, and a full tie keeps the shape listed first.
        if (!found || h.distance < best.distance || (h.distance == best.distance && z < bestZ)) {
            best = h;
            bestZ = z;
            found = true;
        }
    }
    return best;
}

}  // namespace eng::ScreenHits
