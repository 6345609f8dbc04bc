/*
 * Tests a point or a ray against a rectangle centred on `offset` in the object's local xy frame.
 * Both methods carry their input into that frame, where the sides line up with the axes, and
 * report a miss when the transform is too flat to invert.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

namespace eng {

bool BoxCollider2D::ContainsShape(Vec2 p) const {
    Frame2D f = WorldFrame();
    if (!f.Invertible()) return false;
    Vec2 l = f.ToLocal(p) - offset;
    return std::fabs(l.x) <= std::fabs(size.x) * 0.5f && std::fabs(l.y) <= std::fabs(size.y) * 0.5f;
}

bool BoxCollider2D::CastShape(Vec2 origin, Vec2 dir, float maxDistance, RaycastHit2D& hit) const {
    Frame2D f = WorldFrame();
    if (!f.Invertible()) return false;
    Vec2 o = f.ToLocal(origin) - offset;
    Vec2 d = f.DirToLocal(dir);  // the ray parameter stays the world distance
    float half[2] = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    float oo[2] = {o.x, o.y}, dd[2] = {d.x, d.y};
    float tNear = -kInfinity, tFar = kInfinity;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 2; ++i) {
        // Parallel to this pair of sides: there is no crossing to divide for, so the origin must
        // already lie between them.
        if (std::fabs(dd[i]) < 1e-12f) {
            if (oo[i] < -half[i] || oo[i] > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - oo[i]) / dd[i], t2 = (half[i] - oo[i]) / dd[i];
        float s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        // The latest entry counts, since the ray is inside only once it has passed both near
        // sides.
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
            sign = s;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (axis < 0 || tNear < 0 || tNear > maxDistance) return false;
    hit.distance = tNear;
    hit.point = origin + dir * tNear;
    hit.normal = f.NormalToWorld(axis == 0 ? Vec2{sign, 0} : Vec2{0, sign});
    return true;
}

}  // namespace eng
