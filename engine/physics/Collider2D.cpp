/*
 * Holds what 2D colliders share: the xy part of the object's matrix as a small frame, and the
 * checks around ContainsShape and CastShape. A cast first asks whether the origin is inside, and
 * goes on to the shape's own cast only when it is not. Enabling and disabling move the collider in
 * and out of the live list.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>

#include "engine/core/LiveList.h"
#include "engine/core/SceneObject.h"

namespace eng {

SceneObject* RaycastHit2D::sceneObject() const {
    Collider2D* c = collider.Get();
    return c ? &c->sceneObject() : nullptr;
}

bool Collider2D::Frame2D::Invertible() const {
    return std::fabs(a00 * a11 - a01 * a10) > 1e-12f;
}

Vec2 Collider2D::Frame2D::ToLocal(Vec2 w) const {
    return DirToLocal(w - t);
}

Vec2 Collider2D::Frame2D::DirToLocal(Vec2 d) const {
    // Divides by the determinant, so callers must check Invertible() first.
    float inv = 1.0f / (a00 * a11 - a01 * a10);
    return {(a11 * d.x - a01 * d.y) * inv, (-a10 * d.x + a00 * d.y) * inv};
}

Vec2 Collider2D::Frame2D::NormalToWorld(Vec2 n) const {
    // Inverse transpose, up to scale.
    Vec2 w{a11 * n.x - a10 * n.y, -a01 * n.x + a00 * n.y};
    float det = a00 * a11 - a01 * a10;
    // Leaving out the division by the determinant loses its sign, which matters when mirrored:
    // with x scaled by -1, local normal (1, 0) gives w = (1, 0) and must become (-1, 0).
    if (det < 0) w = -w;
    float l = w.Length();
    return l > 0 ? w / l : Vec2{};
}

Collider2D::Frame2D Collider2D::WorldFrame() const {
    Mat4 m = transform().LocalToWorldMatrix();
    return {m.at(0, 0), m.at(0, 1), m.at(1, 0), m.at(1, 1), {m.at(0, 3), m.at(1, 3)}};
}

bool Collider2D::OverlapPoint(Vec2 p) const {
    if (!IsShownAndEnabled() || !std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return ContainsShape(p);
}

bool Collider2D::Raycast(Vec2 origin, Vec2 direction, RaycastHit2D& hit, float maxDistance) const {
    if (!IsShownAndEnabled() || !(maxDistance >= 0)) return false;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(direction.x) ||
        !std::isfinite(direction.y))
        return false;
    RaycastHit2D h;
    float len = direction.Length();
    // Comes before the length test so that a zero direction can still pick a collider under the
    // origin.
    if (ContainsShape(origin)) {
        h.point = origin;
        h.normal = len > 0 ? -direction / len : Vec2{};
        h.distance = 0;
    } else if (len <= 1e-12f || !CastShape(origin, direction / len, maxDistance, h) ||
               !(h.distance <= maxDistance)) {
        return false;
    }
    h.collider = const_cast<Collider2D*>(this);
    hit = h;
    return true;
}

void Collider2D::OnEnabled() {
    LiveList<Collider2D>::Add(this);
}
void Collider2D::OnDisabled() {
    LiveList<Collider2D>::Remove(this);
}
void Collider2D::OnDestroyed() {
    LiveList<Collider2D>::Remove(this);
}

}  // namespace eng
