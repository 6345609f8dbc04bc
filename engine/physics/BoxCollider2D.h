/*
 * A rectangular 2D shape that turns and stretches with its object.
 */
#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

class BoxCollider2D : public Collider2D {
  public:
    // Full local width and height; the sign is ignored.
    Vec2 size{1, 1};

  protected:
    bool ContainsShape(Vec2 point) const override;
    bool CastShape(Vec2 origin, Vec2 dir, float maxDistance, RaycastHit2D& hit) const override;
};

}  // namespace eng
