/*
 * Gives 2D shapes their common entry points and the frame that maps between world and local xy.
 * ContainsPoint and Cast check the state and the input, then call the subclass's ContainsShape and
 * CastShape. The hooks at the end keep enabled shapes in the live list that ScreenHits::Cast
 * walks.
 */
#include "engine/physics/ScreenHitShape.h"

#include <cmath>

#include "engine/core/LiveList.h"
#include "engine/core/SceneObject.h"

namespace eng {

SceneObject* ScreenRayHit::sceneObject() const {
    ScreenHitShape* c = shape.Get();
    return c ? &c->sceneObject() : nullptr;
}

bool ScreenHitShape::Frame2D::Invertible() const {
    return std::fabs(a00 * a11 - a01 * a10) > 1e-12f;
}

Vec2 ScreenHitShape::Frame2D::ToLocal(Vec2 w) const {
    return DirToLocal(w - t);
}

Vec2 ScreenHitShape::Frame2D::DirToLocal(Vec2 d) const {
    // Inverts the 2x2 part by its determinant, so it needs a frame that has passed Invertible().
    float inv = 1.0f / (a00 * a11 - a01 * a10);
    return {(a11 * d.x - a01 * d.y) * inv, (-a10 * d.x + a00 * d.y) * inv};
}

Vec2 ScreenHitShape::Frame2D::NormalToWorld(Vec2 n) const {
    // Inverse transpose, up to scale.
    Vec2 w{a11 * n.x - a10 * n.y, -a01 * n.x + a00 * n.y};
    float det = a00 * a11 - a01 * a10;
    // The normal above is not divided by the determinant; under a mirrored frame, where that is
    // negative, it would point into the shape without this flip.
    if (det < 0) w = -w;
    float l = w.Length();
    return l > 0 ? w / l : Vec2{};
}

ScreenHitShape::Frame2D ScreenHitShape::WorldFrame() const {
    // Takes just the x and y rows and leaves out the z column, so points are mapped as if local z
    // were 0.
    Mat4 m = transform().LocalToWorldMatrix();
    return {m.at(0, 0), m.at(0, 1), m.at(1, 0), m.at(1, 1), {m.at(0, 3), m.at(1, 3)}};
}

bool ScreenHitShape::ContainsPoint(Vec2 p) const {
    if (!IsShownAndEnabled() || !std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return ContainsShape(p);
}

bool ScreenHitShape::Cast(Vec2 origin, Vec2 direction, ScreenRayHit& hit, float maxDistance) const {
    if (!IsShownAndEnabled() || !(maxDistance >= 0)) return false;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(direction.x) ||
        !std::isfinite(direction.y))
        return false;
    ScreenRayHit h;
    float len = direction.Length();
    if (ContainsShape(origin)) {
        h.point = origin;
        // There is no side to take a normal from when starting inside, so it faces back along the
        // cast, or is zero without a direction.
        h.normal = len > 0 ? -direction / len : Vec2{};
        h.distance = 0;
    } else if (len <= 1e-12f || !CastShape(origin, direction / len, maxDistance, h) ||
               !(h.distance <= maxDistance)) {
        return false;
    }
    h.shape = const_cast<ScreenHitShape*>(this);
    hit = h;
    return true;
}

void ScreenHitShape::OnEnabled() {
    LiveList<ScreenHitShape>::Add(this);
}
void ScreenHitShape::OnDisabled() {
    LiveList<ScreenHitShape>::Remove(this);
}
void ScreenHitShape::OnDestroyed() {
    LiveList<ScreenHitShape>::Remove(this);
}

}  // namespace eng
