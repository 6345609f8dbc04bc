#include "engine/physics/HitBox.h"

#include "engine/physics/Slab.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace eng {

namespace {
float Det3(const Mat4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}
float AxisOf(Vec3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
}  // namespace

Vec3 HitBox::WorldCenter() const {
    return transform().PointToWorld(center);
}

bool HitBox::CastShape(const Ray& ray, RayHit& hit, float maxDistance) const {
    // Cast in the box's local space: the ray parameter is the same in both spaces, so with a
    // unit world direction it is the world distance, whatever the rotation and scale.
    Mat4 toWorld = transform().LocalToWorldMatrix();
    if (std::fabs(Det3(toWorld)) < 1e-12f) return false;  // flattened box: nothing to hit
    Mat4 toLocal = toWorld.Inverse();
    Vec3 o = toLocal.MultiplyAffine(ray.origin);
    Vec3 d = toLocal.MultiplyVector(ray.direction);
    Vec3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    Vec3 lo = center - half, hi = center + half;

    SlabCast slab;
    for (int i = 0; i < 3; ++i)
        if (!slab.Clip(i, AxisOf(o, i), AxisOf(d, i), AxisOf(lo, i), AxisOf(hi, i))) return false;
    if (!slab.Hit(maxDistance)) return false;
    const int axis = slab.axis;
    const float sign = slab.sign, tNear = slab.tNear;

    Vec3 n{axis == 0 ? sign : 0.0f, axis == 1 ? sign : 0.0f, axis == 2 ? sign : 0.0f};
    // Normals go through the inverse transpose to stay perpendicular under uneven scale.
    Vec3 wn{toLocal.at(0, 0) * n.x + toLocal.at(1, 0) * n.y + toLocal.at(2, 0) * n.z,
            toLocal.at(0, 1) * n.x + toLocal.at(1, 1) * n.y + toLocal.at(2, 1) * n.z,
            toLocal.at(0, 2) * n.x + toLocal.at(1, 2) * n.y + toLocal.at(2, 2) * n.z};
    hit.distance = tNear;
    hit.point = ray.PointAt(tNear);
    hit.normal = wn.Normalized();
    return true;
}

}  // namespace eng
