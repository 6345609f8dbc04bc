/*
 * Wraps each 3D shape's CastShape with the common checks: enabled, finite input, a usable
 * direction and a distance within reach. It also keeps enabled shapes in the live list that
 * WorldHits::Cast goes through.
 */
#include "engine/physics/HitShape.h"

#include <cmath>

#include "engine/core/LiveList.h"
#include "engine/core/SceneObject.h"

namespace eng {

namespace {
bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

SceneObject* RayHit::sceneObject() const {
    HitShape* c = shape.Get();
    return c ? &c->sceneObject() : nullptr;
}

Vec3 HitShape::WorldCenter() const {
    return transform().Position();
}

bool HitShape::Cast(const Ray& ray, RayHit& hit, float maxDistance) const {
    if (!IsShownAndEnabled() || !(maxDistance >= 0)) return false;
    if (!Finite(ray.origin) || !Finite(ray.direction)) return false;
    Ray unit{ray.origin, ray.direction.Normalized()};
    if (unit.direction.SqrLength() < 0.5f) return false;  // zero direction
    RayHit h;
    // The distance is compared again here, so a shape that returns one beyond the limit, or NaN,
    // still counts as missed.
    if (!CastShape(unit, h, maxDistance) || !(h.distance <= maxDistance)) return false;
    h.shape = const_cast<HitShape*>(this);
    // Written only on success; a miss leaves the caller's `hit` as it was.
    hit = h;
    return true;
}

void HitShape::OnEnabled() {
    LiveList<HitShape>::Add(this);
}
void HitShape::OnDisabled() {
    LiveList<HitShape>::Remove(this);
}
void HitShape::OnDestroyed() {
    LiveList<HitShape>::Remove(this);
}

}  // namespace eng
