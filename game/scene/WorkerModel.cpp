// The worker on the loadout screen, who wears the front item of each carousel. Built in metres
// inside children scaled to the model's units, in the child order the loadout screen relies on:
//   0 Body, 1 Aprons (one per apron, catalogue order), 2 FacePieces (one per face item),
//   3 Poses: node 0 the arms before a grip is chosen, node k + 1 the grip at list position k,
//     each node's first child "Gloves" holding one variant per glove item (catalogue order).
// The model's box shape (its drag area on the confirmation) starts disabled.

#include "game/scene/WorkerModel.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/StaticData.h"
#include "game/effects/ModelViewRotation.h"
#include "game/scene/GrinderModel.h"
#include "game/scene/SceneParts.h"
#include "game/scene/Workshop.h"

namespace scene {

namespace {

using eng::Mesh;
using eng::Vec3;

// The model's units per metre: the model is 0.29 units tall at 1.8 m.
constexpr float kUnit = 0.29f / 1.8f;

constexpr eng::Rgba kSkin{0.89f, 0.68f, 0.53f, 1};
constexpr eng::Rgba kHair{0.25f, 0.16f, 0.10f, 1};
constexpr eng::Rgba kTrousers{0.20f, 0.26f, 0.36f, 1};
constexpr eng::Rgba kShirt{0.46f, 0.50f, 0.55f, 1};
constexpr eng::Rgba kBoots{0.18f, 0.13f, 0.10f, 1};
constexpr eng::Rgba kLeather{0.52f, 0.33f, 0.18f, 1};
constexpr eng::Rgba kLeatherDark{0.36f, 0.22f, 0.12f, 1};
constexpr eng::Rgba kNylon{0.10f, 0.46f, 0.78f, 1};
constexpr eng::Rgba kCotton{0.93f, 0.92f, 0.88f, 1};
constexpr eng::Rgba kRubber{0.96f, 0.80f, 0.16f, 1};
constexpr eng::Rgba kShield{0.70f, 0.85f, 0.90f, 1};
constexpr eng::Rgba kFrame{0.15f, 0.15f, 0.16f, 1};
constexpr eng::Rgba kCap{0.78f, 0.16f, 0.14f, 1};

// The ids of a category's items, in catalogue order.
std::vector<int> Ids(const StaticData* catalogue, LoadoutObjectType type) {
    std::vector<int> ids;
    if (catalogue)
        for (const LoadoutItemInfo& item : catalogue->ListOf(type))
            ids.push_back(item.id);
    return ids;
}

eng::Spawned Group(const eng::Parent& parent, std::string name) {
    return eng::Spawn(parent, std::move(name)).Scale(kUnit);
}

// A limb from one point to another (a capsule along the segment).
void Limb(const eng::Parent& parent, std::string name, Vec3 from, Vec3 to, float radius,
          eng::Rgba color) {
    Vec3 d = to - from;
    float len = d.Length();
    auto limb = Part(parent, std::move(name), Mesh::Capsule(radius, len + 2 * radius, 8, 2), color,
                     (from + to) * 0.5f);
    if (len > 1e-5f)
        limb->transform().localRotation =
            eng::Quat::LookRotation(d * (1 / len)) * eng::Quat::Euler(90, 0, 0);
}

// Hands of one pose: a mitten for each hand position.
void Hand(const eng::Parent& parent, std::string name, Vec3 at, eng::Rgba color, float grow) {
    Part(parent, std::move(name), Mesh::Box({0.085f + grow, 0.1f + grow, 0.05f + grow}), color, at);
}

struct PoseShape {
    Vec3 rightHand, leftHand;  // worker's right is -x (the worker faces -z)
    bool holds = false;
    SideHandle handle = SideHandle::None;
};

constexpr Vec3 kRightShoulder{-0.25f, 1.44f, 0};
constexpr Vec3 kLeftShoulder{0.25f, 1.44f, 0};

// Node 0: arms down. Grips in catalogue order are matched by id (0 both hands, 1 one hand,
// 2 hand by the disc, 3 both hands with the handle on the left).
PoseShape ShapeForGrip(int id) {
    constexpr Vec3 grinderAt{0.02f, 1.12f, -0.34f};
    switch (id) {
        case 0:
            return {{-0.16f, 1.12f, -0.36f}, {0.12f, 1.12f, -0.42f}, true, SideHandle::Left};
        case 1:
            return {{-0.16f, 1.12f, -0.36f}, {0.30f, 0.80f, 0.02f}, true, SideHandle::None};
        case 3:
            return {{0.16f, 1.12f, -0.36f}, {-0.12f, 1.12f, -0.42f}, true, SideHandle::Right};
        case 2:
            return {{-0.16f, 1.12f, -0.36f},
                    {grinderAt.x - 0.02f, 1.07f, -0.40f},
                    true,
                    SideHandle::None};
        default:
            return {{-0.30f, 0.80f, 0.02f}, {0.30f, 0.80f, 0.02f}, false, SideHandle::None};
    }
}

void BuildPose(const eng::Parent& poses, std::string name, const PoseShape& shape,
               const std::vector<int>& gloveIds) {
    auto node = eng::Spawn(poses, std::move(name));
    // First child: the glove variants, in glove catalogue order, each dressed by its id.
    auto gloves = eng::Spawn(node, "Gloves");
    for (size_t i = 0; i < gloveIds.size(); ++i) {
        const int id = gloveIds[i];
        auto v = eng::Spawn(gloves, VariantName(LoadoutObjectType::HandGear, id));
        eng::Rgba c = id == 0 ? kLeather : id == 1 ? kRubber : kSkin;
        float grow = id == 0 || id == 1 ? 0.02f : 0.0f;
        Hand(v, "RightHand", shape.rightHand, c, grow);
        Hand(v, "LeftHand", shape.leftHand, c, grow);
        if (id == 0) {  // close-fitting cuffs of the leather gloves
            Part(v, "RightCuff", Mesh::Box({0.1f, 0.06f, 0.07f}), kLeatherDark,
                 shape.rightHand + Vec3{0, 0.07f, 0});
            Part(v, "LeftCuff", Mesh::Box({0.1f, 0.06f, 0.07f}), kLeatherDark,
                 shape.leftHand + Vec3{0, 0.07f, 0});
        } else if (id == 1) {  // loose rubber cuffs
            Part(v, "RightCuff", Mesh::Cone(0.08f, 0.1f, 8), kRubber,
                 shape.rightHand + Vec3{0, 0.09f, 0});
            Part(v, "LeftCuff", Mesh::Cone(0.08f, 0.1f, 8), kRubber,
                 shape.leftHand + Vec3{0, 0.09f, 0});
        }
        if (i != 0) v->SetActive(false);
    }
    auto arms = eng::Spawn(node, "Arms");
    Limb(arms, "RightArm", kRightShoulder, shape.rightHand + Vec3{0, 0.05f, 0}, 0.045f, kShirt);
    Limb(arms, "LeftArm", kLeftShoulder, shape.leftHand + Vec3{0, 0.05f, 0}, 0.045f, kShirt);
    if (shape.holds) {
        // The grinder held across the body, disc out to the worker's left.
        auto g = eng::Spawn(node, "GrinderHold").At({0.14f, 1.10f, -0.40f}).Rotate({0, 180, 0});
        BuildGrinder(g, "Grinder", shape.handle, false);
    }
}

}  // namespace

void BuildWorkerModel(GameScene& s, eng::Scene& scene) {
    StaticData* catalogue = s.catalogue.Get();
    auto model = eng::Spawn(scene, "Model")
                     .At(layout::kModelPosition)
                     .Rotate({0, 28, 0})
                     .Scale(layout::kModelScale)
                     .Hidden();
    s.model = model.object();

    // 0: body.
    auto body = Group(model, "Body");
    Part(body, "BootR", Mesh::Box({0.12f, 0.1f, 0.28f}), kBoots, {-0.11f, 0.05f, -0.03f});
    Part(body, "BootL", Mesh::Box({0.12f, 0.1f, 0.28f}), kBoots, {0.11f, 0.05f, -0.03f});
    Part(body, "LegR", Mesh::Capsule(0.075f, 0.86f, 8, 2), kTrousers, {-0.11f, 0.52f, 0});
    Part(body, "LegL", Mesh::Capsule(0.075f, 0.86f, 8, 2), kTrousers, {0.11f, 0.52f, 0});
    Part(body, "Hips", Mesh::Box({0.36f, 0.16f, 0.22f}), kTrousers, {0, 0.94f, 0});
    Part(body, "Torso", Mesh::Box({0.42f, 0.52f, 0.24f}), kShirt, {0, 1.24f, 0});
    Part(body, "Shoulders", Mesh::Box({0.54f, 0.1f, 0.24f}), kShirt, {0, 1.45f, 0});
    Part(body, "Neck", Mesh::Cylinder(0.05f, 0.1f, 8), kSkin, {0, 1.53f, 0});
    Part(body, "Head", Mesh::Sphere(0.12f, 10, 7), kSkin, {0, 1.67f, 0});
    Part(body, "Hair", Mesh::Box({0.23f, 0.07f, 0.23f}), kHair, {0, 1.77f, 0.02f});
    Part(body, "EyeR", Mesh::Box({0.025f, 0.025f, 0.01f}), kFrame, {-0.045f, 1.69f, -0.115f});
    Part(body, "EyeL", Mesh::Box({0.025f, 0.025f, 0.01f}), kFrame, {0.045f, 1.69f, -0.115f});

    // 1: aprons, one per apron item in catalogue order, each dressed by its id (0 the leather
    // apron, 1 the nylon jacket, any other a T-shirt).
    auto aprons = Group(model, "Aprons");
    std::vector<int> apronIds = Ids(catalogue, LoadoutObjectType::EyeGear);
    for (size_t i = 0; i < apronIds.size(); ++i) {
        const int id = apronIds[i];
        auto v = eng::Spawn(aprons, VariantName(LoadoutObjectType::EyeGear, id));
        if (id == 0) {
            Part(v, "Bib", Mesh::Box({0.38f, 0.9f, 0.04f}), kLeather, {0, 1.0f, -0.14f});
            Part(v, "Strap", Mesh::Box({0.4f, 0.04f, 0.26f}), kLeatherDark, {0, 1.32f, 0});
            Part(v, "Pocket", Mesh::Box({0.2f, 0.12f, 0.01f}), kLeatherDark, {0, 0.9f, -0.165f});
        } else if (id == 1) {
            Part(v, "Jacket", Mesh::Box({0.46f, 0.62f, 0.28f}), kNylon, {0, 1.2f, 0});
            Part(v, "Hood", Mesh::Box({0.3f, 0.1f, 0.1f}), kNylon, {0, 1.5f, 0.12f});
            Part(v, "Zip", Mesh::Box({0.02f, 0.6f, 0.01f}), {0.85f, 0.85f, 0.85f, 1},
                 {0, 1.2f, -0.145f});
        } else {
            Part(v, "Shirt", Mesh::Box({0.44f, 0.5f, 0.26f}), kCotton, {0, 1.26f, 0});
            Part(v, "Print", Mesh::Box({0.16f, 0.12f, 0.01f}), {0.85f, 0.35f, 0.2f, 1},
                 {0, 1.3f, -0.135f});
        }
        if (i != 0) v->SetActive(false);
    }

    // 2: face pieces by id (0 the face shield over glasses, 1 glasses, any other a cap).
    auto faces = Group(model, "FacePieces");
    std::vector<int> faceIds = Ids(catalogue, LoadoutObjectType::HeadGear);
    for (size_t i = 0; i < faceIds.size(); ++i) {
        const int id = faceIds[i];
        auto v = eng::Spawn(faces, VariantName(LoadoutObjectType::HeadGear, id));
        if (id == 0 || id == 1)
            Part(v, "Glasses", Mesh::Box({0.22f, 0.045f, 0.02f}), kFrame, {0, 1.69f, -0.125f});
        if (id == 0) {
            Part(v, "Shield", Mesh::Box({0.29f, 0.27f, 0.015f}), kShield, {0, 1.64f, -0.16f});
            Part(v, "Band", Mesh::Box({0.27f, 0.05f, 0.27f}), kFrame, {0, 1.78f, 0});
            Part(v, "Visor", Mesh::Box({0.29f, 0.04f, 0.06f}), kFrame, {0, 1.79f, -0.15f});
        } else {
            Part(v, "Crown", Mesh::Sphere(0.13f, 10, 5), kCap, {0, 1.74f, 0.01f});
            Part(v, "Brim", Mesh::Box({0.2f, 0.02f, 0.14f}), kCap, {0, 1.73f, -0.16f});
        }
        if (i != 0) v->SetActive(false);
    }

    // 3: poses, node 0 before a grip is chosen, then one per grip item.
    auto poses = Group(model, "Poses");
    std::vector<int> gloveIds = Ids(catalogue, LoadoutObjectType::HandGear);
    BuildPose(poses, "NoGrip", ShapeForGrip(-1), gloveIds);
    for (int id : Ids(catalogue, LoadoutObjectType::Pose)) {
        BuildPose(poses, VariantName(LoadoutObjectType::Pose, id), ShapeForGrip(id), gloveIds);
        poses->transform().Children().back()->gameObject().SetActive(false);
    }

    // The drag area of the confirmation, off until the model is confirmed; the pose it returns
    // to when shown again.
    model.Add<eng::BoxCollider>([&](eng::BoxCollider& c) {
        c.center = {0, 0.15f, 0};
        c.size = {0.14f, 0.3f, 0.1f};
        c.SetEnabled(false);
        s.modelBox = &c;
    });
    auto startPose = eng::Spawn(scene, "ModelStartPose").Rotate({0, 28, 0});
    model.Add<ModelViewRotation>([&](ModelViewRotation& r) {
        r.rotationSpeed = 6.0f;
        r.init = &startPose->transform();
        r.modelArea = s.modelBox.Get();
    });
}

}  // namespace scene
