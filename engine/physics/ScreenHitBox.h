/*
 * A rectangle in the object's xy plane, centred on `offset`, that turns and stretches with the
 * transform.
 */
#pragma once

#include "engine/physics/ScreenHitShape.h"

namespace eng {

class ScreenHitBox : public ScreenHitShape {
  public:
    Vec2 size{1, 1};

  protected:
    bool ContainsShape(Vec2 point) const override;
    bool CastShape(Vec2 origin, Vec2 dir, float maxDistance, ScreenRayHit& hit) const override;
};

}  // namespace eng
