/*
 * Picks the nearest 2D collider hit in a scene, or returns an empty record when there is no
 * current engine or nothing is hit.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Engine.h"
#include "engine/core/LiveList.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

namespace eng::Physics2D {

RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float maxDistance) {
    Engine* e = Engine::CurrentOrNull();
    return e ? Raycast(e->scene(), origin, direction, maxDistance) : RaycastHit2D{};
}

RaycastHit2D Raycast(const Scene& scene, Vec2 origin, Vec2 direction, float maxDistance) {
    RaycastHit2D best, h;
    float bestZ = 0;
    for (Collider2D* c : LiveList<Collider2D>::All()) {
        if (c->ignoreRaycasts || &c->sceneObject().scene() != &scene) continue;
        if (!c->Raycast(origin, direction, h, maxDistance)) continue;
        float z = c->transform().Position().z;
        // Colliders that contain the origin all report distance 0, so z decides between them: z =
        // 1 beats z = 3. An equal z keeps the earlier one.
        if (!best || h.distance < best.distance || (h.distance == best.distance && z < bestZ)) {
            best = h;
            bestZ = z;
        }
    }
    return best;
}

}  // namespace eng::Physics2D
