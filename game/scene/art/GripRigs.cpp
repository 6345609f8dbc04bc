// The grip rigs: how each grip holds the grinder, its hands and gloves, the sparks, and the
// keyframed holding, grinding and accident clips.

#include "game/scene/art/GripRigs.h"

#include <array>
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

// The arm from the shoulder to the wrist, shaped as close up as the view sees it: the
// T-shirt's sleeve, the upper arm, the forearm swelling below the elbow and slim at the wrist.
void Arm(eng::Scene& scene, eng::Transform* t, Vec3 shoulder, Vec3 elbow, Vec3 wrist) {
    const std::string_view who = GS_CALLER;
    Vec3 sleeve = shoulder + (elbow - shoulder) * 0.42f;
    kit3d::Part(scene, t, "Shoulder", "Mesh/Hand/Shoulder", "TShirt", who, shoulder);
    kit3d::Segment(scene, t, "Sleeve", "Mesh/Arm/Sleeve", shoulder, sleeve, 0.058f, "TShirt", who);
    kit3d::Segment(scene, t, "UpperArm", "Mesh/Arm/UpperArm", shoulder + (elbow - shoulder) * 0.3f,
                   elbow, 0.044f, "Skin", who);
    kit3d::Segment(scene, t, "Forearm", "Mesh/Arm/Forearm", elbow, wrist, 0.04f, "Skin", who);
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

// Where the grip's parts sit in the rig, for the clips and effects that follow them.
struct GripPlaces {
    Vec3 disc;          // the disc's centre
    Vec3 otherHand;     // the grip of the hand that is not on the body
    std::string other;  // that hand's node, from the root
    Vec3 bodyGrip;      // the hand on the body
    Vec3 bodyShoulder;
};

GripPlaces PlacesOf(int32_t id) {
    const GripShape s = ShapeOf(id);
    const Quat turn = GrinderTurn(s);
    const Vec3 at = GrinderPosition(turn);
    auto world = [&](Vec3 local) { return at + turn * local; };
    GripPlaces g;
    g.disc = world(grinder::kDiscCentre);
    g.bodyGrip = world(grinder::kRearGrip);
    g.bodyShoulder = s.rightOnBody ? kRightShoulder : kLeftShoulder;
    switch (s.other) {
        case GripShape::Off::Handle:
            g.otherHand = world(s.handle == SideHandle::Right ? grinder::kRightHandleGrip
                                                              : grinder::kLeftHandleGrip);
            g.other = std::string(kPivot) + (s.rightOnBody ? "/LeftHand" : "/RightHand");
            break;
        case GripShape::Off::GearHead:
            g.otherHand = world(grinder::kGearHeadGrip);
            g.other = std::string(kPivot) + "/LeftHand";
            break;
        case GripShape::Off::Resting:
            g.otherHand = {-0.3f, workshop::kBenchTop - workshop::kCutPoint.y, -0.08f};
            g.other = "RestingHand";
            break;
    }
    return g;
}

struct PoseKey {
    float t;
    Vec3 pos;
    Vec3 rot;  // Euler degrees
};

void AddPivotKeys(eng::AnimationClip& c, std::initializer_list<PoseKey> keys) {
    for (const PoseKey& k : keys) {
        c.AddPosition(kPivot, k.t, k.pos);
        c.AddRotation(kPivot, k.t, Quat::Euler(k.rot));
    }
}

// The disc still turning, slowing to a stop over `spinDown` seconds.
void AddDiscSpinDown(eng::AnimationClip& c, float spinDown) {
    for (int i = 0; i <= 6; ++i) {
        const float f = static_cast<float>(i) / 6.0f;
        // Each key a smaller step: the turn eases out.
        c.AddRotation(
            kDisc, spinDown * f,
            Quat::AngleAxis(-110.0f * static_cast<float>(i) * (1.0f - 0.4f * f), {0, 1, 0}));
    }
}

// The disc bursts: a hard jolt up out of the cut, the hands catch it, it hangs there. The
// disc itself is gone (its pieces are the effect's).
std::shared_ptr<eng::AnimationClip> DiscBurstClip(int32_t id) {
    auto c = std::make_shared<eng::AnimationClip>();
    c->name = GripClipName(id, AccidentStateName(AccidentType::DISCBREAK));
    AddPivotKeys(*c, {{0.0f, {0, 0, 0}, {0, 0, 0}},
                      {0.04f, {0, 0.035f, -0.02f}, {-9, 0, 3}},
                      {0.1f, {0, 0.05f, -0.03f}, {-12, 1, 4}},
                      {0.25f, {0, 0.04f, -0.035f}, {-8, -1, 2}},
                      {0.5f, {0, 0.045f, -0.04f}, {-9, 0, 1}},
                      {kAccidentLength, {0, 0.045f, -0.04f}, {-9, 0, 1}}});
    c->AddRotation(kDisc, 0, Quat::Identity())
        .AddRotation(kDisc, kAccidentLength, Quat::Identity());
    return c;
}

// The hand slips: the hand that is not on the body slides along towards the spinning disc
// as the grinder twists its way.
std::shared_ptr<eng::AnimationClip> HandSlipClip(int32_t id) {
    auto c = std::make_shared<eng::AnimationClip>();
    c->name = GripClipName(id, AccidentStateName(AccidentType::HANDBREAK));
    const GripPlaces g = PlacesOf(id);
    const float side = g.otherHand.x < g.disc.x ? -1.0f : 1.0f;
    AddPivotKeys(*c,
                 {{0.0f, {0, 0, 0}, {0, 0, 0}},
                  {0.15f, {0.004f * side, 0.01f, 0}, {-3, 8 * side, 4 * side}},
                  {0.45f, {0.008f * side, 0.015f, -0.01f}, {-5, 13 * side, 6 * side}},
                  {kAccidentLength, {0.007f * side, 0.012f, -0.01f}, {-4, 11 * side, 5 * side}}});
    // Most of the way to the disc's edge, then a flinch back.
    const Vec3 toDisc = (g.disc - g.otherHand) * 0.55f;
    c->AddPosition(g.other, 0, {})
        .AddPosition(g.other, 0.18f, toDisc * 0.4f)
        .AddPosition(g.other, 0.4f, toDisc)
        .AddPosition(g.other, 0.7f, toDisc * 0.85f)
        .AddPosition(g.other, kAccidentLength, toDisc * 0.6f);
    AddDiscSpinDown(*c, 0.9f);
    return c;
}

// Debris flies at the face: the disc bites, the grinder bucks up once and is held.
std::shared_ptr<eng::AnimationClip> DebrisClip(int32_t id) {
    auto c = std::make_shared<eng::AnimationClip>();
    c->name = GripClipName(id, AccidentStateName(AccidentType::FACEBREAK));
    AddPivotKeys(*c, {{0.0f, {0, 0, 0}, {0, 0, 0}},
                      {0.06f, {0, 0.02f, 0.01f}, {6, 0, -2}},
                      {0.2f, {0, 0.012f, 0.005f}, {3, 0, -1}},
                      {0.5f, {0, 0.006f, 0}, {1, 0, 0}},
                      {kAccidentLength, {0, 0.006f, 0}, {1, 0, 0}}});
    AddDiscSpinDown(*c, 1.0f);
    return c;
}

// Sparks catch the clothing: the grinder tips so its spray turns back onto the holder, and
// stays there a moment too long.
std::shared_ptr<eng::AnimationClip> ClothingClip(int32_t id) {
    auto c = std::make_shared<eng::AnimationClip>();
    c->name = GripClipName(id, AccidentStateName(AccidentType::BODYBREAK));
    AddPivotKeys(*c, {{0.0f, {0, 0, 0}, {0, 0, 0}},
                      {0.3f, {0, 0.005f, -0.01f}, {10, 0, 0}},
                      {0.8f, {0, 0.008f, -0.015f}, {14, 0, 2}},
                      {kAccidentLength, {0, 0.01f, -0.02f}, {12, 0, 1}}});
    // Still turning: the sparks keep coming.
    for (int i = 0; i <= 12; ++i) {
        const float t = kAccidentLength * static_cast<float>(i) / 12.0f;
        c->AddRotation(kDisc, t, Quat::AngleAxis(-120.0f * static_cast<float>(i), {0, 1, 0}));
    }
    return c;
}

// ---------------------------------------------------------------------------------------------
// Accident effects

eng::ParticleEmitter& EffectEmitter(eng::Scene& scene, eng::Transform* parent, const char* name,
                                    Vec3 at, uint32_t seed) {
    eng::SceneObject* node = kit3d::Node(scene, parent, name);
    node->transform().localPosition = at;
    eng::ParticleEmitter& e = *node->Add<eng::ParticleEmitter>();
    e.seed = seed;
    return e;
}

// One hidden node per kind under "AccidentEffects", in AccidentType order (index 0 unused).
std::array<eng::SceneObject*, 6> BuildAccidentEffects(eng::Scene& scene, eng::Transform* root,
                                                      int32_t id) {
    const GripPlaces g = PlacesOf(id);
    const auto seed = 101u + static_cast<uint32_t>(id) * 10u;
    eng::SceneObject* all = kit3d::Node(scene, root, "AccidentEffects");
    std::array<eng::SceneObject*, 6> effects{};
    auto kind = [&](AccidentType k) {
        eng::SceneObject* node =
            kit3d::Node(scene, &all->transform(), std::string(AccidentTypeName(k)));
        effects[static_cast<size_t>(k)] = node;
        return &node->transform();
    };

    {  // The disc's pieces fly out every way, with a flash of sparks.
        eng::Transform* t = kind(AccidentType::DISCBREAK);
        eng::ParticleEmitter& shards = EffectEmitter(scene, t, "Shards", g.disc, seed);
        shards.rate = 25;
        shards.maxParticles = 160;
        shards.lifetimeMin = 0.7f;
        shards.lifetimeMax = 1.3f;
        shards.speedMin = 2.0f;
        shards.speedMax = 5.5f;
        shards.direction = {0, 1, 0};
        shards.spreadAngle = 95;
        // Hot from the break, so they show against the dark workshop as they fly.
        shards.startColor = {1.0f, 0.78f, 0.5f, 1.0f};
        shards.endColor = {0.55f, 0.3f, 0.16f, 0.7f};
        shards.startSize = 0.04f;
        shards.endSize = 0.028f;
        eng::ParticleEmitter& flash = EffectEmitter(scene, t, "Flash", g.disc, seed + 1);
        flash.rate = 120;
        flash.maxParticles = 200;
        flash.lifetimeMin = 0.15f;
        flash.lifetimeMax = 0.4f;
        flash.speedMin = 3.0f;
        flash.speedMax = 6.0f;
        flash.spreadAngle = 90;
        flash.startColor = {1.0f, 0.95f, 0.7f, 1.0f};
        flash.endColor = {1.0f, 0.45f, 0.1f, 0.0f};
        flash.startSize = 0.02f;
        flash.endSize = 0.006f;
    }
    {  // Sparks burst where the slipping hand meets the disc's edge.
        eng::Transform* t = kind(AccidentType::HANDBREAK);
        const Vec3 edge = g.disc + (g.otherHand - g.disc) * 0.45f;
        eng::ParticleEmitter& e = EffectEmitter(scene, t, "HandSparks", edge, seed + 2);
        e.rate = 500;
        e.maxParticles = 300;
        e.lifetimeMin = 0.15f;
        e.lifetimeMax = 0.4f;
        e.speedMin = 1.5f;
        e.speedMax = 3.5f;
        e.direction = (g.otherHand - g.disc + Vec3{0, 0.1f, 0}).Normalized();
        e.spreadAngle = 35;
        e.startColor = {1.0f, 0.9f, 0.55f, 1.0f};
        e.endColor = {0.95f, 0.3f, 0.05f, 0.0f};
        e.startSize = 0.016f;
        e.endSize = 0.005f;
    }
    {  // Debris and sparks straight up at the holder's face (towards the view).
        eng::Transform* t = kind(AccidentType::FACEBREAK);
        const Vec3 face{0, 0.56f, -0.6f};
        const Vec3 up = (face - g.disc).Normalized();
        eng::ParticleEmitter& debris = EffectEmitter(scene, t, "Debris", g.disc, seed + 3);
        debris.rate = 60;
        debris.maxParticles = 160;
        debris.lifetimeMin = 0.3f;
        debris.lifetimeMax = 0.6f;
        debris.speedMin = 2.5f;
        debris.speedMax = 4.0f;
        debris.direction = up;
        debris.spreadAngle = 10;
        debris.gravity = {0, -2.0f, 0};
        debris.startColor = {0.42f, 0.3f, 0.2f, 1.0f};
        debris.endColor = {0.3f, 0.22f, 0.15f, 0.9f};
        debris.startSize = 0.028f;
        debris.endSize = 0.04f;
        eng::ParticleEmitter& sparks = EffectEmitter(scene, t, "FaceSparks", g.disc, seed + 4);
        sparks.rate = 400;
        sparks.maxParticles = 300;
        sparks.lifetimeMin = 0.2f;
        sparks.lifetimeMax = 0.45f;
        sparks.speedMin = 3.0f;
        sparks.speedMax = 5.0f;
        sparks.direction = up;
        sparks.spreadAngle = 14;
        sparks.startColor = {1.0f, 0.92f, 0.6f, 1.0f};
        sparks.endColor = {1.0f, 0.42f, 0.08f, 0.0f};
        sparks.startSize = 0.02f;
        sparks.endSize = 0.008f;
    }
    {  // The spray turned back onto the holder, and flames on the sleeve it reaches.
        eng::Transform* t = kind(AccidentType::BODYBREAK);
        const Vec3 sleeve = g.bodyGrip + (g.bodyShoulder - g.bodyGrip) * 0.45f;
        eng::ParticleEmitter& spray = EffectEmitter(scene, t, "Spray", g.disc, seed + 5);
        spray.rate = 700;
        spray.maxParticles = 420;
        spray.lifetimeMin = 0.2f;
        spray.lifetimeMax = 0.45f;
        spray.speedMin = 2.0f;
        spray.speedMax = 4.0f;
        spray.direction = (sleeve - g.disc).Normalized();
        spray.spreadAngle = 14;
        spray.startColor = {1.0f, 0.92f, 0.6f, 1.0f};
        spray.endColor = {1.0f, 0.42f, 0.08f, 0.0f};
        spray.startSize = 0.02f;
        spray.endSize = 0.006f;
        eng::ParticleEmitter& flames = EffectEmitter(scene, t, "Flames", sleeve, seed + 6);
        flames.rate = 260;
        flames.maxParticles = 260;
        flames.lifetimeMin = 0.35f;
        flames.lifetimeMax = 0.7f;
        flames.speedMin = 0.15f;
        flames.speedMax = 0.5f;
        flames.direction = {0, 1, 0};
        flames.spreadAngle = 35;
        flames.gravity = {0, 1.2f, 0};  // hot air rises
        flames.startColor = {1.0f, 0.62f, 0.12f, 0.95f};
        flames.endColor = {0.85f, 0.12f, 0.04f, 0.0f};
        flames.startSize = 0.03f;
        flames.endSize = 0.06f;
    }
    {  // The disc snags and throws a wide spray as the grinder climbs out.
        eng::Transform* t = kind(AccidentType::GRIPBREAK);
        eng::ParticleEmitter& e = EffectEmitter(scene, t, "KickSpray", {0, 0, 0}, seed + 7);
        e.rate = 150;
        e.maxParticles = 260;
        e.lifetimeMin = 0.2f;
        e.lifetimeMax = 0.5f;
        e.speedMin = 2.5f;
        e.speedMax = 5.5f;
        e.direction = Vec3{0, 0.8f, 1}.Normalized();
        e.spreadAngle = 45;
        e.startColor = {1.0f, 0.92f, 0.6f, 1.0f};
        e.endColor = {1.0f, 0.42f, 0.08f, 0.0f};
        e.startSize = 0.02f;
        e.endSize = 0.006f;
    }
    for (eng::SceneObject* e : effects)
        if (e) e->SetShown(false);
    return effects;
}

constexpr AccidentType kOwnAccidentStates[] = {AccidentType::DISCBREAK, AccidentType::HANDBREAK,
                                               AccidentType::FACEBREAK, AccidentType::BODYBREAK};

std::shared_ptr<eng::AnimationClip> KindClip(int32_t id, AccidentType kind) {
    switch (kind) {
        case AccidentType::DISCBREAK:
            return DiscBurstClip(id);
        case AccidentType::HANDBREAK:
            return HandSlipClip(id);
        case AccidentType::FACEBREAK:
            return DebrisClip(id);
        case AccidentType::BODYBREAK:
            return ClothingClip(id);
        default:
            return AccidentClip(id);
    }
}

}  // namespace

std::string AccidentStateName(AccidentType kind) {
    for (AccidentType k : kOwnAccidentStates)
        if (k == kind) return std::string(kAccidentState) + "/" + std::string(AccidentTypeName(k));
    return std::string(kAccidentState);
}

void RegisterGripAnimations(eng::AssetRegistry& reg) {
    for (int32_t id : kGripIds) {
        for (auto clip : {HoldingClip(id), GrindingClip(id), AccidentClip(id)})
            reg.AddAnimationClip(clip->name, clip);
        for (AccidentType kind : kOwnAccidentStates) {
            auto clip = KindClip(id, kind);
            reg.AddAnimationClip(clip->name, clip);
        }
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
    for (AccidentType kind : kOwnAccidentStates) {
        const std::string state = AccidentStateName(kind);
        c->AddState(state, kAccidentLength, false,
                    reg.GetAnimationClip(GripClipName(gripId, state), who));
    }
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

    const std::array<eng::SceneObject*, 6> effects = BuildAccidentEffects(scene, root, id);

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
    for (AccidentType kind : kOwnAccidentStates)
        g.accidentKindAnimationNames[static_cast<size_t>(kind)] = AccidentStateName(kind);
    for (size_t k = 0; k < effects.size(); ++k)
        g.accidentEffects[k] = effects[k];
    if (eng::Transform* disc = root->Find(kDisc)) g.disc = &disc->sceneObject();
    return rig;
}

}  // namespace art
