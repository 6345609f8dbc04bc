/*
 * Finds the nearest 3D collider hit by trying each one in the live list that belongs to the scene
 * and does not ignore raycasts. Without a current engine the first overload reports a miss.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/core/LiveList.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace eng::Physics {

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    Engine* e = Engine::CurrentOrNull();
    return e && Raycast(e->scene(), ray, hit, maxDistance);
}

bool Raycast(const Scene& scene, const Ray& ray, RaycastHit& hit, float maxDistance) {
    bool found = false;
    RaycastHit best, h;
    for (Collider* c : LiveList<Collider>::All()) {
        if (c->ignoreRaycasts || &c->sceneObject().scene() != &scene) continue;
        // Once something is hit, farther colliders can fail early against the shorter limit.
        float limit = found ? best.distance : maxDistance;
        if (c->Raycast(ray, h, limit) && (!found || h.distance < best.distance)) {
            best = h;
            found = true;
        }
    }
    if (found) hit = best;
    return found;
}

}  // namespace eng::Physics
