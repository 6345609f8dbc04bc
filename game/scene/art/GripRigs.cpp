// The grip rigs: how each grip holds the grinder, its hands and gloves, the sparks, and the
// keyframed holding, grinding and accident clips.

#include "game/scene/art/GripRigs.h"

#include <cmath>
#include <string>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/render/StaticBatch.h"
#include "game/scene/art/ArtFacts.h"
#include "game/scene/art/AssetNames.h"
#include "game/scene/art/GrinderModel.h"
#include "game/scene/art/HandModels.h"
#include "game/scene/art/ModelKit.h"
#include "game/scene/art/Palette.h"
#include "game/scene/art/WorkshopModel.h"

namespace art {

namespace {

using eng::Quat;
using eng::Vec3;

// Where the holder's shoulders are, from the cut point (the view looks over the hands from
// between and above them).
constexpr Vec3 kRightShoulder{0.2f, 0.3f, -0.62f};
constexpr Vec3 kLeftShoulder{-0.2f, 0.32f, -0.6f};
constexpr float kUpperArm = 0.34f, kForearm = 0.31f;

struct GripShape {
    SideHandle handle = SideHandle::None;
    float roll = 0;    // about the body's axis
    float pitch = 28;  // the rear of the grinder up towards the holder: the disc meets the
                       // work at its front edge, at a grinding angle
    float yaw = 0;
    bool rightOnBody = true;  // which hand holds the rear grip
    enum class Off { Handle, GearHead, Resting } other = Off::Handle;
    float kick = 1.0f;  // how hard the accident throws the grinder
};

GripShape ShapeOf(int32_t id) {
    GripShape s;
    switch (id) {
        case 0:
            s.handle = SideHandle::Left;
            break;
        case 1:
            s.other = GripShape::Off::Resting;
            s.kick = 1.5f;
            break;
        case 3:
            s.handle = SideHandle::Right;
            s.rightOnBody = false;
            break;
        default:  // 2
            s.other = GripShape::Off::GearHead;
            s.yaw = -6;
            s.kick = 1.25f;
            break;
    }
    return s;
}

Quat GrinderTurn(const GripShape& s) {
    return Quat::AngleAxis(s.yaw, {0, 1, 0}) * Quat::AngleAxis(s.pitch, {1, 0, 0}) *
           Quat::AngleAxis(s.roll, {0, 0, 1});
}

// The grinder's position so its disc's lowest point sits a few millimetres into the work.
Vec3 GrinderPosition(Quat turn) {
    Vec3 e1 = turn * Vec3{1, 0, 0}, e2 = turn * Vec3{0, 0, 1};
    Vec3 down = (e1 * e1.y + e2 * e2.y) * -1.0f;
    Vec3 lowest = down.SqrLength() > 1e-8f ? down.Normalized() * grinder::kDiscRadius : Vec3{};
    return Vec3{0, -0.004f, 0} - turn * grinder::kDiscCentre - lowest;
}

struct Gloves {
    eng::SceneObject* rubber = nullptr;
    eng::SceneObject* leather = nullptr;
};

// The arm from the shoulder to the wrist: sleeve, upper arm, forearm.
void Arm(eng::Scene& scene, eng::Transform* t, Vec3 shoulder, Vec3 elbow, Vec3 wrist) {
    const std::string_view who = GS_CALLER;
    Vec3 sleeve = shoulder + (elbow - shoulder) * 0.4f;
    kit3d::Part(scene, t, "Shoulder", "Mesh/Hand/Shoulder", "TShirt", who, shoulder);
    kit3d::Limb(scene, t, "Sleeve", shoulder, sleeve, 0.06f, "TShirt", who);
    kit3d::Limb(scene, t, "UpperArm", sleeve, elbow, 0.045f, "Skin", who);
    kit3d::Limb(scene, t, "Forearm", elbow, wrist, 0.041f, "Skin", who);
}

// A hand (bare, with its two gloves over it) holding a handle, with its arm.
Gloves HoldingHand(eng::Scene& scene, eng::Transform* parent, const char* name, bool left,
                   Vec3 grip, Vec3 axis, Vec3 shoulder) {
    float side = left ? -1.0f : 1.0f;
    Vec3 elbow = grip + (shoulder - grip) * 0.5f + Vec3{side * 0.1f, -0.1f, 0};
    Vec3 wrist;
    Quat turn;
    for (int i = 0; i < 3; ++i) {
        HoldPose(grip, axis, elbow, wrist, turn);
        elbow = kit3d::Elbow(shoulder, wrist, kUpperArm, kForearm, {side * 0.7f, -0.7f, 0});
    }
    eng::SceneObject* hand = kit3d::Node(scene, parent, name);
    eng::Transform* t = &hand->transform();
    Arm(scene, t, shoulder, elbow, wrist);
    BuildHand(scene, t, "Bare", Glove::Bare, wrist, turn, left);
    Gloves g;
    g.rubber = BuildHand(scene, t, "RubberGlove", Glove::Rubber, wrist, turn, left);
    g.leather = BuildHand(scene, t, "LeatherGlove", Glove::Leather, wrist, turn, left);
    return g;
}

// The free hand of the one-handed grip, flat on the bench beside the vice.
Gloves RestingHand(eng::Scene& scene, eng::Transform* parent, bool left) {
    float benchBelowCut = workshop::kBenchTop - workshop::kCutPoint.y;
    Vec3 wrist{left ? -0.3f : 0.3f, benchBelowCut + 0.022f, -0.08f};
    Quat turn = kit3d::FromAxes({1, 0, 0}, {left ? 0.25f : -0.25f, 0, 1});
    turn = turn * Quat::AngleAxis(left ? 70.f : -70.f, {0, 1, 0}) * Quat::AngleAxis(-80, {1, 0, 0});
    eng::SceneObject* hand = kit3d::Node(scene, parent, "RestingHand");
    eng::Transform* t = &hand->transform();
    Vec3 shoulder = left ? kLeftShoulder : kRightShoulder;
    Vec3 elbow =
        kit3d::Elbow(shoulder, wrist, kUpperArm, kForearm, {left ? -0.8f : 0.8f, 0, -0.3f});
    Arm(scene, t, shoulder, elbow, wrist);
    BuildHand(scene, t, "Bare", Glove::Bare, wrist, turn, left);
    Gloves g;
    g.rubber = BuildHand(scene, t, "RubberGlove", Glove::Rubber, wrist, turn, left);
    g.leather = BuildHand(scene, t, "LeatherGlove", Glove::Leather, wrist, turn, left);
    return g;
}

// ---------------------------------------------------------------------------------------------
// Clips

constexpr const char* kPivot = "Pivot";
constexpr const char* kDisc = "Pivot/Grinder/Disc";

std::shared_ptr<eng::AnimationClip> HoldingClip(int32_t id) {
    auto c = std::make_shared<eng::AnimationClip>();
    c->name = GripClipName(id, kHoldingState);
    // A slow, small sway of steady hands; the disc stands still.
    const float L = kHoldingLength;
    c->AddPosition(kPivot, 0, {}).AddPosition(kPivot, L * 0.5f, {0, 0.0025f, -0.002f});
    c->AddPosition(kPivot, L, {});
    c->AddRotation(kPivot, 0, Quat::Identity())
        .AddRotation(kPivot, L * 0.5f, Quat::Euler(-0.7f, 0.3f, 0.5f))
        .AddRotation(kPivot, L, Quat::Identity());
    c->AddRotation(kDisc, 0, Quat::Identity()).AddRotation(kDisc, L, Quat::Identity());
    return c;
}

std::shared_ptr<eng::AnimationClip> GrindingClip(int32_t id) {
    auto c = std::make_shared<eng::AnimationClip>();
    c->name = GripClipName(id, kGrindingState);
    // Pressed a little into the cut, shaking with the motor; the loop closes on its first key.
    const float L = kGrindingLength;
    const Vec3 jitter[6] = {{0, -0.003f, 0},
                            {0.0012f, -0.0042f, 0.0008f},
                            {-0.001f, -0.0028f, 0},
                            {0.0008f, -0.0046f, -0.0006f},
                            {-0.0012f, -0.0035f, 0.0005f},
                            {0.0004f, -0.004f, 0}};
    const Vec3 shake[6] = {{0, 0, 0},          {0.5f, -0.3f, 0.4f},  {-0.4f, 0.2f, -0.5f},
                           {0.3f, 0.4f, 0.2f}, {-0.5f, -0.2f, 0.3f}, {0.2f, 0.1f, -0.3f}};
    for (int i = 0; i <= 6; ++i) {
        float t = L * static_cast<float>(i) / 6.0f;
        int k = i % 6;
        c->AddPosition(kPivot, t, jitter[k]);
        c->AddRotation(kPivot, t, Quat::Euler(shake[k]));
    }
    // The disc turns: three keys a turn, so the blend always takes the short way round.
    for (int i = 0; i <= 6; ++i) {
        float t = L * static_cast<float>(i) / 6.0f;
        c->AddRotation(kDisc, t, Quat::AngleAxis(-120.0f * static_cast<float>(i), {0, 1, 0}));
    }
    (void)id;
    return c;
}

std::shared_ptr<eng::AnimationClip> AccidentClip(int32_t id) {
    auto c = std::make_shared<eng::AnimationClip>();
    c->name = GripClipName(id, kAccidentState);
    GripShape s = ShapeOf(id);
    const float k = s.kick;
    // The disc snags: the grinder climbs out of the cut and kicks back at the holder, then
    // hangs, shaking, where the hands caught it.
    struct Key {
        float t;
        Vec3 pos;
        Vec3 rot;
    };
    const float side = s.rightOnBody ? 1.0f : -1.0f;
    const Key keys[] = {
        {0.0f, {0, 0, 0}, {0, 0, 0}},
        {0.05f, {0.006f * side, 0.03f, -0.04f}, {-10, 4 * side, -5 * side}},
        {0.14f, {0.014f * side, 0.07f, -0.09f}, {-21, 9 * side, -11 * side}},
        {0.24f, {0.016f * side, 0.08f, -0.1f}, {-24, 10 * side, -13 * side}},
        {0.4f, {0.014f * side, 0.065f, -0.085f}, {-19, 7 * side, -9 * side}},
        {0.7f, {0.011f * side, 0.04f, -0.06f}, {-12, 4 * side, -5 * side}},
        {1.0f, {0.01f * side, 0.034f, -0.055f}, {-10, 3 * side, -4 * side}},
        {kAccidentLength, {0.01f * side, 0.033f, -0.054f}, {-10, 3 * side, -3 * side}},
    };
    for (const Key& key : keys) {
        c->AddPosition(kPivot, key.t, key.pos * k);
        c->AddRotation(kPivot, key.t, Quat::Euler(key.rot * k));
    }
    // The disc spins down over the first half second.
    for (int i = 0; i <= 4; ++i)
        c->AddRotation(kDisc, 0.12f * static_cast<float>(i),
                       Quat::AngleAxis(-110.0f * static_cast<float>(i), {0, 1, 0}));
    return c;
}

}  // namespace

void RegisterGripAnimations(eng::AssetRegistry& reg) {
    for (int32_t id : kGripIds) {
        for (auto clip : {HoldingClip(id), GrindingClip(id), AccidentClip(id)})
            reg.AddAnimationClip(clip->name, clip);
    }
}

std::shared_ptr<eng::AnimationGraph> GripAnimationGraph(int32_t gripId) {
    eng::AssetRegistry& reg = eng::AssetRegistry::Current();
    auto c = std::make_shared<eng::AnimationGraph>();
    c->name = "GripRig" + std::to_string(gripId);
    const std::string_view who = GS_CALLER;
    c->AddState(std::string(kHoldingState), kHoldingLength, true,
                reg.GetAnimationClip(GripClipName(gripId, kHoldingState), who));
    c->AddState(std::string(kGrindingState), kGrindingLength, true,
                reg.GetAnimationClip(GripClipName(gripId, kGrindingState), who));
    c->AddState(std::string(kAccidentState), kAccidentLength, false,
                reg.GetAnimationClip(GripClipName(gripId, kAccidentState), who));
    c->defaultState = 0;
    return c;
}

GripRig BuildGripRig(eng::Scene& scene, eng::Transform* parent, int32_t gripId) {
    int32_t id = gripId;
    if (id < 0 || id > 3) {
        GS_LOG_HERE("no grip with id " + std::to_string(gripId) + "; building the two-handed grip");
        id = 0;
    }
    eng::BuildScope scope(scene);
    GripShape shape = ShapeOf(id);
    GripRig rig;
    rig.root = kit3d::Node(scene, parent, "GripRig" + std::to_string(gripId));
    eng::Transform* root = &rig.root->transform();
    eng::SceneObject* pivot = kit3d::Node(scene, root, kPivot);
    eng::Transform* p = &pivot->transform();
    // The animation shakes the pivot as a whole (and spins the disc under it): what it holds
    // draws as a few merged meshes that follow it; the resting hand merges under the root.
    pivot->Add<eng::StaticBatch>();
    rig.root->Add<eng::StaticBatch>();

    Quat turn = GrinderTurn(shape);
    Vec3 at = GrinderPosition(turn);
    rig.grinder = BuildGrinder(scene, p, shape.handle);
    rig.grinder->transform().localPosition = at;
    rig.grinder->transform().localRotation = turn;
    auto world = [&](Vec3 local) { return at + turn * local; };

    Vec3 bodyAxis = turn * Vec3{0, 0, 1};
    Gloves right, left;
    Vec3 bodyShoulder = shape.rightOnBody ? kRightShoulder : kLeftShoulder;
    Gloves onBody =
        HoldingHand(scene, p, shape.rightOnBody ? "RightHand" : "LeftHand", !shape.rightOnBody,
                    world(grinder::kRearGrip), bodyAxis, bodyShoulder);
    Gloves other;
    switch (shape.other) {
        case GripShape::Off::Handle: {
            Vec3 grip = shape.handle == SideHandle::Right ? grinder::kRightHandleGrip
                                                          : grinder::kLeftHandleGrip;
            Vec3 shoulder = shape.rightOnBody ? kLeftShoulder : kRightShoulder;
            other = HoldingHand(scene, p, shape.rightOnBody ? "LeftHand" : "RightHand",
                                shape.rightOnBody, world(grip), turn * Vec3{1, 0, 0}, shoulder);
            break;
        }
        case GripShape::Off::GearHead:
            other = HoldingHand(scene, p, "LeftHand", true, world(grinder::kGearHeadGrip),
                                turn * Vec3{0, 1, 0}, kLeftShoulder);
            break;
        case GripShape::Off::Resting:
            other = RestingHand(scene, root, true);
            break;
    }
    right = shape.rightOnBody ? onBody : other;
    left = shape.rightOnBody ? other : onBody;

    rig.sparks = kit3d::Node(scene, root, "Sparks");
    rig.emitter = rig.sparks->Add<eng::ParticleEmitter>();
    eng::ParticleEmitter& e = *rig.emitter;
    e.seed = 17u + static_cast<uint32_t>(id);
    e.rate = 650;
    e.maxParticles = 420;
    e.lifetimeMin = 0.2f;
    e.lifetimeMax = 0.5f;
    e.speedMin = 2.4f;
    e.speedMax = 5.0f;
    e.direction = Vec3{0, 0.3f, 1}.Normalized();
    e.spreadAngle = 16;
    e.startColor = {1.0f, 0.92f, 0.6f, 1.0f};
    e.endColor = {1.0f, 0.42f, 0.08f, 0.0f};
    e.startSize = 0.02f;
    e.endSize = 0.006f;
    rig.sparks->SetShown(false);

    rig.animator = rig.root->Add<eng::Animator>();
    rig.animator->controller = GripAnimationGraph(id);
    rig.controller = rig.root->Add<GripController>();
    GripController& g = *rig.controller;
    g.animator = rig.animator;
    g.sparksParticleSystem = rig.sparks;
    // Rubber (hand gear 1) first, then leather (hand gear 0); right hand, then left.
    g.gloves = {right.rubber, left.rubber, right.leather, left.leather};
    for (const auto& glove : g.gloves)
        if (glove) glove->SetShown(false);
    g.holdingAnimationName = std::string(kHoldingState);
    g.grindingAnimationName = std::string(kGrindingState);
    g.accidentAnimationName = std::string(kAccidentState);
    return rig;
}

}  // namespace art
