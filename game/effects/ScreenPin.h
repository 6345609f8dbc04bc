#pragma once
// Keeps a UI element where the main camera sees a 3D object: the hint beside the 3D loadout
// button stays by the button whatever the screen's shape. The element is anchored at its
// canvas's lower-left corner; `shift` (canvas units) moves it off the object's point.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class ScreenPin : public eng::Behaviour {
  public:
    eng::Ref<eng::SceneObject> target;
    eng::Vec3 targetOffset;  // world units from the target's origin
    eng::Vec2 shift;

  protected:
    void OnEnabled() override { Place(); }
    void Step() override { Place(); }

  private:
    void Place();
};
