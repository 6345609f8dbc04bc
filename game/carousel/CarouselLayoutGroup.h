#pragma once
// Lays the active children of its object out on a ring and turns the ring by the scroll
// position (degrees). The group's own position is the front slot; the ring lies behind it along
// `direction`. With an orthographic camera each child is scaled by its depth so the ring still
// looks seen in perspective.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

enum class CarouselLayoutSpacing : int32_t {
    BasedOnRadius = 0,     // radius as set
    BasedOnArcLength = 1,  // radius from arcLengthSpacing and the active child count
};

enum class CarouselLayoutProjection : int32_t {
    Orthographic = 0,  // children scaled by their depth from the camera
    Perspective = 1,   // scales left alone
};

class CarouselLayoutGroup : public eng::Behaviour {
  public:
    eng::Ref<eng::Camera> cam;  // filled with the main camera on first use
    float radius = 0;
    float arcLengthSpacing = 0;
    CarouselLayoutSpacing spacingMethod = CarouselLayoutSpacing::BasedOnRadius;
    CarouselLayoutProjection projectionMethod = CarouselLayoutProjection::Orthographic;
    eng::Vec3 axis;       // times a child's angle gives its Euler angles
    eng::Vec3 direction;  // from the group to the ring centre, in the group's local space
    eng::Vec2 scrollSensitivity;
    float scrollPosition = 0;  // degrees; in [0, 360] after each layout

    eng::Camera* Cam();

    // Wraps the angle on whole degrees, stores it and places every active child at once.
    void SetPosition(float scrollPos);
    // Brings the child at slot (n - index) mod n to the front.
    void SetIndex(int32_t index);
    // Sibling index of the child nearest the front slot (within 1000 units), or -1.
    int32_t GetIndex() const;
    // The nearest slot angle to the current scroll position; an exact tie stays put.
    float GetSnappingPosition();
    // Shows the first `childCount` children and hides the rest.
    void SetChildCount(int32_t childCount);
    // Degrees to turn for `indexes` slots, with the spacing of the last layout.
    float IndexToDistance(int32_t indexes) const;

  protected:
    void Step() override;

  private:
    int32_t GetActiveChildCount() const;

    float degreesOfDifference = 0;
    eng::Ref<eng::Transform> itemTransform;  // scratch: the child last examined
};
