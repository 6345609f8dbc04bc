// The camera and the markers of its three views: the start view (the whole workshop behind the
// start screen) and the grinding view (close on the vice) as the art frames them in the
// workshop, set into the world; the loadout view looking along +z at the worker and the
// carousels. The camera is a root object, so its local pose is its world pose and the
// director's tweens and placement agree.

#include "engine/render/Camera.h"
#include "game/scene/SceneParts.h"
#include "game/scene/Workshop.h"
#include "game/ui/UIManager.h"

namespace scene {

namespace {
eng::Transform* Marker(const eng::Parent& parent, std::string name, eng::Vec3 at, eng::Quat turn) {
    auto m = eng::Spawn(parent, std::move(name)).At(at);
    m->transform().localRotation = turn;
    return &m->transform();
}
// A view of the art's workshop frame, in the world (the frame is only moved and scaled).
eng::Transform* WorkshopView(const eng::Parent& parent, std::string name, art::ViewPose pose) {
    return Marker(parent, std::move(name), layout::InWorld(pose.position), pose.rotation);
}
}  // namespace

void BuildCameras(GameScene& s, eng::Scene& scene) {
    // The markers belong to the director's object (its behaviour is added by the binding
    // step); the director sits at the origin without turning or scaling.
    auto director = eng::Spawn(scene, "Director");
    s.camPos1 = WorkshopView(director, "camPos1", art::StartViewPose());
    s.camPos2 = Marker(director, "camPos2", layout::kLoadoutViewEye,
                       eng::Quat::LookAlong(layout::kLoadoutViewTarget - layout::kLoadoutViewEye));
    s.camPos3 = WorkshopView(director, "camPos3", art::GrindingViewPose());

    auto cam = eng::Spawn(scene, "Main Camera").Tag(eng::Camera::kMainCameraTag);
    cam->transform().localPosition = s.camPos1->localPosition;
    cam->transform().localRotation = s.camPos1->localRotation;
    cam.Add<eng::Camera>([&](eng::Camera& c) {
        c.fieldOfView = layout::kFieldOfView;
        c.nearPlane = 0.05f;
        c.farPlane = 80.0f;
        c.clearColor = {0.11f, 0.09f, 0.08f, 1};
        s.camera = &c;
        s.ui->uiCamera = &c;
    });
}

}  // namespace scene
