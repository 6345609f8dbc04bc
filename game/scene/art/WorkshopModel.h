#pragma once
// The workshop the game plays in, in metres: floor, walls, a bench with a vice, a tool
// cabinet, a pegboard with tools, a shelf, a window and a lamp over the bench, with the
// scene's warm light. Also the three objects to grind (each placed at the vice's jaws) and the
// 3D loadout button.
//
// Layout (the workshop's own frame; y up, the back wall at +z): the bench runs along x with its
// top at kBenchTop; the vice sits on it near the right; objects to grind run along x through
// the vice's jaws, and every one of them is cut at the same point (the cut point, kCutOffset
// from the jaws), where the grip rigs put their disc. Suggested camera poses for the three
// views go with it.

#include <cstdint>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/HitBox.h"
#include "engine/render/Light.h"
#include "game/input/Button3D.h"

namespace art {

namespace workshop {
inline constexpr float kBenchTop = 0.91f;
inline constexpr eng::Vec3 kViceJaws{1.1f, 1.065f, 2.1f};
// From the jaws to where the disc meets the work.
inline constexpr eng::Vec3 kCutOffset{0.16f, 0.06f, 0.0f};
inline constexpr eng::Vec3 kCutPoint{kViceJaws.x + kCutOffset.x, kViceJaws.y + kCutOffset.y,
                                     kViceJaws.z + kCutOffset.z};
}  // namespace workshop

struct Workshop {
    eng::SceneObject* root = nullptr;
    eng::Transform* viceJaws = nullptr;      // place the object to grind here
    eng::Transform* cutPoint = nullptr;      // place the grip rigs here
    eng::Transform* grinderStand = nullptr;  // the grinder of the loadout view lies here
    eng::Transform* buttonSpot = nullptr;    // the 3D loadout button stands here
    eng::Transform* modelSpot = nullptr;     // the worker stands here
    eng::Light* light = nullptr;
};

// A camera pose (world position and rotation) and vertical field of view for one of the three
// views.
struct ViewPose {
    eng::Vec3 position;
    eng::Quat rotation;
    float fieldOfView = 50.0f;
};
ViewPose StartViewPose();     // the whole workshop, behind the start screen
ViewPose LoadoutViewPose();   // the bench with the grinder and the button, the worker in front
ViewPose GrindingViewPose();  // close on the vice, over the holder's shoulder

Workshop BuildWorkshop(eng::Scene& scene, eng::Transform* parent);

// The object to grind `id` (0 steel pipe, 1 rusted bolt, 2 weld seam), its origin at the
// vice's jaws; an unknown id logs and gives an empty object.
eng::SceneObject* BuildGrindingObject(eng::Scene& scene, eng::Transform* parent, int32_t id);

struct LoadoutButton {
    eng::SceneObject* root = nullptr;
    eng::HitBox* shape = nullptr;
    Button3D* button = nullptr;
};
// A round sign on a post (about 0.4 m tall, its face to -z) that the player taps.
LoadoutButton BuildLoadoutButton(eng::Scene& scene, eng::Transform* parent);

// The workshop's meshes (Mesh/Workshop/..., Mesh/Object/..., Mesh/Button/...).
void RegisterWorkshopMeshes(eng::AssetRegistry& registry);

}  // namespace art
