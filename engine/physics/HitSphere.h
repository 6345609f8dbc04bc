#pragma once

#include "engine/physics/HitShape.h"

namespace eng {

// A sphere at `center` (local space). It stays round: the radius grows with the largest of
// the object's scale factors.
class HitSphere : public HitShape {
  public:
    Vec3 center;
    float radius = 0.5f;

    Vec3 WorldCenter() const override;

  protected:
    bool CastShape(const Ray& ray, RayHit& hit, float maxDistance) const override;
};

}  // namespace eng
