#pragma once
// Hands and gloves, shared by the worker and the grip rigs: a gripping fist seen as one
// block of palm, curled fingers and thumb, with three coverings drawn so the fit reads in 3D
// too: close leather with a snug strapped cuff, baggy rubber with a long flared cuff, and bare
// skin.
//
// Hand frame: the wrist at the origin, the forearm along -y, the fingers curled round a bar
// along x through kGripCentre (so a hand holds a handle by putting that point on the handle's
// axis with x along it).

#include <string>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace art {

enum class Glove { Leather, Rubber, Bare };  // the glove list's order: ids 0, 1, 2

namespace hand {
inline constexpr eng::Vec3 kGripCentre{0.0f, 0.058f, 0.012f};
}

// One hand in `glove` under `parent`, its wrist at `wrist` turned by `rotation`; `mirror`
// puts the thumb on the other side (a left hand).
eng::SceneObject* BuildHand(eng::Scene& scene, eng::Transform* parent, std::string name,
                            Glove glove, eng::Vec3 wrist, eng::Quat rotation, bool mirror);

// The wrist position and rotation that put a hand on a handle: the handle's axis through
// `grip` along `axis`, the forearm coming from `elbow`.
void HoldPose(eng::Vec3 grip, eng::Vec3 axis, eng::Vec3 elbow, eng::Vec3& wrist,
              eng::Quat& rotation);

// The hand meshes (Mesh/Hand/...) and the shaped arm segments (Mesh/Arm/...), for
// RegisterMeshes.
void RegisterHandMeshes(eng::AssetRegistry& registry);

}  // namespace art
