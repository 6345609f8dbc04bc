#pragma once
// A 2D collision shape in the xy plane of the object's transform: the shape follows the
// object's x and y, its turn about z and its x/y scale. Only enabled shapes on active objects
// are hit.

#include "engine/core/Behaviour.h"
#include "engine/physics/Ray.h"

namespace eng {

class ScreenHitShape : public Behaviour {
  public:
    Vec2 offset;
    bool skipSceneCasts = false;  // left out of ScreenHits casts when set

    bool ContainsPoint(Vec2 point) const;
    // Casts from `origin` along `direction` against this shape alone. A cast that starts inside
    // the shape hits it at distance 0; a zero direction hits only a shape containing the origin.
    bool Cast(Vec2 origin, Vec2 direction, ScreenRayHit& hit, float maxDistance = kInfinity) const;

  protected:
    ScreenHitShape() = default;

    // The object's xy map: world = a * local + t (the 2x2 part of its matrix).
    struct Frame2D {
        float a00, a01, a10, a11;
        Vec2 t;
        bool Invertible() const;
        Vec2 ToLocal(Vec2 world) const;
        Vec2 DirToLocal(Vec2 dir) const;
        Vec2 NormalToWorld(Vec2 localNormal) const;
    };
    Frame2D WorldFrame() const;

    virtual bool ContainsShape(Vec2 point) const = 0;
    // Entry distance along a unit direction from an origin outside the shape.
    virtual bool CastShape(Vec2 origin, Vec2 dir, float maxDistance, ScreenRayHit& hit) const = 0;

    // Keep the shape in the cast list; a subclass overriding these calls them.
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
};

}  // namespace eng
