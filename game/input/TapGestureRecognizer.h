#pragma once
// Reports a tap: a press and release of the primary pointer that is short enough and moves
// little enough.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/core/Callbacks.h"

class TapGestureRecognizer : public eng::Behaviour {
  public:
    float maxTapDuration = 0;        // seconds, exclusive
    float maxAllowableDistance = 0;  // pixels, exclusive
    CompletionCallback OnTap;

  protected:
    void Step() override;

  private:
    float touchDownTime = 0;
    eng::Vec2 touchDownPos;
};
