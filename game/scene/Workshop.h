#pragma once
// Where things stand in the workshop, shared by the files that build them. World units: the
// worker's scale makes one metre 2.25 units; the loadout view looks along +z at the origin,
// where the worker and the carousels stand (their places are also written by the screen
// controller's layout for the screen's shape).

#include "engine/core/Math.h"

namespace scene::layout {

inline constexpr float kMetre = 2.25f;
inline constexpr float kFloorY = -2.62f;  // the worker's feet on the loadout screen
inline constexpr float kFieldOfView = 36.0f;

// Bench with the vice; the work piece is ground at kWorkPoint.
inline constexpr eng::Vec3 kBenchCentre{-3.9f, kFloorY + 0.9f * kMetre, 2.6f};  // its top
inline constexpr eng::Vec3 kVice{-4.2f, kBenchCentre.y, 2.3f};
inline constexpr eng::Vec3 kWorkPoint{-3.5f, kBenchCentre.y + 0.2f * kMetre, 2.3f};
// The grinder shown at the loadout view, on a stand in front of the bench (behind the grinding
// view's camera), and the 3D button over it.
inline constexpr eng::Vec3 kGrinderStand{-1.9f, kFloorY, -1.4f};
inline constexpr float kStandHeight = 1.5f;
inline constexpr eng::Vec3 kDisplayGrinder{-1.9f, kFloorY + kStandHeight + 0.08f, -1.4f};
inline constexpr eng::Vec3 kLoadoutButton{-1.9f, kFloorY + kStandHeight + 1.2f, -1.4f};

// The worker and the carousels on the loadout screen (scene values for 16:9).
inline constexpr eng::Vec3 kModelPosition{4.1f, kFloorY, 0};
inline constexpr float kModelScale = 14.0f;
inline constexpr eng::Vec3 kItemLoadOut{1.65f, -1.42f, 0};
inline constexpr float kCarouselRadius = 1.25f;
inline constexpr float kItemSize = 1.25f;  // width of an item picture at the front

// Camera views.
inline constexpr eng::Vec3 kLoadoutViewEye{0, 0, -10};
inline constexpr eng::Vec3 kLoadoutViewTarget{0, 0, 0};
inline constexpr eng::Vec3 kStartViewEye{2.2f, 1.1f, -8.8f};
inline constexpr eng::Vec3 kStartViewTarget{-3.4f, -0.9f, 2.4f};
inline constexpr eng::Vec3 kGrindViewEye{-3.55f, kWorkPoint.y + 1.35f, kWorkPoint.z - 2.0f};
inline constexpr eng::Vec3 kGrindViewTarget{kWorkPoint.x + 0.2f, kWorkPoint.y - 0.1f, kWorkPoint.z};

}  // namespace scene::layout
