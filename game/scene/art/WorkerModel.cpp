// The worker's meshes and object tree.

#include "game/scene/art/WorkerModel.h"

#include <array>

#include "engine/core/Check.h"
#include "game/scene/art/ArtFacts.h"
#include "game/scene/art/GrinderModel.h"
#include "game/scene/art/HandModels.h"
#include "game/scene/art/MeshKit.h"
#include "game/scene/art/ModelKit.h"

namespace art {

namespace {

using eng::Quat;
using eng::Vec2;
using eng::Vec3;
using mesh::Builder;

// Joints of the figure (the worker's right is -x).
constexpr float kShoulderX = 0.205f, kShoulderY = 1.355f;
// The two add up to 0.6, while a hanging wrist is about 0.52 from its shoulder, so the elbow has
// room to bend. A target beyond 0.6 cannot be reached.
constexpr float kUpperArm = 0.31f, kForearm = 0.29f;
// Where the worker holds the grinder in the grip poses, drawn a little large so it reads
// beside the figure.
constexpr Vec3 kGrinderAt{0.0f, 1.1f, -0.5f};
// Used both for the grinder's node and for the grip points the hands aim at, so the two stay
// together when it is changed.
constexpr float kGrinderScale = 1.35f;

// Finishes the mesh and registers it under its own name. BuildWorker asks for its parts by these
// same strings, so a rename has to be made in both places.
void Add(eng::AssetRegistry& r, Builder& b) {
    auto m = b.Done();
    r.AddMesh(m->name, m);
}

// `side` is -1 for the worker's right and +1 for the left, here and in the arm functions below.
Vec3 Shoulder(float side) {
    return {side * kShoulderX, kShoulderY, 0.0f};
}

}  // namespace

// Models the parts directly in the figure's own space, with the soles at y = 0 and the front
// towards -z. BuildWorker therefore hangs them up without offsets, and a part moved here must be
// checked against its neighbours. The arm segments use Mesh/Arm meshes, which this function does
// not register.
void RegisterWorkerMeshes(eng::AssetRegistry& reg) {
    constexpr float kFlat = 22.5f;  // a flat face to the front of an eight-sided prism
    {
        Builder b("Mesh/Worker/Boots");
        for (float x : {-0.1f, 0.1f}) {
            b.Slab({x, 0.045f, -0.035f}, {0.125f, 0.09f, 0.27f}, 0.012f);
            // The sole's centre height is half its thickness of 0.024, which puts its underside at
            // y = 0. It is 0.01 wider than the boot so that it shows as a rim.
            b.Slab({x, 0.012f, -0.035f}, {0.135f, 0.024f, 0.285f}, 0.0f);
        }
        Add(reg, b);
    }
    {
        Builder b("Mesh/Worker/Legs");
        for (float x : {-0.1f, 0.1f})
            b.Prism({x, 0.08f, 0.0f}, {x, 0.9f, 0.0f}, 0.064f, 0.088f, 7);
        // The hips span y 0.85 to 1.01, overlapping the leg tops at 0.9 and the torso's lower end
        // at 0.98 so that no gap shows.
        b.Slab({0, 0.93f, 0}, {0.37f, 0.16f, 0.22f}, 0.02f);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Worker/Belt");
        // Slightly wider than the torso's lower end (0.19 against 0.178), so the belt stands out
        // from the shirt.
        b.Prism({0, 0.965f, 0}, {0, 1.02f, 0}, 0.19f, 0.19f, 8, 0.64f, kFlat);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Worker/Buckle");
        b.Box({0, 0.993f, -0.124f}, {0.05f, 0.042f, 0.012f});
        Add(reg, b);
    }
    {
        Builder b("Mesh/Worker/Torso");
        // The balls that follow round off the shoulders at the height of kShoulderY. They are
        // written as plain numbers, so moving the shoulder joint means moving them too, and the
        // jacket's as well.
        b.Prism({0, 0.98f, 0}, {0, 1.4f, 0}, 0.178f, 0.205f, 8, 0.6f, kFlat);
        for (float x : {-1.0f, 1.0f})
            b.Ball({x * 0.2f, 1.355f, 0}, {0.085f, 0.075f, 0.08f}, 8, 4);
        b.Prism({0, 1.38f, 0}, {0, 1.43f, 0}, 0.13f, 0.075f, 8, 0.7f, kFlat);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Worker/Skin");
        // The neck starts inside the collar, which ends at 1.43, and runs up into the head, whose
        // lowest point is 1.487.
        b.Prism({0, 1.4f, 0.005f}, {0, 1.53f, 0.005f}, 0.052f, 0.05f, 7);
        b.Ball({0, 1.625f, 0}, {0.118f, 0.138f, 0.124f}, 10, 6);
        for (float x : {-1.0f, 1.0f})
            b.Ball({x * 0.118f, 1.615f, 0.012f}, {0.02f, 0.032f, 0.018f}, 6, 3);
        b.Prism({0, 1.632f, -0.112f}, {0, 1.598f, -0.142f}, 0.018f, 0.008f, 5);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Worker/Hair");
        // The crown is made in a shifted and tilted frame. Without the Reset after it, the ball at
        // the back of the head would be placed in that frame too.
        b.At({0, 1.642f, 0.014f}, Quat::Euler(-18, 0, 0));
        b.Dome({0, 0, 0}, {0.125f, 0.132f, 0.131f}, 0.05f, 10, 4);
        b.Reset();
        b.Ball({0, 1.6f, 0.06f}, {0.112f, 0.11f, 0.075f}, 8, 4);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Worker/Face");
        // Eyes and brows come in pairs and the mouth follows. All are one mesh, so they share a
        // single material.
        for (float x : {-1.0f, 1.0f}) {
            b.Box({x * 0.042f, 1.645f, -0.111f}, {0.022f, 0.028f, 0.014f});
            b.Box({x * 0.044f, 1.684f, -0.108f}, {0.04f, 0.009f, 0.014f});
        }
        b.Box({0, 1.566f, -0.108f}, {0.046f, 0.009f, 0.014f});
        Add(reg, b);
    }
    // Aprons.
    {
        Builder b("Mesh/Worker/LeatherApron");
        std::vector<Vec2> outline = {
            {-0.1f, 1.36f}, {0.1f, 1.36f},   {0.112f, 1.2f},   {0.2f, 1.07f},  {0.212f, 0.53f},
            {0.18f, 0.49f}, {-0.18f, 0.49f}, {-0.212f, 0.53f}, {-0.2f, 1.07f}, {-0.112f, 1.2f}};
        // The outline runs once round the edge and is the same on both sides. The sheet lies
        // between z -0.148 and -0.136, in front of the chest.
        b.Extrude(outline, -0.148f, -0.136f);
        // 0.01 thick and centred on -0.153, so its back lies exactly on the apron's front face at
        // -0.148.
        b.Slab({0, 1.2f, -0.153f}, {0.13f, 0.1f, 0.01f}, 0.0f);  // chest pocket
        Add(reg, b);
    }
    {
        Builder b("Mesh/Worker/LeatherApronStraps");
        for (float x : {-1.0f, 1.0f})
            b.Prism({x * 0.088f, 1.35f, -0.142f}, {x * 0.052f, 1.47f, -0.025f}, 0.011f, 0.011f, 5);
        b.At({0, 0, 0.005f});
        // The neck strap. Angle zero of a band faces front, so 55 to 305 degrees goes round the
        // back and leaves the throat open; the waist strap does the same with 70 to 290. The small
        // z shift matches the neck's centre.
        b.Band(0.055f, 55, 305, 1.46f, 1.485f, 0.008f, 8);
        // Squeezes the round waist strap in depth to suit the flattened body.
        b.At({0, 0, 0}, Quat::Identity(), {1, 1, 0.64f});
        b.Band(0.19f, 70, 290, 1.0f, 1.03f, 0.012f, 10);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Worker/Jacket");
        // Wider than the torso at both ends (0.2 and 0.228 against 0.178 and 0.205), because the
        // torso stays visible underneath and would poke through otherwise. It also reaches down
        // over the belt.
        b.Prism({0, 0.88f, 0}, {0, 1.41f, 0}, 0.2f, 0.228f, 8, 0.62f, kFlat);
        for (float x : {-1.0f, 1.0f})
            b.Ball({x * 0.205f, 1.355f, 0}, {0.092f, 0.082f, 0.088f}, 8, 4);
        b.Prism({0, 1.39f, 0.0f}, {0, 1.48f, 0.0f}, 0.1f, 0.088f, 8, 0.85f, kFlat);
        b.Dome({0, 1.44f, 0.09f}, {0.13f, 0.1f, 0.085f}, -0.3f, 8, 3);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Worker/JacketTrim");
        // The shell widens upwards and is about 0.207 in radius at y 1.02, so a stripe of 0.215
        // stands just clear of it. If the jacket's radii change, both stripes must follow.
        b.Prism({0, 1.02f, 0}, {0, 1.06f, 0}, 0.215f, 0.216f, 8, 0.62f, kFlat);
        b.Prism({0, 1.2f, 0}, {0, 1.24f, 0}, 0.223f, 0.224f, 8, 0.62f, kFlat);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Worker/JacketZip");
        // Centred at 1.14 and 0.52 long, so it runs from the jacket's hem at 0.88 up to 1.40, just
        // under the top of the shell.
        b.Box({0, 1.14f, -0.141f}, {0.012f, 0.52f, 0.008f});
        b.Box({0, 1.36f, -0.146f}, {0.016f, 0.03f, 0.01f});
        Add(reg, b);
    }
    {
        Builder b("Mesh/Worker/TShirtPrint");
        // Only the print is needed, as the torso itself serves as the shirt. It sits on the
        // worker's left, at positive x.
        b.Slab({0.055f, 1.27f, -0.121f}, {0.09f, 0.07f, 0.01f}, 0.0f);
        Add(reg, b);
    }
    // Face pieces.
    {
        Builder b("Mesh/Worker/Visor");
        // Covers 78 degrees to each side of straight ahead. Its radius of 0.152 clears the tip of
        // the nose at z -0.142.
        b.Band(0.152f, -78, 78, 1.515f, 1.7f, 0.006f, 10);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Worker/VisorFrame");
        b.Band(0.128f, -180, 180, 1.69f, 1.72f, 0.01f, 14);
        b.Band(0.152f, -80, 80, 1.695f, 1.725f, 0.012f, 10);
        for (float x : {-1.0f, 1.0f})
            b.Prism({x * 0.13f, 1.705f, -0.005f}, {x * 0.16f, 1.705f, -0.005f}, 0.02f, 0.02f, 6);
        // A quarter turn about z stands the ring upright, so an arc that would run round the head
        // passes over it.
        b.At({0, 1.628f, 0.0f}, Quat::AngleAxis(90, {0, 0, 1}));
        b.Band(0.14f, 25, 155, -0.012f, 0.012f, 0.008f, 8);  // strap over the crown
        Add(reg, b);
    }
    {
        Builder b("Mesh/Worker/GlassesLens");
        // The radius of 0.126 is well inside the visor's 0.152, which lets BuildWorker put the
        // glasses under the face shield.
        b.Band(0.126f, -62, 62, 1.618f, 1.668f, 0.005f, 8);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Worker/GlassesFrame");
        // The bar overlaps the upper edge of the lens, 1.664 against 1.668, so no slit shows
        // between them.
        b.Band(0.128f, -64, 64, 1.664f, 1.678f, 0.008f, 8);
        b.Box({0, 1.63f, -0.133f}, {0.016f, 0.03f, 0.008f});
        for (float x : {-1.0f, 1.0f})
            b.Box({x * 0.118f, 1.668f, 0.0f}, {0.008f, 0.01f, 0.13f});
        Add(reg, b);
    }
    {
        Builder b("Mesh/Worker/Cap");
        // The dome is a little larger than the hair's and ends higher, at 1.796 against 1.774,
        // which keeps the hair from showing through the top.
        b.Dome({0, 1.668f, 0.004f}, {0.13f, 0.128f, 0.135f}, 0.0f, 10, 4);
        b.Sector({0, 0, 0}, 0.21f, -72, 72, 1.664f, 1.676f, 8);
        b.Ball({0, 1.796f, 0.004f}, {0.014f, 0.01f, 0.014f}, 6, 3);
        Add(reg, b);
    }
}

namespace {

// Where one arm goes: joint positions in the figure's space and the hand's rotation. The shoulder
// is not stored, as it follows from the side.
struct ArmPose {
    Vec3 elbow, wrist;
    Quat hand;
};

// The wrist is fixed beside the hip and the elbow solved from it. The last argument asks for a
// bend backwards (+z) and slightly outwards.
ArmPose Hanging(float side) {
    Vec3 s = Shoulder(side);
    Vec3 wrist{side * 0.265f, 0.84f, -0.01f};
    Vec3 elbow = kit3d::Elbow(s, wrist, kUpperArm, kForearm, {side * 0.3f, 0, 1});
    // Built from the forward direction and the line from elbow to wrist, so the hand carries on
    // the line of the forearm.
    Quat hand = kit3d::FromAxes({0, 0, -1}, wrist - elbow);
    return {elbow, wrist, hand};
}

// The wrist depends on where the elbow is and the elbow on where the wrist is. It therefore starts
// from a guessed elbow, out to the side and below the shoulder, and lets the two settle in three
// rounds. The last step moves the elbow once more, so the hand is based on the elbow of the round
// before.
ArmPose Holding(float side, Vec3 grip, Vec3 axis) {
    Vec3 s = Shoulder(side);
    Vec3 elbow = s + Vec3{side * 0.1f, -0.25f, 0.02f};
    Vec3 wrist;
    Quat hand;
    for (int i = 0; i < 3; ++i) {
        HoldPose(grip, axis, elbow, wrist, hand);
        elbow = kit3d::Elbow(s, wrist, kUpperArm, kForearm, {side * 0.8f, -0.6f, 0.4f});
    }
    return {elbow, wrist, hand};
}

void Arm(eng::Scene& scene, eng::Transform* arms, const char* name, float side,
         const ArmPose& pose) {
    const std::string_view who = GS_CALLER;
    Vec3 s = Shoulder(side);
    // The sleeve covers the first 45% of the upper arm, while the bare arm starts at 30%. The
    // overlap lies hidden inside the thicker sleeve, 0.06 against 0.045, and leaves no gap at the
    // hem.
    Vec3 sleeveEnd = s + (pose.elbow - s) * 0.45f;
    eng::SceneObject* arm = kit3d::Node(scene, arms, name);
    eng::Transform* t = &arm->transform();
    // The same shaped segments as the grinding view's arms.
    kit3d::Segment(scene, t, "Sleeve", "Mesh/Arm/Sleeve", s, sleeveEnd, 0.06f, "TShirt", who);
    kit3d::Segment(scene, t, "UpperArm", "Mesh/Arm/UpperArm", s + (pose.elbow - s) * 0.3f,
                   pose.elbow, 0.045f, "Skin", who);
    kit3d::Segment(scene, t, "Forearm", "Mesh/Arm/Forearm", pose.elbow, pose.wrist, 0.041f, "Skin",
                   who);
}

// One pose node: gloves first, then the arms and, for a grip, the grinder.
void PoseNode(eng::Scene& scene, eng::Transform* poses, std::string name, const ArmPose& right,
              const ArmPose& left, SideHandle handle, bool withGrinder, Quat grinderTurn) {
    eng::SceneObject* node = kit3d::Node(scene, poses, std::move(name));
    eng::Transform* t = &node->transform();
    eng::SceneObject* gloves = kit3d::Node(scene, t, "Gloves");
    // All three kinds of hand are built for each pose, with the same wrists and rotations, so
    // changing gloves only means showing another node and the arms need not move. The first entry
    // is the one left visible.
    const std::array<std::pair<Glove, const char*>, 3> variants = {
        std::pair{Glove::Leather, "Leather"}, {Glove::Rubber, "Rubber"}, {Glove::Bare, "Bare"}};
    for (size_t i = 0; i < variants.size(); ++i) {
        eng::SceneObject* v = kit3d::Node(scene, &gloves->transform(), variants[i].second);
        BuildHand(scene, &v->transform(), "RightHand", variants[i].first, right.wrist, right.hand,
                  false);
        BuildHand(scene, &v->transform(), "LeftHand", variants[i].first, left.wrist, left.hand,
                  true);
        if (i > 0) v->SetShown(false);
    }
    eng::SceneObject* arms = kit3d::Node(scene, t, "Arms");
    Arm(scene, &arms->transform(), "RightArm", -1.0f, right);
    Arm(scene, &arms->transform(), "LeftArm", 1.0f, left);
    if (withGrinder) {
        eng::SceneObject* g = BuildGrinder(scene, t, handle);
        // Position, rotation and scale have to match the `world` function in BuildWorker, which
        // works out the grip points; otherwise the hands would close beside the handles.
        g->transform().localPosition = kGrinderAt;
        g->transform().localRotation = grinderTurn;
        g->transform().localScale = {kGrinderScale, kGrinderScale, kGrinderScale};
    }
}

}  // namespace

// Builds the whole choice of aprons, face pieces and poses at once and hides all but the first of
// each group, so a change of gear shows and hides nodes instead of building new ones. The meshes
// are named by string, so RegisterWorkerMeshes has to supply them.
WorkerModel BuildWorker(eng::Scene& scene, eng::Transform* parent, std::string name) {
    const std::string_view who = GS_CALLER;
    using kit3d::Node;
    using kit3d::Part;
    eng::BuildScope scope(scene);
    WorkerModel m;
    m.root = Node(scene, parent, std::move(name));
    eng::Transform* root = &m.root->transform();

    m.body = Node(scene, root, "Body");
    eng::Transform* body = &m.body->transform();
    Part(scene, body, "Boots", "Mesh/Worker/Boots", "Boots", who);
    Part(scene, body, "Legs", "Mesh/Worker/Legs", "Trousers", who);
    Part(scene, body, "Belt", "Mesh/Worker/Belt", "LeatherDark", who);
    Part(scene, body, "Buckle", "Mesh/Worker/Buckle", "Brass", who);
    Part(scene, body, "Torso", "Mesh/Worker/Torso", "TShirt", who);
    eng::SceneObject* head = Node(scene, body, "Head");
    Part(scene, &head->transform(), "Skin", "Mesh/Worker/Skin", "Skin", who);
    Part(scene, &head->transform(), "Hair", "Mesh/Worker/Hair", "Hair", who);
    Part(scene, &head->transform(), "Face", "Mesh/Worker/Face", "Eyes", who);

    m.aprons = Node(scene, root, "Aprons");
    eng::Transform* aprons = &m.aprons->transform();
    // The first child of the group, and the one not hidden below.
    eng::SceneObject* leather = Node(scene, aprons, "LeatherApron");
    Part(scene, &leather->transform(), "Apron", "Mesh/Worker/LeatherApron", "Leather", who);
    Part(scene, &leather->transform(), "Straps", "Mesh/Worker/LeatherApronStraps", "LeatherDark",
         who);
    eng::SceneObject* jacket = Node(scene, aprons, "NylonJacket");
    Part(scene, &jacket->transform(), "Shell", "Mesh/Worker/Jacket", "Nylon", who);
    Part(scene, &jacket->transform(), "Trim", "Mesh/Worker/JacketTrim", "NylonTrim", who);
    Part(scene, &jacket->transform(), "Zip", "Mesh/Worker/JacketZip", "Iron", who);
    eng::SceneObject* shirt = Node(scene, aprons, "CottonTShirt");
    Part(scene, &shirt->transform(), "Print", "Mesh/Worker/TShirtPrint", "Print", who);
    jacket->SetShown(false);
    shirt->SetShown(false);

    m.facePieces = Node(scene, root, "FacePieces");
    eng::Transform* faces = &m.facePieces->transform();
    eng::SceneObject* shield = Node(scene, faces, "FaceShield");
    Part(scene, &shield->transform(), "Visor", "Mesh/Worker/Visor", "Visor", who);
    Part(scene, &shield->transform(), "Frame", "Mesh/Worker/VisorFrame", "VisorFrame", who);
    // The face shield carries its own copy of the glasses, made from the same two meshes, so
    // showing that single node gives both layers.
    Part(scene, &shield->transform(), "Lens", "Mesh/Worker/GlassesLens", "GlassesLens", who);
    Part(scene, &shield->transform(), "GlassesFrame", "Mesh/Worker/GlassesFrame", "GlassesFrame",
         who);
    eng::SceneObject* glasses = Node(scene, faces, "SafetyGlasses");
    Part(scene, &glasses->transform(), "Lens", "Mesh/Worker/GlassesLens", "GlassesLens", who);
    Part(scene, &glasses->transform(), "Frame", "Mesh/Worker/GlassesFrame", "GlassesFrame", who);
    eng::SceneObject* cap = Node(scene, faces, "BaseballCap");
    Part(scene, &cap->transform(), "Cap", "Mesh/Worker/Cap", "Cap", who);
    glasses->SetShown(false);
    cap->SetShown(false);

    m.poses = Node(scene, root, "Poses");
    eng::Transform* poses = &m.poses->transform();
    // Also the starting point for each grip, so a hand that a grip does not use simply hangs down.
    ArmPose idleRight = Hanging(-1.0f), idleLeft = Hanging(1.0f);
    // The empty rotation is never read, as no grinder is built for this pose.
    PoseNode(scene, poses, "PoseIdle", idleRight, idleLeft, SideHandle::None, false, {});
    // The grinder faces the way the worker does; its front dips a little.
    Quat turn = Quat::Euler(8, 180, 0);
    // Takes a point on the grinder to the figure's space in the order its node does: scale, turn,
    // then move. A grip 0.1 from the grinder's origin ends up 0.135 from kGrinderAt.
    auto world = [&](Vec3 local) { return kGrinderAt + turn * (local * kGrinderScale); };
    // The directions the fingers close around: the body for the rear grip, crosswise for a side
    // handle, the spindle for the gear head. Being directions, they are turned but not scaled or
    // moved.
    Vec3 bodyAxis = turn * Vec3{0, 0, 1}, across = turn * Vec3{1, 0, 0},
         spindle = turn * Vec3{0, 1, 0};
    for (int32_t id : kGripIds) {
        ArmPose right = idleRight, left = idleLeft;
        SideHandle handle = SideHandle::None;
        // The right hand takes the rear grip except in 3, where the hands swap and the handle
        // moves to the other side. The side handle is fitted only when a hand holds it.
        switch (id) {
            case 0:
                handle = SideHandle::Left;
                right = Holding(-1.0f, world(grinder::kRearGrip), bodyAxis);
                left = Holding(1.0f, world(grinder::kLeftHandleGrip), across);
                break;
            case 1:
                right = Holding(-1.0f, world(grinder::kRearGrip), bodyAxis);
                break;
            case 3:
                handle = SideHandle::Right;
                left = Holding(1.0f, world(grinder::kRearGrip), bodyAxis);
                right = Holding(-1.0f, world(grinder::kRightHandleGrip), across);
                break;
            default:  // 2: a hand on the gear head, by the disc
                right = Holding(-1.0f, world(grinder::kRearGrip), bodyAxis);
                left = Holding(1.0f, world(grinder::kGearHeadGrip), spindle);
                break;
        }
        PoseNode(scene, poses, "PoseGrip" + std::to_string(id), right, left, handle, true, turn);
    }
    // Starts at 1 because PoseIdle was added first and is the pose to begin with. Adding another
    // pose before it would leave the wrong one visible.
    for (int i = 1; i < m.poses->transform().ChildCount(); ++i)
        m.poses->transform().Child(i)->sceneObject().SetShown(false);

    m.box = m.root->Add<eng::HitBox>();
    m.box->center = {0, 0.88f, 0};
    // Spans y -0.02 to 1.78, from just under the soles to just over the head's top at 1.763. It
    // starts disabled, so it has to be switched on before it can be hit.
    m.box->size = {0.62f, 1.8f, 0.5f};
    m.box->SetEnabled(false);
    return m;
}

}  // namespace art
