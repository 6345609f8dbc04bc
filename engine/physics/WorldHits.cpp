/*
 * Finds the nearest 3D shape hit among those listed for the scene's engine, and reports a miss
 * when no engine is current.
 */
#include "engine/physics/WorldHits.h"

#include "engine/core/Engine.h"
#include "engine/core/LiveList.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/HitShape.h"

namespace eng::WorldHits {

bool Cast(const Ray& ray, RayHit& hit, float maxDistance) {
    Engine* e = Engine::CurrentOrNull();
    return e && Cast(e->scene(), ray, hit, maxDistance);
}

bool Cast(const Scene& scene, const Ray& ray, RayHit& hit, float maxDistance) {
    bool found = false;
    RayHit best, h;
    for (HitShape* c : LiveList<HitShape>::All(scene.Context())) {
        if (c->skipSceneCasts) continue;
        float limit = found ? best.distance : maxDistance;
        // A shape at exactly the limit still passes Cast, so the strict comparison is what keeps
        // the earlier shape on a tie.
        if (c->Cast(ray, h, limit) && (!found || h.distance < best.distance)) {
            best = h;
            found = true;
        }
    }
    // On a miss the caller's `hit` is left untouched.
    if (found) hit = best;
    return found;
}

}  // namespace eng::WorldHits
