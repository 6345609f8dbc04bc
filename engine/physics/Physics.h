#pragma once
// Scene casts against every enabled 3D shape that takes part in default casts.

#include "engine/physics/Ray.h"

namespace eng {

class Scene;

namespace Physics {

// Nearest hit along the ray within maxDistance (unlimited by default) among the current
// engine's shapes; ties keep the shape enabled first.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity);
bool Raycast(const Scene& scene, const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity);

}  // namespace Physics
}  // namespace eng
