/*
 * Casts a ray against a sphere in world space by solving the quadratic for the nearer crossing,
 * which relies on a unit-length direction.
 */
#include "engine/physics/HitSphere.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace eng {

Vec3 HitSphere::WorldCenter() const {
    return transform().PointToWorld(center);
}

bool HitSphere::CastShape(const Ray& ray, RayHit& hit, float maxDistance) const {
    const Transform& t = transform();
    Vec3 s = t.WorldScale();
    float r = std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    // Turns away a zero radius or scale, and NaN as well.
    if (!(r > 0)) return false;
    Vec3 c = t.PointToWorld(center);
    Vec3 oc = ray.origin - c;
    float b = oc.Dot(ray.direction);
    float cc = oc.SqrLength() - r * r;
    if (cc < 0) return false;  // starts inside
    float disc = b * b - cc;
    if (disc < 0) return false;
    // From 5 units in front of a sphere of radius 1, b = -5, cc = 24 and disc = 1, so dist = 4.
    float dist = -b - std::sqrt(disc);
    if (dist < 0 || dist > maxDistance) return false;
    hit.distance = dist;
    hit.point = ray.PointAt(dist);
    hit.normal = (hit.point - c).Normalized();
    return true;
}

}  // namespace eng
