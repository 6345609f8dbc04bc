#pragma once
// Moves a pointer arrow out from pos1 to pos2 and back, linearly, once per loopDuration.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class BouncingArrow : public eng::Behaviour {
  public:
    eng::Vec3 pos1;  // relative to the parent
    eng::Vec3 pos2;
    float loopDuration = 0;  // seconds for pos1 -> pos2 -> pos1

  protected:
    void OnEnabled() override;
    void Step() override;

  private:
    float time = 0;  // seconds into the current loop
};
