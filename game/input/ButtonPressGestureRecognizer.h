#pragma once
// Turns touches into press and release notifications for scene objects. A touch that begins
// picks the object under it (a 3D or a 2D ray cast through the camera) and tells its
// ITouchable attachments it was touched down. The end of any touch releases every remembered
// object: the one under that touch inside, all others outside, even those still held by other
// fingers. On a desktop the left mouse button stands in for a touch. A touch that begins on an
// interface element catching the pointer picks nothing.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Ray.h"
#include "engine/render/Camera.h"

class ButtonPressGestureRecognizer : public eng::Behaviour {
  public:
    // true: pick with a 3D ray cast; false: with a 2D one.
    bool use3D = false;
    // The camera whose rays pick; the main camera when not set in the scene.
    eng::Ref<eng::Camera> uiCamera;

  protected:
    void OnCreated() override;
    void Step() override;

  private:
    eng::SceneObject* Raycast(eng::Vec3 pos);
    eng::SceneObject* Raycast3D(eng::Vec3 pos);
    eng::SceneObject* Raycast2D(eng::Vec3 pos);
    eng::Camera* PickCamera();

    void TouchControl();
    void MouseControl();
    void Began(eng::Vec2 screen);
    void Ended(eng::Vec2 screen);

    eng::RayHit hit;
    // Touched down and not yet released, in order of touch-down; duplicates allowed.
    std::vector<eng::Ref<eng::SceneObject>> touchedObjects;
};
