/*
 * Tests points and rays against a circle in world space, where WorldCircle first places it; a
 * circle without a positive radius is not hit.
 */
#include "engine/physics/ScreenHitCircle.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace eng {

bool ScreenHitCircle::WorldCircle(Vec2& c, float& r) const {
    Frame2D f = WorldFrame();
    Vec3 s = transform().WorldScale();
    // Scale (2, 3) with radius 0.5 gives 1.5, while the centre below still goes through the full,
    // uneven matrix.
    r = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
    c = Vec2{f.a00 * offset.x + f.a01 * offset.y, f.a10 * offset.x + f.a11 * offset.y} + f.t;
    return r > 0;
}

bool ScreenHitCircle::ContainsShape(Vec2 p) const {
    Vec2 c;
    float r;
    return WorldCircle(c, r) && (p - c).Dot(p - c) <= r * r;
}

bool ScreenHitCircle::CastShape(Vec2 origin, Vec2 dir, float maxDistance, ScreenRayHit& hit) const {
    Vec2 c;
    float r;
    if (!WorldCircle(c, r)) return false;
    Vec2 oc = origin - c;
    float b = oc.Dot(dir);
    float disc = b * b - (oc.Dot(oc) - r * r);
    if (disc < 0) return false;
    float t = -b - std::sqrt(disc);
    // A negative t means the circle is behind the origin or around it; Cast deals with an origin
    // inside before coming here.
    if (t < 0 || t > maxDistance) return false;
    hit.distance = t;
    hit.point = origin + dir * t;
    Vec2 n = hit.point - c;
    hit.normal = n / n.Length();
    return true;
}

}  // namespace eng
