#pragma once
// Reports the change of the distance between the first two touches, as 10 x the fraction of
// the screen diagonal (positive when they spread). On a desktop the scroll wheel pinches too.

#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class PinchGestureRecognizer : public eng::Behaviour {
  public:
    using PinchGestureDelegate = std::function<void(float deltaPinch)>;

    int32_t minTouches = 1;  // designer settings; recognition does not use them
    int32_t maxTouches = 10;
    PinchGestureDelegate OnPinch;
    float normalizationFactor = 0;  // screen diagonal in pixels, set when created

  protected:
    void OnCreated() override;
    void Step() override;

  private:
    void TouchPinch();
    void ScrollWheelPinch();

    float previousDistance = 0;
    float currentDistance = 0;
    eng::Vec2 pinchDelta;  // kept at zero
};
