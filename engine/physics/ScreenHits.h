#pragma once
// Scene casts against every enabled 2D shape that takes part in default casts.

#include "engine/physics/Ray.h"

namespace eng {

class Scene;

namespace ScreenHits {

// Nearest hit from `origin` along `direction` within maxDistance. A zero direction picks a
// shape that contains the origin. Shapes hit at the same distance (overlapping ones picked at
// a point) go by their world z, the one nearest a camera looking along +z first, then by the
// order they were enabled in. Among the current engine's shapes, or those of `scene`'s engine.
ScreenRayHit Cast(Vec2 origin, Vec2 direction, float maxDistance = kInfinity);
ScreenRayHit Cast(const Scene& scene, Vec2 origin, Vec2 direction, float maxDistance = kInfinity);

}  // namespace ScreenHits
}  // namespace eng
