#pragma once
// A loading indicator that spins about its own z axis and survives scene changes.

#include "engine/core/Behaviour.h"

class LoadingImage : public eng::Behaviour {
  public:
    float speed = 0;  // degrees per second; positive turns clockwise on screen

  protected:
    void OnCreated() override;
    void Step() override;
};
