#pragma once
// Helpers the model builders share: scene objects carrying a registered mesh with a shared
// material, empty grouping objects, and the arm geometry (two-bone reach, hand frames).

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace art::kit3d {

using eng::Quat;
using eng::Vec3;

// An empty object (a group or a marker) under `parent`.
eng::SceneObject* Node(eng::Scene& scene, eng::Transform* parent, std::string name,
                       Vec3 position = {}, Quat rotation = Quat::Identity(),
                       Vec3 scale = {1, 1, 1});
// An object drawing the registered mesh `mesh` with the shared material `material`; `caller`
// names the builder in the log line of a missing mesh.
eng::MeshRenderer* Part(eng::Scene& scene, eng::Transform* parent, std::string name,
                        std::string_view mesh, std::string_view material, std::string_view caller,
                        Vec3 position = {}, Quat rotation = Quat::Identity(),
                        Vec3 scale = {1, 1, 1});

// The rotation taking +y to `direction`.
Quat FromUp(Vec3 direction);
// The rotation whose local x is `x` and whose local y is as close to `y` as possible.
Quat FromAxes(Vec3 x, Vec3 y);

// A limb segment from `a` to `b` of radius `radius`, drawn with a shaped unit mesh (along +y
// from 0 to 1, scaled by radius, length, radius): the arms' Mesh/Arm/... segments.
eng::MeshRenderer* Segment(eng::Scene& scene, eng::Transform* parent, std::string name,
                           std::string_view mesh, Vec3 a, Vec3 b, float radius,
                           std::string_view material, std::string_view caller);

// Where an elbow goes for a shoulder, a wrist target, the two bone lengths and a direction the
// elbow should bend towards; the wrist is pulled in when out of reach.
Vec3 Elbow(Vec3 shoulder, Vec3& wrist, float upper, float lower, Vec3 bendTowards);

}  // namespace art::kit3d
