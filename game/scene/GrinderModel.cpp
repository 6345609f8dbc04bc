// The grinder model; see GrinderModel.h.

#include "game/scene/GrinderModel.h"

#include "engine/render/SpriteRenderer.h"
#include "game/scene/SceneParts.h"
#include "game/scene/SpeedFollowers.h"

namespace scene {

namespace {
constexpr eng::Rgba kBody{0.10f, 0.42f, 0.40f, 1};
constexpr eng::Rgba kGrip{0.09f, 0.09f, 0.10f, 1};
constexpr eng::Rgba kHead{0.62f, 0.64f, 0.66f, 1};
constexpr eng::Rgba kGuard{0.46f, 0.48f, 0.52f, 1};
constexpr eng::Rgba kDisc{0.22f, 0.21f, 0.22f, 1};
constexpr eng::Rgba kDiscLabel{0.93f, 0.77f, 0.18f, 1};
}  // namespace

// Everything is placed in the root's own frame, in metres: the origin is the centre of the gear
// head, the body runs back along +x, the disc lies flat below at y = -0.055 and its working edge
// faces -x. Moving one part means checking the offsets of its neighbours, since none is derived
// from another.
GrinderParts BuildGrinder(const eng::Parent& parent, std::string name, SideHandle handle,
                          bool nameplate) {
    using eng::Mesh;
    GrinderParts g;
    auto root = eng::Spawn(parent, std::move(name));
    g.root = root;
    // Motor body and its grip end, the switch on top.
    Part(root, "Body", Mesh::Cylinder(0.034f, 0.17f, 10), kBody, {0.115f, 0, 0}, {0, 0, 90});
    // Centred at 0.24 and 0.09 long, it starts at x = 0.195, just inside the body's end at 0.20,
    // so no gap shows.
    Part(root, "Grip", Mesh::Cylinder(0.031f, 0.09f, 10), kGrip, {0.24f, 0, 0}, {0, 0, 90});
    Part(root, "Switch", Mesh::Box({0.05f, 0.012f, 0.022f}), kGrip, {0.12f, 0.036f, 0});
    Part(root, "Cable", Mesh::Cylinder(0.008f, 0.08f, 6), kGrip, {0.32f, 0, 0}, {0, 0, 90});
    // Gear head, spindle, flange.
    Part(root, "GearHead", Mesh::Box({0.07f, 0.06f, 0.066f}), kHead, {0, 0, 0});
    Part(root, "Spindle", Mesh::Cylinder(0.008f, 0.03f, 8), kHead, {0, -0.04f, 0});
    // The 125 mm disc with its label ring, and the guard over its back half.
    auto disc = Part(root, "Disc", Mesh::Cylinder(0.0625f, 0.004f, 20), kDisc, {0, -0.055f, 0});
    g.disc = disc;
    // A child of the disc, so it turns with it; slightly thicker than the disc, so its faces don't
    // coincide with the disc's.
    Part(disc, "Label", Mesh::Cylinder(0.03f, 0.0045f, 14), kDiscLabel, {0, 0, 0});
    // Shifted back by 0.028, it reaches forward only to x = -0.041, leaving the disc's edge at
    // -0.0625 bare.
    Part(root, "Guard", Mesh::Cylinder(0.069f, 0.006f, 20), kGuard, {0.028f, -0.046f, 0});
    Part(root, "GuardRim", Mesh::Box({0.012f, 0.022f, 0.11f}), kGuard, {0.085f, -0.055f, 0});
    if (handle != SideHandle::None) {
        // Left is -z, right is +z.
        float side = handle == SideHandle::Left ? -1.0f : 1.0f;
        Part(root, "SideHandle", Mesh::Cylinder(0.016f, 0.11f, 8), kGrip,
             {0.0f, 0.0f, side * 0.09f}, {90, 0, 0});
    }
    // Where the disc meets the work: its far edge.
    g.sparksPoint = eng::Spawn(root, "SparksPoint").At({-0.0625f, -0.055f, 0});
    // At z = -0.0345 the plate sits half a millimetre outside the body's 0.034 radius, so the body
    // doesn't hide it.
    if (nameplate) {
        auto plate =
            eng::Spawn(root, "Nameplate")
                .At({0.115f, 0.0f, -0.0345f})
                .Scale(0.0009f)
                .Add<eng::SpriteRenderer>([](eng::SpriteRenderer& r) { r.sortingOrder = 1; })
                .Add<NameplateSpeed>();
        (void)plate;
    }
    return g;
}

}  // namespace scene
