#pragma once

#include "engine/physics/Collider.h"

namespace eng {

// A box in the object's local space, so it turns and stretches with the transform.
class BoxCollider : public Collider {
  public:
    Vec3 center;
    Vec3 size{1, 1, 1};

    Vec3 WorldCenter() const override;

  protected:
    bool CastShape(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
};

}  // namespace eng
