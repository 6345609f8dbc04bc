// The workshop: floor, walls, the bench with its vice, a hanging lamp, shelves, the grinder
// shown at the loadout view with the 3D button that opens the loadout, and the three objects
// to grind (each hidden until an attempt shows the chosen one).

#include "game/scene/Workshop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "game/effects/BouncingArrow.h"
#include "game/input/Button3D.h"
#include "game/input/ButtonPressGestureRecognizer.h"
#include "game/scene/AssetNames.h"
#include "game/scene/GrinderModel.h"
#include "game/scene/SceneParts.h"

namespace scene {

namespace {

using eng::Mesh;
using eng::Vec3;
using layout::kMetre;

constexpr eng::Rgba kConcrete{0.40f, 0.38f, 0.36f, 1};
constexpr eng::Rgba kWall{0.58f, 0.48f, 0.37f, 1};
constexpr eng::Rgba kWallLow{0.36f, 0.30f, 0.25f, 1};
constexpr eng::Rgba kWood{0.60f, 0.39f, 0.21f, 1};
constexpr eng::Rgba kWoodDark{0.42f, 0.26f, 0.14f, 1};
constexpr eng::Rgba kSteel{0.28f, 0.30f, 0.33f, 1};
constexpr eng::Rgba kViceBlue{0.18f, 0.33f, 0.50f, 1};
constexpr eng::Rgba kPipe{0.55f, 0.57f, 0.60f, 1};
constexpr eng::Rgba kRust{0.55f, 0.27f, 0.12f, 1};
constexpr eng::Rgba kPlate{0.45f, 0.47f, 0.50f, 1};
constexpr eng::Rgba kWeld{0.33f, 0.30f, 0.28f, 1};

void BuildRoom(const eng::Parent& root) {
    Part(root, "Floor", Mesh::Box({30, 0.2f, 26}), kConcrete, {0, layout::kFloorY - 0.1f, 4});
    Part(root, "BackWall", Mesh::Box({30, 14, 0.3f}), kWall, {0, layout::kFloorY + 7, 7.2f});
    Part(root, "WallBand", Mesh::Box({30, 2.4f, 0.32f}), kWallLow,
         {0, layout::kFloorY + 1.2f, 7.18f});
    Part(root, "LeftWall", Mesh::Box({0.3f, 14, 26}), kWall, {-9.5f, layout::kFloorY + 7, 4});
    // Shelves with boxes on the back wall, a pegboard over the bench.
    auto shelf = eng::Spawn(root, "Shelf").At({2.6f, layout::kFloorY, 6.6f});
    for (int i = 0; i < 3; ++i) {
        float y = 1.4f + 1.5f * static_cast<float>(i);
        Part(shelf, "Board" + std::to_string(i), Mesh::Box({3.6f, 0.12f, 0.9f}), kWoodDark,
             {0, y, 0});
        Part(shelf, "Crate" + std::to_string(i), Mesh::Box({0.9f, 0.7f, 0.7f}),
             i == 1 ? eng::Rgba{0.75f, 0.33f, 0.12f, 1} : eng::Rgba{0.30f, 0.42f, 0.52f, 1},
             {-0.9f + 0.8f * static_cast<float>(i), y + 0.41f, 0});
    }
    Part(shelf, "PostL", Mesh::Box({0.12f, 5, 0.12f}), kSteel, {-1.75f, 2.5f, 0.35f});
    Part(shelf, "PostR", Mesh::Box({0.12f, 5, 0.12f}), kSteel, {1.75f, 2.5f, 0.35f});
    Part(root, "Pegboard", Mesh::Box({4.4f, 2.2f, 0.08f}), kWoodDark,
         {layout::kBenchCentre.x, layout::kBenchCentre.y + 2.2f, 7.0f});
    for (int i = 0; i < 4; ++i)
        Part(root, "Tool" + std::to_string(i), Mesh::Box({0.14f, 0.9f - 0.12f * i, 0.06f}),
             i % 2 ? kSteel : kViceBlue,
             {layout::kBenchCentre.x - 1.4f + 0.9f * i, layout::kBenchCentre.y + 2.2f, 6.92f});
    // The lamp over the bench; its bulb shines without shading.
    auto lamp =
        eng::Spawn(root, "Lamp")
            .At({layout::kVice.x + 0.6f, layout::kBenchCentre.y + 3.6f, layout::kVice.z + 0.2f});
    Part(lamp, "Cord", Mesh::Cylinder(0.02f, 3.0f, 6), kSteel, {0, 1.5f, 0});
    Part(lamp, "Shade", Mesh::Cone(0.55f, 0.45f, 12), {0.18f, 0.20f, 0.18f, 1}, {0, 0, 0});
    auto bulb =
        Part(lamp, "Bulb", Mesh::Sphere(0.16f, 10, 6), {1, 0.86f, 0.55f, 1}, {0, -0.22f, 0});
    if (auto* r = bulb.Get<eng::MeshRenderer>())
        r->sharedMaterial =
            eng::Material::Make("LampBulb", eng::Shader::kUnlitColor, {1, 0.88f, 0.6f, 1});
}

void BuildBench(const eng::Parent& root) {
    const Vec3 top = layout::kBenchCentre;
    auto bench = eng::Spawn(root, "Bench").At(top);
    Part(bench, "Top", Mesh::Box({2.1f * kMetre, 0.12f, 0.8f * kMetre}), kWood, {0, -0.06f, 0});
    float legY = (layout::kFloorY - top.y) * 0.5f;
    float legH = top.y - layout::kFloorY - 0.12f;
    for (int i = 0; i < 4; ++i) {
        float x = (i % 2 ? 1 : -1) * 0.95f * kMetre;
        float z = (i / 2 ? 1 : -1) * 0.33f * kMetre;
        Part(bench, "Leg" + std::to_string(i), Mesh::Box({0.14f, legH, 0.14f}), kSteel,
             {x, legY, z});
    }
    Part(bench, "Shelf", Mesh::Box({2.0f * kMetre, 0.08f, 0.7f * kMetre}), kWoodDark,
         {0, legY - 0.4f, 0});
    // The vice, its jaws across the work point.
    const Vec3 v = layout::kVice - top;
    auto vice = eng::Spawn(bench, "Vice").At(v);
    Part(vice, "Base", Mesh::Box({0.5f, 0.12f, 0.6f}), kViceBlue, {0, 0.06f, 0});
    Part(vice, "Body", Mesh::Box({0.36f, 0.26f, 0.5f}), kViceBlue, {0, 0.25f, 0});
    Part(vice, "JawBack", Mesh::Box({0.5f, 0.2f, 0.1f}), kSteel, {0, 0.43f, 0.16f});
    Part(vice, "JawFront", Mesh::Box({0.5f, 0.2f, 0.1f}), kSteel, {0, 0.43f, -0.16f});
    Part(vice, "Screw", Mesh::Cylinder(0.03f, 0.5f, 8), kSteel, {0, 0.28f, -0.45f}, {90, 0, 0});
    Part(vice, "Handle", Mesh::Cylinder(0.02f, 0.5f, 6), kSteel, {0, 0.28f, -0.7f}, {0, 0, 90});
}

// The objects to grind, each hidden until an attempt shows it, all worked at kWorkPoint.
void BuildWorkPieces(GameScene& s, const eng::Parent& root) {
    const Vec3 p = layout::kWorkPoint;
    auto pipe = eng::Spawn(root, "SteelPipe").At(p).Hidden();
    Part(pipe, "Pipe", Mesh::Cylinder(0.12f, 2.6f, 12), kPipe, {-0.5f, -0.12f, 0}, {0, 0, 90});
    Part(pipe, "Mark", Mesh::Cylinder(0.125f, 0.02f, 12), {0.9f, 0.9f, 0.85f, 1}, {0, -0.12f, 0},
         {0, 0, 90});
    auto bolt = eng::Spawn(root, "RustedBolt").At(p).Hidden();
    Part(bolt, "Bracket", Mesh::Box({0.9f, 0.5f, 0.14f}), kRust, {0, -0.25f, 0.1f});
    Part(bolt, "Shank", Mesh::Cylinder(0.07f, 0.5f, 8), kRust, {0, -0.12f, -0.1f}, {90, 0, 0});
    Part(bolt, "Nut", Mesh::Cylinder(0.13f, 0.1f, 6), {0.40f, 0.22f, 0.12f, 1}, {0, -0.12f, -0.2f},
         {90, 0, 0});
    auto plate = eng::Spawn(root, "WeldSeam").At(p).Hidden();
    Part(plate, "PlateA", Mesh::Box({0.8f, 0.06f, 0.9f}), kPlate, {-0.42f, -0.05f, 0});
    Part(plate, "PlateB", Mesh::Box({0.8f, 0.06f, 0.9f}), kPlate, {0.42f, -0.05f, 0});
    Part(plate, "Seam", Mesh::Box({0.08f, 0.08f, 0.92f}), kWeld, {0, -0.02f, 0});
    for (auto* o : {pipe.object(), bolt.object(), plate.object()})
        s.grindingObjects.push_back(o);
}

// The grinder on the bench and, over it, the sign that opens the loadout when tapped.
void BuildLoadoutButton(GameScene& s, const eng::Parent& root) {
    auto stand = eng::Spawn(root, "GrinderStand").At(layout::kGrinderStand);
    Part(stand, "Crate", Mesh::Box({1.3f, layout::kStandHeight, 0.9f}), kWoodDark,
         {0, layout::kStandHeight * 0.5f, 0});
    Part(stand, "Lid", Mesh::Box({1.4f, 0.08f, 1.0f}), kWood, {0, layout::kStandHeight, 0});
    auto grinder = eng::Spawn(root, "DisplayGrinder")
                       .At(layout::kDisplayGrinder)
                       .Rotate({0, 160, 0})
                       .Scale(kMetre * 1.2f);
    BuildGrinder(grinder, "Grinder", SideHandle::Left, true);
    s.grinder = grinder.object();

    auto button = eng::Spawn(root, "LoadoutButton").At(layout::kLoadoutButton);
    button.Add<Button3D>([&](Button3D& b) { s.showLoadoutButtonItem = &b; })
        .Add<eng::BoxCollider>([](eng::BoxCollider& c) {
            c.size = {1.6f, 1.3f, 0.4f};
        });
    // The sign bobs up and down over the grinder; its picture is the art's, else a shape.
    auto bob = eng::Spawn(button, "Bob").Add<BouncingArrow>([](BouncingArrow& a) {
        a.pos1 = {0, 0, 0};
        a.pos2 = {0, 0.18f, 0};
        a.loopDuration = 1.4f;
    });
    if (auto sign = SpriteOrNull(names::kGearUpSign)) {
        eng::Spawn(bob, "Sign").Add<eng::SpriteRenderer>([&](eng::SpriteRenderer& r) {
            r.sprite = sign;
        });
    } else {
        Part(bob, "Board", Mesh::Box({1.3f, 0.7f, 0.08f}), {0.96f, 0.62f, 0.13f, 1}, {0, 0.2f, 0});
        Part(bob, "Arrow", Mesh::Cone(0.22f, 0.36f, 4), {0.96f, 0.62f, 0.13f, 1}, {0, -0.38f, 0},
             {180, 0, 0});
    }
    // Touches pick 3D objects through the main camera.
    eng::Spawn(root, "TouchInput")
        .Add<ButtonPressGestureRecognizer>([](ButtonPressGestureRecognizer& g) { g.use3D = true; });
}

}  // namespace

void BuildWorkshop(GameScene& s, eng::Scene& scene) {
    auto root = eng::Spawn(scene, "Workshop");
    BuildRoom(root);
    BuildBench(root);
    BuildWorkPieces(s, root);
    BuildLoadoutButton(s, root);
}

}  // namespace scene
