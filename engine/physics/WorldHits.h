#pragma once
// Scene casts against every enabled 3D shape that takes part in default casts.

#include "engine/physics/Ray.h"

namespace eng {

class Scene;

namespace WorldHits {

// Nearest hit along the ray within maxDistance (unlimited by default) among the current
// engine's shapes, or those of `scene`'s engine; ties keep the shape enabled first.
bool Cast(const Ray& ray, RayHit& hit, float maxDistance = kInfinity);
bool Cast(const Scene& scene, const Ray& ray, RayHit& hit, float maxDistance = kInfinity);

}  // namespace WorldHits
}  // namespace eng
