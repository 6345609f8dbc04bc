// The camera and the markers of its three views: the start view (a wide shot of the workshop
// behind the start screen), the loadout view (the worker, the carousels, the grinder with the
// 3D button) and the grinding view (close over the vice). The camera is a root object, so its
// local pose is its world pose and the director's tweens and placement agree.

#include "engine/render/Camera.h"
#include "game/scene/SceneParts.h"
#include "game/scene/Workshop.h"

namespace scene {

namespace {
eng::Transform* Marker(const eng::Parent& parent, std::string name, eng::Vec3 at,
                       eng::Vec3 lookAt) {
    auto m = eng::Spawn(parent, std::move(name)).At(at);
    m->transform().localRotation = eng::Quat::LookRotation(lookAt - at);
    return &m->transform();
}
}  // namespace

void BuildCameras(GameScene& s, eng::Scene& scene) {
    // The markers belong to the director's object (built here, its behaviour added by the
    // binding step); the director itself sits at the origin without turning or scaling.
    auto director = eng::Spawn(scene, "Director");
    s.camPos1 = Marker(director, "camPos1", layout::kStartViewEye, layout::kStartViewTarget);
    s.camPos2 = Marker(director, "camPos2", layout::kLoadoutViewEye, layout::kLoadoutViewTarget);
    s.camPos3 = Marker(director, "camPos3", layout::kGrindViewEye, layout::kGrindViewTarget);

    auto cam = eng::Spawn(scene, "Main Camera").Tag(eng::Camera::kMainCameraTag);
    cam->transform().localPosition = s.camPos1->localPosition;
    cam->transform().localRotation = s.camPos1->localRotation;
    cam.Add<eng::Camera>([&](eng::Camera& c) {
        c.fieldOfView = layout::kFieldOfView;
        c.nearClipPlane = 0.05f;
        c.farClipPlane = 80.0f;
        c.clearColor = {0.11f, 0.09f, 0.08f, 1};
        s.camera = &c;
    });
}

}  // namespace scene
