#pragma once
// Rays and hit records for 3D and 2D casts.

#include <limits>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class HitShape;
class ScreenHitShape;
class SceneObject;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};  // unit length when made by a camera or Ray::Make

    static Ray Make(Vec3 origin, Vec3 direction) { return {origin, direction.Normalized()}; }
    Vec3 PointAt(float distance) const { return origin + direction * distance; }
};

struct RayHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Ref<HitShape> shape;

    // The object carrying the hit shape, or null once it is gone.
    SceneObject* sceneObject() const;
};

struct ScreenRayHit {
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    Ref<ScreenHitShape> shape;

    SceneObject* sceneObject() const;
    explicit operator bool() const { return static_cast<bool>(shape); }
};

}  // namespace eng
