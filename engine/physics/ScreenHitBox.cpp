/*
 * Tests points and rays against a rectangle in the object's local xy frame, leaving the per-axis
 * clipping to SlabCast. A transform that cannot be inverted makes both tests fail.
 */
#include "engine/physics/ScreenHitBox.h"

#include "engine/physics/Slab.h"

#include <cmath>

namespace eng {

bool ScreenHitBox::ContainsShape(Vec2 p) const {
    Frame2D f = WorldFrame();
    if (!f.Invertible()) return false;
    Vec2 l = f.ToLocal(p) - offset;
    return std::fabs(l.x) <= std::fabs(size.x) * 0.5f && std::fabs(l.y) <= std::fabs(size.y) * 0.5f;
}

bool ScreenHitBox::CastShape(Vec2 origin, Vec2 dir, float maxDistance, ScreenRayHit& hit) const {
    Frame2D f = WorldFrame();
    if (!f.Invertible()) return false;
    Vec2 o = f.ToLocal(origin) - offset;
    Vec2 d = f.DirToLocal(dir);  // the ray parameter stays the world distance
    float half[2] = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    float oo[2] = {o.x, o.y}, dd[2] = {d.x, d.y};
    SlabCast slab;
    // With half sizes of 1, origin (-3, 0) and direction (1, 0), x gives tNear = 2 and tFar = 4,
    // while y is parallel and inside; the normal is then (-1, 0).
    for (int i = 0; i < 2; ++i)
        if (!slab.Clip(i, oo[i], dd[i], -half[i], half[i])) return false;
    if (!slab.Hit(maxDistance)) return false;
    const float sign = slab.sign, tNear = slab.tNear;
    const int axis = slab.axis;
    hit.distance = tNear;
    hit.point = origin + dir * tNear;
    hit.normal = f.NormalToWorld(axis == 0 ? Vec2{sign, 0} : Vec2{0, sign});
    return true;
}

}  // namespace eng
