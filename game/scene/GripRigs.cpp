// The grip rigs: one model per grip item, the player's hands holding the grinder in that grip
// at the vice, each with its animation controller (holding, a looping grinding state and the
// accident), the sparks at the disc, and its gloves in the grip controller's order: entries 0
// and 1 the rubber gloves (hand gear id 1), entries 2 and 3 the leather ones (id 0). Bare skin
// is always there under the gloves. Every rig hides itself when created.

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Shader.h"
#include "game/core/GripController.h"
#include "game/core/StaticData.h"
#include "game/scene/GrinderModel.h"
#include "game/scene/SceneParts.h"
#include "game/scene/Workshop.h"

namespace scene {

namespace {

using eng::Mesh;
using eng::Quat;
using eng::Vec3;

constexpr eng::Rgba kSkin{0.89f, 0.68f, 0.53f, 1};
constexpr eng::Rgba kSleeve{0.46f, 0.50f, 0.55f, 1};
constexpr eng::Rgba kLeather{0.52f, 0.33f, 0.18f, 1};
constexpr eng::Rgba kRubber{0.96f, 0.80f, 0.16f, 1};

constexpr const char* kHolding = "Holding";
constexpr const char* kGrinding = "Grinding";
constexpr const char* kAccident = "Accident";

// The three states move the rig's "Motion" child, so the rig's own place (which the grip
// controller moves while it brings the model in) is never written by an animation.
std::shared_ptr<eng::AnimatorController> MakeController(const std::string& rig, bool kicks) {
    auto hold = std::make_shared<eng::AnimationClip>();
    hold->name = rig + "/Holding";
    hold->AddPosition("Motion", 0, {0, 0.06f, -0.04f})
        .AddPosition("Motion", 1.0f, {0, 0.075f, -0.04f})
        .AddPosition("Motion", 2.0f, {0, 0.06f, -0.04f});
    auto grind = std::make_shared<eng::AnimationClip>();
    grind->name = rig + "/Grinding";
    // Pressed onto the work, buzzing.
    for (int i = 0; i <= 8; ++i) {
        float t = 0.04f * static_cast<float>(i);
        float jitter = (i % 2 ? 0.006f : -0.006f);
        grind->AddPosition("Motion", t, {jitter, jitter * 0.5f, 0});
        grind->AddRotation("Motion", t, Quat::Euler(0, 0, jitter * 40));
    }
    auto accident = std::make_shared<eng::AnimationClip>();
    accident->name = rig + "/Accident";
    // The disc snags: the grinder kicks up and back toward the player, then drops.
    Vec3 up = kicks ? Vec3{0.5f, 0.9f, -0.8f} : Vec3{0.15f, 0.35f, -0.3f};
    accident->AddPosition("Motion", 0, {0, 0, 0})
        .AddPosition("Motion", 0.12f, up)
        .AddPosition("Motion", 0.5f, up * 0.8f + Vec3{0, -0.3f, 0})
        .AddPosition("Motion", 1.4f, {0.3f, -0.9f, -0.4f});
    accident->AddRotation("Motion", 0, Quat::Identity())
        .AddRotation("Motion", 0.12f,
                     Quat::Euler(kicks ? -55.0f : -20.0f, 25, kicks ? 40.0f : 12.0f))
        .AddRotation("Motion", 0.5f, Quat::Euler(-30, 40, 60))
        .AddRotation("Motion", 1.4f, Quat::Euler(20, 60, 90));
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = rig;
    c->AddState(kHolding, 2.0f, true, hold);
    c->AddState(kGrinding, 0.32f, true, grind);
    c->AddState(kAccident, 1.6f, false, accident);
    c->defaultState = 0;
    auto& reg = eng::AssetRegistry::Current();
    reg.AddAnimationClip(hold->name, hold);
    reg.AddAnimationClip(grind->name, grind);
    reg.AddAnimationClip(accident->name, accident);
    return c;
}

// A hand (palm and fingers wrapped round a handle) at a place in the grinder's frame.
void BuildHand(const eng::Parent& parent, const std::string& name, Vec3 at, Vec3 euler,
               eng::Rgba color, float grow) {
    auto hand = eng::Spawn(parent, name).At(at).Rotate(euler);
    Part(hand, "Palm", Mesh::Box({0.09f + grow, 0.035f + grow, 0.085f + grow}), color,
         {0, 0.04f, 0});
    Part(hand, "Fingers", Mesh::Box({0.085f + grow, 0.03f + grow, 0.07f + grow}), color,
         {0, -0.035f, 0.0f});
    Part(hand, "Thumb", Mesh::Box({0.03f + grow, 0.03f + grow, 0.06f + grow}), color,
         {0.055f, 0.0f, -0.02f});
}

struct HandPlace {
    Vec3 at;
    Vec3 euler;
};

// Where the hands go in the grinder's frame, by grip id (0 both hands with the side handle,
// 1 one hand, 2 a hand by the disc, 3 both hands with the handle on the other side).
std::vector<HandPlace> HandsForGrip(int id) {
    HandPlace body{{0.25f, 0.0f, 0}, {0, 0, 0}};
    switch (id) {
        case 0:
        case 3:
            return {body, {{0.0f, 0.0f, -0.14f}, {-90, 0, 0}}};
        case 2:
            return {body, {{0.02f, 0.035f, 0.0f}, {0, 0, 0}}};
        default:
            return {body};
    }
}

// Seen from the player, the side handle stands up out of the head for both safe grips.
SideHandle HandleForGrip(int id) {
    return id == 0 || id == 3 ? SideHandle::Left : SideHandle::None;
}

}  // namespace

void BuildGripRigs(GameScene& s, eng::Scene& scene) {
    StaticData* catalogue = s.catalogue.Get();
    if (!catalogue) return;
    auto rigs = eng::Spawn(scene, "GripRigs");
    for (const LoadoutItemInfo& grip : catalogue->grinderGripInfos) {
        const std::string name = "Grip" + std::to_string(grip.id);
        auto rig = eng::Spawn(rigs, name).At(layout::kWorkPoint);
        auto motion = eng::Spawn(rig, "Motion");
        // The grinder in metres, disc vertical over the work, body toward the player's right.
        // Disc upright across the work, its lowest point on the work point, the body rising
        // toward the player and to the right.
        const Quat tilt = Quat::Euler(90, -20, 0);
        const Vec3 discCentre{0, 0.0625f * layout::kMetre, 0};
        auto frame = eng::Spawn(motion, "Frame").Scale(layout::kMetre);
        frame->transform().localRotation = tilt;
        frame->transform().localPosition = discCentre - tilt * Vec3{0, -0.055f, 0} * layout::kMetre;
        GrinderParts g = BuildGrinder(frame, "Grinder", HandleForGrip(grip.id), true);
        // Sleeves, skin, and the two pairs of gloves over the skin.
        std::vector<HandPlace> hands = HandsForGrip(grip.id);
        auto skin = eng::Spawn(frame, "Hands");
        for (size_t h = 0; h < hands.size(); ++h) {
            BuildHand(skin, "Hand" + std::to_string(h), hands[h].at, hands[h].euler, kSkin, 0);
            Part(skin, "Sleeve" + std::to_string(h), Mesh::Cylinder(0.024f, 0.16f, 8), kSleeve,
                 hands[h].at + Vec3{0.12f, 0.04f, 0}, {0, 0, 90});
        }
        std::vector<eng::Ref<eng::GameObject>> gloves;
        auto gloveRoot = eng::Spawn(frame, "Gloves");
        // Entries 0, 1: rubber (hand gear 1); 2, 3: leather (hand gear 0). A one-handed grip
        // still has four entries; its second glove of each pair sits on the idle hand's place.
        for (int e = 0; e < 4; ++e) {
            bool rubber = e < 2;
            const HandPlace& place = hands[std::min<size_t>(e % 2, hands.size() - 1)];
            auto glove = eng::Spawn(
                gloveRoot, std::string(rubber ? "Rubber" : "Leather") + (e % 2 ? "Left" : "Right"));
            bool idleHand = (e % 2) >= static_cast<int>(hands.size());
            if (!idleHand)
                BuildHand(glove, "Glove", place.at, place.euler, rubber ? kRubber : kLeather,
                          0.012f);
            gloves.push_back(glove.object());
        }
        // Sparks fly from the disc's edge, away from the cut.
        auto sparks = eng::Spawn(g.sparksPoint, "Sparks").Rotate({0, 0, 0});
        sparks.Add<eng::ParticleEmitter>([&](eng::ParticleEmitter& p) {
            p.seed = static_cast<uint32_t>(7 + grip.id);
            p.rate = 260;
            p.maxParticles = 400;
            p.lifetimeMin = 0.25f;
            p.lifetimeMax = 0.55f;
            p.speedMin = 2.5f;
            p.speedMax = 5.0f;
            p.direction = {-0.3f, -1, 0.3f};
            p.spreadAngle = 28;
            p.gravity = {0, -6, 0};
            p.startSize = 0.05f;
            p.endSize = 0.015f;
            p.startColor = {1.0f, 0.86f, 0.35f, 1};
            p.endColor = {1.0f, 0.38f, 0.05f, 0};
        });
        sparks->SetActive(false);

        bool kicks = grip.id == 1 || grip.id == 2;
        rig.Add<eng::Animator>(
               [&](eng::Animator& a) { a.controller = MakeController(name, kicks); })
            .Add<GripController>([&](GripController& c) {
                c.sparksParticleSystem = sparks.object();
                c.gloves = gloves;
                c.holdingAnimationName = kHolding;
                c.grindingAnimationName = kGrinding;
                c.accidentAnimationName = kAccident;
                s.gripRigs.push_back(&c);
            });
    }
}

}  // namespace scene
