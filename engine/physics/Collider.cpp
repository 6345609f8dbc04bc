/*
 * Runs the checks common to 3D casts, then hands CastShape a unit-length ray so that its distances
 * are world distances. The enable and disable hooks keep the collider in the live list that scene
 * casts walk.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/LiveList.h"
#include "engine/core/SceneObject.h"

namespace eng {

namespace {
bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

SceneObject* RaycastHit::sceneObject() const {
    Collider* c = collider.Get();
    return c ? &c->sceneObject() : nullptr;
}

Vec3 Collider::WorldCenter() const {
    return transform().Position();
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // The negated comparison also turns away a NaN distance.
    if (!IsShownAndEnabled() || !(maxDistance >= 0)) return false;
    if (!Finite(ray.origin) || !Finite(ray.direction)) return false;
    Ray unit{ray.origin, ray.direction.Normalized()};
    if (unit.direction.SqrLength() < 0.5f) return false;  // zero direction
    // Filled apart from `hit`, so the caller's record keeps its old value on a miss.
    RaycastHit h;
    if (!CastShape(unit, h, maxDistance) || !(h.distance <= maxDistance)) return false;
    h.collider = const_cast<Collider*>(this);
    hit = h;
    return true;
}

void Collider::OnEnabled() {
    LiveList<Collider>::Add(this);
}
void Collider::OnDisabled() {
    LiveList<Collider>::Remove(this);
}
void Collider::OnDestroyed() {
    LiveList<Collider>::Remove(this);
}

}  // namespace eng
