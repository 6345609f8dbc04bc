// The workshop, the objects to grind and the 3D loadout button: meshes and object trees.

#include "game/scene/art/WorkshopModel.h"

#include <string>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "game/scene/art/MeshKit.h"
#include "game/scene/art/ModelKit.h"

namespace art {

namespace {

using eng::Quat;
using eng::Vec3;
using mesh::Builder;
using namespace workshop;

// Files the finished mesh under its own name. The build functions further down ask for meshes by
// the same strings, so a mesh renamed in one place must be renamed in the other.
void Add(eng::AssetRegistry& r, Builder& b) {
    auto m = b.Done();
    r.AddMesh(m->name, m);
}

// The y is the bench's upper surface, not the middle of the board. With the 2.2 by 0.8 top, the
// bench covers x -0.6 to 1.6 and z 1.95 to 2.75, just short of the back wall's face at 2.8.
constexpr Vec3 kBenchCentre{0.5f, kBenchTop, 2.35f};
// The middle of the shade's open rim; rod, shade and bulb are all placed from it.
constexpr Vec3 kLampAt{0.7f, 2.1f, 2.2f};

// Turns two points into a pose. They must differ, and neither may lie straight above the other:
// the direction between them is normalized, and one parallel to up leaves the roll undefined.
ViewPose Looking(Vec3 from, Vec3 at, float fov) {
    return {from, Quat::LookAlong((at - from).Normalized(), Vec3::Up()), fov};
}

}  // namespace

ViewPose StartViewPose() {
    return Looking({0.1f, 1.75f, -2.3f}, {0.35f, 1.15f, 2.3f}, 50);
}
// Stands 1.9 m in front of the worker's spot (z -0.35 against 1.55) and drops 0.48 m over 2.4 m of
// depth, a tilt of about 11 degrees.
ViewPose LoadoutViewPose() {
    return Looking({0.1f, 1.5f, -0.35f}, {0.3f, 1.02f, 2.05f}, 50);
}
// Both points are offsets from kCutPoint, so the view follows if the vice or the cut offset is
// moved.
ViewPose GrindingViewPose() {
    // From the holder's right and well above: the grinder from the side and a little from the
    // top, so both handles and the hands on them read, the disc and the sparks in the middle,
    // the arms leaving the picture to the left.
    return Looking(kCutPoint + Vec3{0.62f, 0.55f, -0.3f}, kCutPoint + Vec3{-0.02f, 0.04f, -0.12f},
                   44);
}

// Builds one mesh per material, since a Part takes a single material; that is why one thing, such
// as the vice, is split over several. Workshop meshes are modelled at their final place in the
// workshop's frame, the objects to grind around the jaws, and the button around its own foot.
void RegisterWorkshopMeshes(eng::AssetRegistry& reg) {
    {
        Builder b("Mesh/Workshop/Floor");
        // Centred half its thickness below zero, so the upper face is at y = 0, where the worker's
        // feet stand.
        b.Box({0, -0.05f, 0.9f}, {9.0f, 0.1f, 8.0f});
        Add(reg, b);
    }
    {
        // Boards of the floor, a shade darker, for a sense of scale.
        Builder b("Mesh/Workshop/FloorBoards");
        // Seventeen strips, from x = -4 to 4 in half-metre steps. They rise 1 mm above the floor
        // so that the two surfaces don't flicker against each other.
        for (int i = -8; i <= 8; ++i)
            b.Box({static_cast<float>(i) * 0.5f, 0.0005f, 0.9f}, {0.012f, 0.001f, 8.0f});
        Add(reg, b);
    }
    {
        Builder b("Mesh/Workshop/Walls");
        // The room has a back wall and a left wall only; the cameras look in from the open sides.
        // The inner faces are at z = 2.8 and x = -3.15, and whatever hangs on the back wall is
        // placed against that 2.8.
        b.Box({0, 1.8f, 2.85f}, {9.0f, 3.6f, 0.1f});
        b.Box({-3.2f, 1.8f, 0.4f}, {0.1f, 3.6f, 5.0f});
        Add(reg, b);
    }
    {
        Builder b("Mesh/Workshop/Ceiling");
        b.Box({0, 3.62f, 0.4f}, {9.0f, 0.06f, 5.0f});
        // Six beams, z = -1.6 to 2.4, their tops touching the ceiling's underside at 3.59. The
        // limit lies well past the last beam, so rounding in the summed steps can't drop it.
        for (float z = -1.6f; z <= 2.6f; z += 0.8f)
            b.Box({0, 3.52f, z}, {9.0f, 0.14f, 0.1f});
        Add(reg, b);
    }
    {
        Builder b("Mesh/Workshop/WallTrim");
        // The skirting boards reach 5 mm into the walls, which avoids a gap or two faces in one
        // plane.
        b.Box({0, 0.08f, 2.79f}, {9.0f, 0.16f, 0.03f});
        b.Box({-3.14f, 0.08f, 0.4f}, {0.03f, 0.16f, 5.0f});
        b.Box({0, 1.02f, 2.795f}, {9.0f, 0.03f, 0.02f});  // a rail at bench height
        // The window's frame.
        b.Box({-1.6f, 1.75f, 2.79f}, {1.1f, 0.06f, 0.04f});
        b.Box({-1.6f, 2.55f, 2.79f}, {1.1f, 0.06f, 0.04f});
        // The uprights run from 1.72 to 2.58, the outer edges of the two rails, so the corners
        // close.
        b.Box({-2.12f, 2.15f, 2.79f}, {0.06f, 0.86f, 0.04f});
        b.Box({-1.08f, 2.15f, 2.79f}, {0.06f, 0.86f, 0.04f});
        b.Box({-1.6f, 2.15f, 2.785f}, {0.04f, 0.8f, 0.03f});
        b.Box({-1.6f, 1.71f, 2.74f}, {1.2f, 0.03f, 0.1f});
        Add(reg, b);
    }
    {
        Builder b("Mesh/Workshop/Window");
        // There is no hole in the wall: the pane stands 5 mm in front of it. It is 1 cm larger
        // than the frame's opening on every side, which hides its edges.
        b.Box({-1.6f, 2.15f, 2.8f}, {1.0f, 0.76f, 0.01f});
        Add(reg, b);
    }
    {
        Builder b("Mesh/Workshop/BenchTop");
        // Lowered by half the 6 cm thickness, which puts the upper face exactly at kBenchTop.
        b.Slab(kBenchCentre + Vec3{0, -0.03f, 0}, {2.2f, 0.06f, 0.8f}, 0.012f);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Workshop/BenchFrame");
        // Four legs from the floor to the underside of the top: 0.91 - 0.06 = 0.85 high, centred
        // at half of that.
        for (float dx : {-1.0f, 1.0f})
            for (float dz : {-0.32f, 0.32f})
                b.Box({kBenchCentre.x + dx, (kBenchTop - 0.06f) * 0.5f, kBenchCentre.z + dz},
                      {0.07f, kBenchTop - 0.06f, 0.07f});
        b.Box({kBenchCentre.x, 0.24f, kBenchCentre.z}, {2.06f, 0.04f, 0.68f});  // shelf
        b.Box({kBenchCentre.x, kBenchTop - 0.1f, kBenchCentre.z - 0.33f}, {2.0f, 0.08f, 0.03f});
        Add(reg, b);
    }
    {
        // A box and a spare disc on the lower shelf.
        Builder b("Mesh/Workshop/ShelfBox");
        b.Slab({kBenchCentre.x - 0.55f, 0.36f, kBenchCentre.z}, {0.42f, 0.2f, 0.34f}, 0.01f);
        // This second box stands on the wall shelf, not under the bench. Its base at 1.73 sinks 5
        // mm into the shelf, whose top is at 1.735, so no gap shows.
        b.Slab({1.3f, 1.83f, 2.7f}, {0.26f, 0.2f, 0.18f}, 0.01f);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Workshop/ViceBody");
        // The jaws' point is the middle of the gap at the level of the jaws' upper edge: both jaws
        // are 6 cm high and centred 3 cm below it. Base and body are measured from the bench
        // instead, so raising kViceJaws alone would pull the jaws off the body.
        Vec3 v = kViceJaws;
        b.Slab({v.x, kBenchTop + 0.015f, v.z + 0.02f}, {0.2f, 0.03f, 0.2f}, 0.01f);
        b.Slab({v.x, kBenchTop + 0.08f, v.z + 0.05f}, {0.12f, 0.11f, 0.11f}, 0.01f);
        b.Slab({v.x, v.y - 0.03f, v.z + 0.045f}, {0.18f, 0.06f, 0.05f}, 0.006f);  // fixed jaw
        b.Slab({v.x, v.y - 0.03f, v.z - 0.045f}, {0.18f, 0.06f, 0.05f}, 0.006f);  // moving jaw
        b.Box({v.x, kBenchTop + 0.06f, v.z - 0.04f}, {0.1f, 0.07f, 0.12f});
        Add(reg, b);
    }
    {
        Builder b("Mesh/Workshop/ViceSteel");
        Vec3 v = kViceJaws;
        // Each plate stands 5 mm out of its jaw, narrowing the opening from 40 to 30 mm.
        b.Box({v.x, v.y - 0.012f, v.z + 0.018f}, {0.18f, 0.024f, 0.006f});  // jaw plates
        b.Box({v.x, v.y - 0.012f, v.z - 0.018f}, {0.18f, 0.024f, 0.006f});
        // The screw starts at the moving jaw's outer face and runs towards the viewer; the cross
        // bar and its end knobs sit at its far end, 5 cm in front of the bench's edge.
        b.Prism({v.x, v.y - 0.045f, v.z - 0.07f}, {v.x, v.y - 0.045f, v.z - 0.2f}, 0.011f, 0.011f,
                8);
        b.Prism({v.x - 0.11f, v.y - 0.045f, v.z - 0.2f}, {v.x + 0.11f, v.y - 0.045f, v.z - 0.2f},
                0.007f, 0.007f, 6);
        for (float dx : {-0.115f, 0.115f})
            b.Ball({v.x + dx, v.y - 0.045f, v.z - 0.2f}, {0.014f, 0.014f, 0.014f}, 6, 3);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Workshop/Cabinet");
        b.Slab({-1.3f, 0.48f, 2.45f}, {0.8f, 0.96f, 0.6f}, 0.01f);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Workshop/CabinetTrim");
        // Each pass makes a dividing line and, 6 cm above it, the handle of the drawer over that
        // line. The last handle, at 0.92, still clears the cabinet's top at 0.96.
        for (float y : {0.2f, 0.44f, 0.66f, 0.86f}) {
            b.Box({-1.3f, y, 2.145f}, {0.74f, 0.012f, 0.01f});
            b.Box({-1.3f, y + 0.06f, 2.14f}, {0.18f, 0.025f, 0.02f});  // handles
        }
        b.Box({-1.3f, 0.97f, 2.45f}, {0.82f, 0.02f, 0.62f});  // top
        Add(reg, b);
    }
    {
        Builder b("Mesh/Workshop/Pegboard");
        b.Slab({-0.05f, 1.62f, 2.79f}, {1.5f, 0.8f, 0.02f}, 0.0f);
        Add(reg, b);
    }
    {
        // Tools hanging on the board: spanners, a hammer head, pliers.
        Builder b("Mesh/Workshop/Tools");
        float x = -0.6f;
        // Four spanners of growing length, all centred at height 1.62 and 8 cm apart; the prisms
        // at the two ends form their heads.
        for (float len : {0.18f, 0.22f, 0.26f, 0.3f}) {
            b.Box({x, 1.62f, 2.77f}, {0.018f, len, 0.008f});
            b.Prism({x, 1.62f + len * 0.5f, 2.77f}, {x, 1.62f + len * 0.5f, 2.762f}, 0.02f, 0.02f,
                    6);
            b.Prism({x, 1.62f - len * 0.5f, 2.77f}, {x, 1.62f - len * 0.5f, 2.762f}, 0.017f, 0.017f,
                    6);
            x += 0.08f;
        }
        b.Box({0.15f, 1.8f, 2.765f}, {0.11f, 0.04f, 0.035f});
        b.Prism({0.38f, 1.45f, 2.77f}, {0.33f, 1.7f, 2.77f}, 0.01f, 0.012f, 5);
        b.Prism({0.42f, 1.45f, 2.77f}, {0.47f, 1.7f, 2.77f}, 0.01f, 0.012f, 5);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Workshop/Handles");
        // Apart from the steel because the material differs. The hammer's handle reaches 1 cm into
        // its head, and the pliers' grips start at the same points as their steel arms (x 0.38 and
        // 0.42, y 1.45), so move both meshes together.
        b.Box({0.15f, 1.68f, 2.77f}, {0.025f, 0.22f, 0.02f});
        b.Prism({0.38f, 1.45f, 2.77f}, {0.35f, 1.32f, 2.77f}, 0.013f, 0.013f, 5);
        b.Prism({0.42f, 1.45f, 2.77f}, {0.45f, 1.32f, 2.77f}, 0.013f, 0.013f, 5);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Workshop/Shelf");
        b.Box({1.3f, 1.72f, 2.7f}, {1.0f, 0.03f, 0.26f});
        for (float dx : {-0.42f, 0.42f})
            b.Box({1.3f + dx, 1.64f, 2.78f}, {0.03f, 0.14f, 0.1f});
        Add(reg, b);
    }
    {
        Builder b("Mesh/Workshop/Cans");
        // The cans start at 1.735, the upper face of the shelf.
        b.Prism({0.95f, 1.735f, 2.68f}, {0.95f, 1.87f, 2.68f}, 0.05f, 0.05f, 8);
        b.Prism({1.62f, 1.735f, 2.7f}, {1.62f, 1.83f, 2.7f}, 0.045f, 0.045f, 8);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Workshop/LampShade");
        b.Prism(kLampAt + Vec3{0, 1.45f, 0}, kLampAt + Vec3{0, 0.18f, 0}, 0.006f, 0.006f, 5);
        // A cone widening from 0.045 to 0.22 at the rim; the rod ends 2 cm inside its narrow top,
        // so the joint is hidden.
        b.Prism(kLampAt + Vec3{0, 0.2f, 0}, kLampAt, 0.045f, 0.22f, 10);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Workshop/LampBulb");
        b.Ball(kLampAt + Vec3{0, -0.01f, 0}, {0.06f, 0.05f, 0.06f}, 8, 4);
        // A thin glowing disc across the rim, slightly narrower than the shade, makes the whole
        // opening look lit from below.
        b.Prism(kLampAt + Vec3{0, 0.002f, 0}, kLampAt + Vec3{0, -0.004f, 0}, 0.2f, 0.2f, 10);
        Add(reg, b);
    }
    // Objects to grind, in the jaws' frame.
    {
        Builder b("Mesh/Object/Pipe");
        // The top of the pipe is at 0.04 + 0.021 = 0.061, level with the cut point's height of
        // 0.06. A change of radius or axis must keep that match.
        b.Prism({-0.22f, 0.04f, 0}, {0.34f, 0.04f, 0}, 0.021f, 0.021f, 12);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Object/PipeBore");
        // The pipe is solid; this thinner, darker rod sticks out 1.5 mm at both ends and reads as
        // the hole, leaving a 4.5 mm ring of steel around it.
        b.Prism({-0.2215f, 0.04f, 0}, {0.3415f, 0.04f, 0}, 0.0165f, 0.0165f, 12);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Object/PipeMark");
        // A 6 mm band centred on the cut, 0.6 mm proud of the pipe. It has the pipe's 12 sides so
        // that the facets line up and the pipe doesn't poke through.
        b.Prism({kCutOffset.x - 0.003f, 0.04f, 0}, {kCutOffset.x + 0.003f, 0.04f, 0}, 0.0216f,
                0.0216f, 12);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Object/BoltBlock");
        b.Slab({0.01f, 0.02f, 0}, {0.18f, 0.1f, 0.06f}, 0.004f);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Object/Bolt");
        // Lowers the axis by the shank's radius, so that its upper side is at the cut height. The
        // cut at x = 0.16 falls on the bare shank between the nut, which ends at 0.126, and the
        // head, which starts at 0.235.
        float y = kCutOffset.y - 0.012f;
        b.Prism({0.09f, y, 0}, {0.235f, y, 0}, 0.012f, 0.012f, 10);
        b.Prism({0.1f, y, 0}, {0.126f, y, 0}, 0.022f, 0.022f, 6);    // the seized nut
        b.Prism({0.235f, y, 0}, {0.255f, y, 0}, 0.024f, 0.024f, 6);  // head
        Add(reg, b);
    }
    {
        Builder b("Mesh/Object/BoltRust");
        float y = kCutOffset.y - 0.012f;
        const Vec3 spots[] = {{0.11f, y + 0.018f, -0.012f}, {0.122f, y - 0.016f, 0.014f},
                              {0.15f, y + 0.009f, 0.006f},  {0.19f, y - 0.008f, -0.009f},
                              {0.245f, y + 0.017f, 0.012f}, {0.2f, y + 0.01f, 0.005f},
                              {0.105f, y, 0.021f}};
        for (Vec3 s : spots)
            b.Ball(s, {0.008f, 0.006f, 0.008f}, 6, 3);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Object/WeldPlates");
        // The plates meet at x = 0.16 (0.02 + 0.14 and 0.25 - 0.09), the cut point. These are
        // plain numbers, so a change to kCutOffset.x moves the bead and the tint but not this
        // joint.
        b.Slab({0.02f, 0.025f, 0}, {0.28f, 0.05f, 0.04f}, 0.0f);
        b.Slab({0.25f, 0.025f, 0}, {0.18f, 0.05f, 0.04f}, 0.0f);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Object/WeldBead");
        // Seven beads across the plates. The limit is a touch over 0.018 because the summed steps
        // may land slightly above it and lose the last one.
        for (float z = -0.018f; z <= 0.0181f; z += 0.006f)
            b.Ball({kCutOffset.x, 0.052f, z}, {0.011f, 0.009f, 0.0055f}, 7, 3);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Object/HeatTint");
        // Rises 0.7 mm above the plates, enough to be drawn over them, and reaches 2.5 cm to
        // either side of the seam.
        b.Box({kCutOffset.x, 0.0502f, 0}, {0.05f, 0.001f, 0.04f});
        Add(reg, b);
    }
    // The loadout button.
    {
        Builder b("Mesh/Button/Post");
        b.Prism({0, 0, 0}, {0, 0.02f, 0}, 0.07f, 0.06f, 10);
        // The pole ends at 0.24, inside the sign, whose lower edge is at 0.21.
        b.Prism({0, 0.02f, 0}, {0, 0.24f, 0}, 0.012f, 0.012f, 6);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Button/Rim");
        b.Prism({0, 0.36f, 0.012f}, {0, 0.36f, -0.008f}, 0.15f, 0.15f, 20);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Button/Face");
        // The turn of -90 degrees about x takes the builder's +y to -z, the side the player looks
        // from. The face lies 0.5 mm in front of the rim, and its smaller radius leaves 12 mm of
        // rim showing.
        b.At({0, 0.36f, -0.0085f}, Quat::AngleAxis(-90, {1, 0, 0}));
        b.DiscFace({0, 0, 0}, 0.138f, 24, false);
        Add(reg, b);
    }
}

// Group nodes such as Bench and Vice stay at the workshop's origin, because their meshes already
// carry their positions; giving such a node an offset would shift its parts away from the
// constants. The spots handed back are nodes in this tree.
Workshop BuildWorkshop(eng::Scene& scene, eng::Transform* parent) {
    const std::string_view who = GS_CALLER;
    using kit3d::Node;
    using kit3d::Part;
    // Declared before the first Node, so it spans the whole build and ends on return.
    eng::BuildScope scope(scene);
    Workshop w;
    w.root = Node(scene, parent, "Workshop");
    eng::Transform* t = &w.root->transform();
    Part(scene, t, "Floor", "Mesh/Workshop/Floor", "Floor", who);
    Part(scene, t, "FloorBoards", "Mesh/Workshop/FloorBoards", "WoodDark", who);
    Part(scene, t, "Walls", "Mesh/Workshop/Walls", "Wall", who);
    Part(scene, t, "Ceiling", "Mesh/Workshop/Ceiling", "WoodDark", who);
    Part(scene, t, "WallTrim", "Mesh/Workshop/WallTrim", "WallTrim", who);
    Part(scene, t, "Window", "Mesh/Workshop/Window", "Window", who);
    eng::SceneObject* bench = Node(scene, t, "Bench");
    Part(scene, &bench->transform(), "Top", "Mesh/Workshop/BenchTop", "Wood", who);
    Part(scene, &bench->transform(), "Frame", "Mesh/Workshop/BenchFrame", "WoodDark", who);
    Part(scene, &bench->transform(), "Boxes", "Mesh/Workshop/ShelfBox", "Cardboard", who);
    eng::SceneObject* vice = Node(scene, t, "Vice");
    Part(scene, &vice->transform(), "Body", "Mesh/Workshop/ViceBody", "ViceBlue", who);
    Part(scene, &vice->transform(), "Steel", "Mesh/Workshop/ViceSteel", "SteelDark", who);
    // The jaws hang under the vice and the cut point under the root. They agree only through the
    // constants (1.1 + 0.16 = 1.26 in x), so moving one node at run time doesn't take the other
    // along.
    w.viceJaws = &Node(scene, &vice->transform(), "Jaws", kViceJaws)->transform();
    w.cutPoint = &Node(scene, t, "CutPoint", kCutPoint)->transform();
    eng::SceneObject* cabinet = Node(scene, t, "Cabinet");
    Part(scene, &cabinet->transform(), "Body", "Mesh/Workshop/Cabinet", "RedPaint", who);
    Part(scene, &cabinet->transform(), "Trim", "Mesh/Workshop/CabinetTrim", "Iron", who);
    eng::SceneObject* wall = Node(scene, t, "Pegboard");
    Part(scene, &wall->transform(), "Board", "Mesh/Workshop/Pegboard", "Pegboard", who);
    Part(scene, &wall->transform(), "Tools", "Mesh/Workshop/Tools", "SteelDark", who);
    Part(scene, &wall->transform(), "Handles", "Mesh/Workshop/Handles", "WoodDark", who);
    Part(scene, &wall->transform(), "Shelf", "Mesh/Workshop/Shelf", "Wood", who);
    Part(scene, &wall->transform(), "Cans", "Mesh/Workshop/Cans", "NylonTrim", who);
    eng::SceneObject* lamp = Node(scene, t, "Lamp");
    Part(scene, &lamp->transform(), "Shade", "Mesh/Workshop/LampShade", "LampShade", who);
    Part(scene, &lamp->transform(), "Bulb", "Mesh/Workshop/LampBulb", "LampGlow", who);

    // Lies 5.1 cm above the bench top, leaving room for the grinder's body below its origin, and 7
    // cm in from the front edge.
    w.grinderStand =
        &Node(scene, t, "GrinderStand", {0.42f, kBenchTop + 0.051f, 2.02f}, Quat::Euler(0, 62, 0))
             ->transform();
    w.buttonSpot = &Node(scene, t, "ButtonSpot", {-0.1f, kBenchTop, 2.2f})->transform();
    // On the floor, 40 cm in front of the bench's edge at z = 1.95.
    w.modelSpot = &Node(scene, t, "ModelSpot", {-0.5f, 0.0f, 1.55f})->transform();

    // Warm key light from the lamp's side, over a warm ambient.
    eng::SceneObject* light =
        Node(scene, t, "WorkshopLight", {}, Quat::LookAlong(Vec3{0.35f, -0.8f, 0.5f}.Normalized()));
    w.light = light->Add<eng::Light>();
    w.light->color = {1.0f, 0.86f, 0.66f, 1};
    w.light->intensity = 1.0f;
    // Keeps the sides turned away from the key light from going black.
    w.light->ambient = {0.36f, 0.32f, 0.3f, 1};
    return w;
}

// The parent should be the workshop's viceJaws, as the meshes are modelled around that point. An
// unknown id still yields a node, so the caller has a root to work with.
eng::SceneObject* BuildGrindingObject(eng::Scene& scene, eng::Transform* parent, int32_t id) {
    using kit3d::Node;
    using kit3d::Part;
    const std::string_view who = GS_CALLER;
    eng::BuildScope scope(scene);
    switch (id) {
        case 0: {
            eng::SceneObject* root = Node(scene, parent, "SteelPipe");
            Part(scene, &root->transform(), "Bore", "Mesh/Object/PipeBore", "Iron", who);
            Part(scene, &root->transform(), "Pipe", "Mesh/Object/Pipe", "Steel", who);
            Part(scene, &root->transform(), "Mark", "Mesh/Object/PipeMark", "Chalk", who);
            return root;
        }
        case 1: {
            eng::SceneObject* root = Node(scene, parent, "RustedBolt");
            Part(scene, &root->transform(), "Block", "Mesh/Object/BoltBlock", "SteelDark", who);
            Part(scene, &root->transform(), "Bolt", "Mesh/Object/Bolt", "Rust", who);
            Part(scene, &root->transform(), "Rust", "Mesh/Object/BoltRust", "RustDark", who);
            return root;
        }
        case 2: {
            eng::SceneObject* root = Node(scene, parent, "WeldSeam");
            Part(scene, &root->transform(), "Plates", "Mesh/Object/WeldPlates", "SteelDark", who);
            Part(scene, &root->transform(), "Tint", "Mesh/Object/HeatTint", "HeatTint", who);
            Part(scene, &root->transform(), "Bead", "Mesh/Object/WeldBead", "Weld", who);
            return root;
        }
        default:
            GS_LOG_HERE("no object with id " + std::to_string(id) + "; building an empty one");
            return Node(scene, parent, "GrindingObject" + std::to_string(id));
    }
}

LoadoutButton BuildLoadoutButton(eng::Scene& scene, eng::Transform* parent) {
    using kit3d::Node;
    using kit3d::Part;
    const std::string_view who = GS_CALLER;
    eng::BuildScope scope(scene);
    LoadoutButton b;
    b.root = Node(scene, parent, "LoadoutButton");
    eng::Transform* t = &b.root->transform();
    Part(scene, t, "Post", "Mesh/Button/Post", "ButtonPost", who);
    Part(scene, t, "Rim", "Mesh/Button/Rim", "Print", who);
    Part(scene, t, "Face", "Mesh/Button/Face", "ButtonFace", who);
    b.shape = b.root->Add<eng::HitBox>();
    // The box spans heights 0.08 to 0.52, taking in the sign (0.21 to 0.51) and most of the pole
    // but not the foot, and is 1 cm wider than the rim on either side.
    b.shape->center = {0, 0.3f, 0};
    b.shape->size = {0.32f, 0.44f, 0.08f};
    b.button = b.root->Add<Button3D>();
    return b;
}

}  // namespace art
