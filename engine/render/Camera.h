#pragma once
// A camera on a scene object: perspective (vertical field of view) or orthographic (half the
// view height in world units), clip planes, a clear colour. With no rotation it looks along +z,
// x to the right and y up. Screen points are pixels with the origin at the bottom-left of the
// screen; the aspect ratio is the screen's.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/Ray.h"

namespace eng {

enum class CameraProjection { Perspective, Orthographic };

class Camera : public Behaviour {
  public:
    CameraProjection projection = CameraProjection::Perspective;
    float fieldOfView = 60.0f;     // vertical, degrees
    float orthoHalfHeight = 5.0f;  // half the view height, world units
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    Rgba clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    int depth = 0;  // cameras draw in increasing depth

    // The enabled camera on an active object tagged "MainCamera", else the first enabled camera
    // on an active object (scene order, depth first), else null. Walks the current scene when
    // cameras, their flags or tags, or the hierarchy changed since the last call; otherwise
    // gives the remembered one.
    static Camera* Main();

    Camera();
    ~Camera() override;
    static constexpr const char* kMainCameraTag = "MainCamera";

    bool Orthographic() const { return projection == CameraProjection::Orthographic; }
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    // The ray from the near plane through a screen point (z of the point is ignored).
    Ray RayThroughScreen(Vec3 screen) const;
    Ray RayThroughScreen(Vec2 screen) const {
        return RayThroughScreen(Vec3{screen.x, screen.y, 0});
    }
    // Screen pixels of a world point; z is its depth in front of the camera (world units).
    Vec3 WorldToScreen(Vec3 world) const;
    // The world point at screen (x, y) and depth z in front of the camera.
    Vec3 ScreenToWorld(Vec3 screen) const;

    // World to eye space as OpenGL expects it (looking down -z), and eye to clip space.
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

  private:
    void OnAdded() override;  // joins its engine's cameras
    float TanHalfFov() const;
    Vec2 HalfExtentAt(float depth) const;  // half the view's width and height at a depth
};

}  // namespace eng
