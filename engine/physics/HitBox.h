#pragma once

#include "engine/physics/HitShape.h"

namespace eng {

// A box in the object's local space, so it turns and stretches with the transform.
class HitBox : public HitShape {
  public:
    Vec3 center;
    Vec3 size{1, 1, 1};

    Vec3 WorldCenter() const override;

  protected:
    bool CastShape(const Ray& ray, RayHit& hit, float maxDistance) const override;
};

}  // namespace eng
