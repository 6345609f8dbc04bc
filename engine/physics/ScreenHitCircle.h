#pragma once

#include "engine/physics/ScreenHitShape.h"

namespace eng {

// Stays round: the radius grows with the larger of the object's x and y scale.
class ScreenHitCircle : public ScreenHitShape {
  public:
    float radius = 0.5f;

  protected:
    bool ContainsShape(Vec2 point) const override;
    bool CastShape(Vec2 origin, Vec2 dir, float maxDistance, ScreenRayHit& hit) const override;

  private:
    bool WorldCircle(Vec2& center, float& r) const;
};

}  // namespace eng
