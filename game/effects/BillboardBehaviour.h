#pragma once
// Turns its object every frame so that it faces the camera: its forward is the opposite of the
// camera's.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class BillboardBehaviour : public eng::Behaviour {
  public:
    eng::Ref<eng::Transform> cameraTransform;

  protected:
    void Step() override;
};
