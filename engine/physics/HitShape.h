#pragma once
// A 3D collision shape on an object's transform (position, rotation and scale). Only enabled
// shapes on active objects are hit, by a cast against the shape itself or by scene casts.

#include "engine/core/Behaviour.h"
#include "engine/physics/Ray.h"

namespace eng {

class HitShape : public Behaviour {
  public:
    // Left out of scene casts (WorldHits::Cast) when set; a cast against this shape alone
    // still hits it.
    bool skipSceneCasts = false;

    // Casts against this shape alone. A ray that starts inside the shape does not hit it.
    // `ray.direction` need not be unit length; distances are along the normalised direction.
    bool Cast(const Ray& ray, RayHit& hit, float maxDistance = kInfinity) const;
    // The middle of the shape in world space (where a scripted tap aims).
    virtual Vec3 WorldCenter() const;

  protected:
    HitShape() = default;
    // The cast in the shape's own terms, for a unit-length world direction; fills point,
    // normal and distance.
    virtual bool CastShape(const Ray& ray, RayHit& hit, float maxDistance) const = 0;

    // Keep the shape in the cast list; a subclass overriding these calls them.
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
};

}  // namespace eng
