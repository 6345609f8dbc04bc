#pragma once
// Lets the player turn a model about the vertical by dragging across the model area, and puts
// it back in its starting orientation each time it is enabled.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/HitShape.h"
#include "engine/physics/Ray.h"
#include "engine/render/Camera.h"

class ModelViewRotation : public eng::Behaviour {
  public:
    float rotationSpeed = 0;        // degrees per unit of the "Mouse X" axis
    eng::Ref<eng::Transform> init;  // its rotation is the starting orientation
    eng::Ref<eng::Camera> cam;
    eng::Ref<eng::HitShape> modelArea;

  protected:
    void OnEnabled() override;
    void Step() override;

  private:
    bool isDragging = false;
    eng::RayHit hit;
};
