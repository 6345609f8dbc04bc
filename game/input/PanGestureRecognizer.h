#pragma once
// Reports the primary pointer's movement every held frame (not the press frame), as a
// fraction of the screen diagonal.

#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class PanGestureRecognizer : public eng::Behaviour {
  public:
    using PanGestureDelegate = std::function<void(eng::Vec2 deltaMove)>;

    int32_t minTouches = 1;  // designer settings; recognition does not use them
    int32_t maxTouches = 10;
    PanGestureDelegate OnPan;
    float normalizationFactor = 0;  // screen diagonal in pixels, set when created

  protected:
    void OnCreated() override;
    void Step() override;

  private:
    eng::Vec2 previousPosition;
    eng::Vec2 movementDelta;
};
