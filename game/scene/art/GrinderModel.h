#pragma once
// The game's one angle grinder, a 125 mm machine: motor body with its rear grip and switch,
// gear head, guard, side handle, disc and nameplate, in metres.
//
// Its frame, as the one holding it sees it: the body runs along +z from the rear grip
// (z < 0) to the gear head (z > 0); the spindle points down (-y) and the disc lies flat under
// the gear head; the holder's right is +x. The disc is its own object ("Disc"), turning about
// its local y axis, so animations can spin it.
//
// All grinders share the "Nameplate" and "DiscLabel" materials: ShowNameplateRpm and
// ShowDiscLabel repaint every one of them at once.

#include <cstdint>
#include <string>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace art {

enum class SideHandle { None, Left, Right };

namespace grinder {
inline constexpr float kDiscRadius = 0.0625f;  // 125 mm
inline constexpr eng::Vec3 kDiscCentre{0.0f, -0.047f, 0.03f};
// Where hands take hold: the rear grip, either end of the side handle, the gear head by the
// guard (the unsafe hold).
inline constexpr eng::Vec3 kRearGrip{0.0f, 0.0f, -0.235f};
inline constexpr eng::Vec3 kLeftHandleGrip{-0.105f, 0.003f, 0.02f};
inline constexpr eng::Vec3 kRightHandleGrip{0.105f, 0.003f, 0.02f};
inline constexpr eng::Vec3 kGearHeadGrip{-0.028f, 0.0f, 0.075f};
}  // namespace grinder

// Builds a grinder under `parent` (names its root `name`); returns the root.
eng::SceneObject* BuildGrinder(eng::Scene& scene, eng::Transform* parent,
                               SideHandle handle = SideHandle::Left, std::string name = "Grinder");

// Every grinder's nameplate shows `rpm` (painted and registered on first use of a speed).
void ShowNameplateRpm(int32_t rpm);
// Every grinder's disc shows the picture of disc `discId` (registered by RegisterAll).
void ShowDiscLabel(int32_t discId);

// The grinder's meshes (Mesh/Grinder/...), for RegisterMeshes.
void RegisterGrinderMeshes(eng::AssetRegistry& registry);

}  // namespace art
