#pragma once
// Where things stand, shared by the files that build them. The art builds the workshop, the
// worker and the grip rigs in metres; the scene sets the workshop into a world frame of its
// own (kWorkshopAt, scaled by kMetre) so that the loadout view looks along +z at the origin,
// where the worker and the carousels stand: their places there are also written by the screen
// controller's layout for the screen's shape, in these units.

#include "engine/core/Math.h"
#include "game/scene/art/WorkshopModel.h"

namespace scene::layout {

inline constexpr float kMetre = 2.25f;
inline constexpr float kFloorY = -2.62f;  // the worker's feet on the loadout screen
// The workshop's own origin (its floor) in the world.
inline constexpr eng::Vec3 kWorkshopAt{-0.2f, kFloorY, -1.8f};
// A point of the workshop's frame in the world.
constexpr eng::Vec3 InWorld(eng::Vec3 workshop) {
    return {kWorkshopAt.x + workshop.x * kMetre, kWorkshopAt.y + workshop.y * kMetre,
            kWorkshopAt.z + workshop.z * kMetre};
}
inline constexpr eng::Vec3 kCutPoint = InWorld(art::workshop::kCutPoint);

// One lens for the three views (the camera moves between them without changing it).
inline constexpr float kFieldOfView = 42.0f;

// The worker and the carousels on the loadout screen (scene values for 16:9).
inline constexpr eng::Vec3 kModelPosition{4.1f, kFloorY, 0};
inline constexpr float kModelScale = 14.0f;
inline constexpr eng::Vec3 kItemLoadOut{1.65f, -1.42f, 0};
inline constexpr float kCarouselRadius = 1.25f;
inline constexpr float kNarrowCarouselRadius = 0.55f;  // 4:3 screens
inline constexpr float kItemSize = 1.25f;              // width of an item picture at the front
inline constexpr float kNarrowItemSize = 1.0f;         // the same on 4:3 screens

// The loadout view: the camera at the distance where the view is 6.5 units high at z = 0, a
// little above the middle so the enlarged worker of the confirmation keeps its head in view.
inline constexpr eng::Vec3 kLoadoutViewEye{0, 0.25f, -8.47f};
inline constexpr eng::Vec3 kLoadoutViewTarget{0, 0.25f, 0};

}  // namespace scene::layout
