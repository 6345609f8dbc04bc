// The 3D models in a stepped world: the worker's children as the loadout screen reads them,
// the grip rigs with their controllers, animation states, gloves and sparks, the workshop,
// the objects to grind, the loadout button, the grinder's nameplate, and the meshes behind
// them all.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "CatalogueFile.h"
#include "TestWorld.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SceneSystems.h"
#include "game/core/StaticData.h"
#include "game/scene/art/Art.h"
#include "game/scene/art/AssetNames.h"
#include "game/scene/art/GrinderModel.h"
#include "game/scene/art/GripRigs.h"
#include "game/scene/art/HandModels.h"
#include "game/scene/art/Materials.h"
#include "game/scene/art/WorkerModel.h"
#include "game/scene/art/WorkshopModel.h"

namespace {

using eng::SceneObject;
using eng::Vec3;

// Builds the worker, grip rigs, workshop, grinders and objects to grind, steps the world where
// their components have to run, and checks the structure, names, motion and materials that result.
// Tests that need a world start from an ArtWorld, which installs the scene systems and then
// registers the art in the current registry, where the builders' meshes, clips and textures are
// looked up. Expected items come from the catalogue file, so the models are held to the data. The
// log capture and the registry's list of missing assets show whether a builder asked for something
// that is not there.
struct ArtWorld {
    test::TestWorld world{{}, 0.05f};
    // Members are made before the constructor's body runs, so messages logged while the systems
    // and the art are installed are captured too.
    eng::LogCapture log;
    ArtWorld() {
        eng::InstallSceneSystems(world.engine());
        art::RegisterAll(eng::AssetRegistry::Current(), arttest::FactsFromCatalogue());
    }
    eng::AssetRegistry& Registry() { return eng::AssetRegistry::Current(); }
    // The index has to be below Count(g), so the tests assert a group's size before they walk its
    // children.
    SceneObject* Child(SceneObject* g, int i) { return &g->transform().Child(i)->sceneObject(); }
    int Count(SceneObject* g) { return g->transform().ChildCount(); }
};

// Gives the children's own IsShown() flags in child order. Comparing the result with a whole
// vector checks the number of children as well: {true, false, false} fails for a group of four.
std::vector<bool> Shown(SceneObject* group) {
    std::vector<bool> out;
    for (int i = 0; i < group->transform().ChildCount(); ++i)
        out.push_back(group->transform().Child(i)->sceneObject().IsShown());
    return out;
}

}  // namespace

// Children are picked by position, so a group or variant added, dropped or moved in BuildWorker
// has to be matched here and in whatever reads the worker by index.
TEST(WorkerModel, ChildrenFollowTheLoadoutScreensOrderAndTheCatalogue) {
    ArtWorld w;
    art::WorkerModel m = art::BuildWorker(w.world.scene(), nullptr);
    w.world.Step();
    ASSERT_EQ(w.Count(m.root), 4);
    EXPECT_EQ(w.Child(m.root, 0), m.body);
    EXPECT_EQ(w.Child(m.root, 1), m.aprons);
    EXPECT_EQ(w.Child(m.root, 2), m.facePieces);
    EXPECT_EQ(w.Child(m.root, 3), m.poses);

    // The sizes come from the catalogue while the names below are written out. An item added to
    // the data without a model fails on the count, and a changed order of the models fails on the
    // names.
    size_t aprons = arttest::ItemsOf(LoadoutObjectType::EyeGear).size();
    size_t faces = arttest::ItemsOf(LoadoutObjectType::HeadGear).size();
    size_t gloves = arttest::ItemsOf(LoadoutObjectType::HandGear).size();
    auto grips = arttest::ItemsOf(LoadoutObjectType::Pose);
    ASSERT_EQ(static_cast<size_t>(w.Count(m.aprons)), aprons);
    ASSERT_EQ(static_cast<size_t>(w.Count(m.facePieces)), faces);
    ASSERT_EQ(static_cast<size_t>(w.Count(m.poses)), grips.size() + 1);
    // Variants in list order (apron ids 0, 1, 2 are leather, nylon, cotton; and so on).
    EXPECT_EQ(w.Child(m.aprons, 0)->name, "LeatherApron");
    EXPECT_EQ(w.Child(m.aprons, 1)->name, "NylonJacket");
    EXPECT_EQ(w.Child(m.aprons, 2)->name, "CottonTShirt");
    EXPECT_EQ(w.Child(m.facePieces, 0)->name, "FaceShield");
    EXPECT_EQ(w.Child(m.facePieces, 1)->name, "SafetyGlasses");
    EXPECT_EQ(w.Child(m.facePieces, 2)->name, "BaseballCap");
    // Node 0 is the pose before any grip; node k + 1 the grip at list position k.
    EXPECT_EQ(w.Child(m.poses, 0)->name, "PoseIdle");
    // The position in the list decides the child and the id decides the name: a grip at position 1
    // with id 1 is child 2, named PoseGrip1.
    for (size_t k = 0; k < grips.size(); ++k)
        EXPECT_EQ(w.Child(m.poses, static_cast<int>(k) + 1)->name,
                  "PoseGrip" + std::to_string(grips[k].id));
    // Starts at 0, so the idle pose is checked too: each pose node carries its own set of gloves
    // as its first child, and a choice of gloves has to reach all the sets, not just the one in
    // view.
    for (int n = 0; n < w.Count(m.poses); ++n) {
        SCOPED_TRACE(n);
        SceneObject* node = w.Child(m.poses, n);
        SceneObject* g = w.Child(node, 0);
        EXPECT_EQ(g->name, "Gloves");
        ASSERT_EQ(static_cast<size_t>(w.Count(g)), gloves);
        EXPECT_EQ(w.Child(g, 0)->name, "Leather");
        EXPECT_EQ(w.Child(g, 1)->name, "Rubber");
        EXPECT_EQ(w.Child(g, 2)->name, "Bare");
        EXPECT_EQ(Shown(g), (std::vector<bool>{true, false, false}));
        // Every glove variant has both hands drawn.
        for (int v = 0; v < w.Count(g); ++v)
            EXPECT_EQ(w.Child(w.Child(g, v), 0)->FindBelow<eng::MeshRenderer>(true).empty(), false);
    }
    // The front item of each category shows.
    EXPECT_EQ(Shown(m.aprons), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Shown(m.facePieces), (std::vector<bool>{true, false, false}));
    // Five flags, the idle pose and four grips. The idle pose is the one in front until a grip is
    // chosen.
    EXPECT_EQ(Shown(m.poses), (std::vector<bool>{true, false, false, false, false}));
    // The box shape the turning uses starts switched off.
    ASSERT_NE(m.box, nullptr);
    EXPECT_EQ(m.root->Get<eng::HitBox>(), m.box);
    EXPECT_FALSE(m.box->IsEnabled());
    EXPECT_TRUE(w.Registry().Missing().empty());
}

// All the rigs are built into one world before it steps, so the checks inside the loop see them as
// BuildGripRig leaves them, and the checks after the step see them once their components have
// started.
TEST(GripRigs, EachHasItsControllerGlovesStatesAndSparks) {
    ArtWorld w;
    for (const arttest::Item& grip : arttest::ItemsOf(LoadoutObjectType::Pose)) {
        SCOPED_TRACE(grip.id);
        art::GripRig rig = art::BuildGripRig(w.world.scene(), nullptr, grip.id);
        ASSERT_NE(rig.controller, nullptr);
        // The pointers the builder returns must be the very components on the rig, and the
        // controller must point at the same animator and sparks. A second copy of either would be
        // driven without being seen.
        EXPECT_EQ(rig.root->Get<GripController>(), rig.controller);
        EXPECT_EQ(rig.controller->animator.Get(), rig.animator);
        EXPECT_EQ(rig.controller->sparksParticleSystem.Get(), rig.sparks);
        // Entries 0 and 1 are the rubber gloves (hand gear 1), 2 and 3 the leather ones (0).
        ASSERT_EQ(rig.controller->gloves.size(), 4u);
        const char* want[] = {"RubberGlove", "RubberGlove", "LeatherGlove", "LeatherGlove"};
        for (size_t i = 0; i < 4; ++i) {
            SceneObject* glove = rig.controller->gloves[i].Get();
            ASSERT_NE(glove, nullptr);
            EXPECT_EQ(glove->name, want[i]);
            EXPECT_TRUE(glove->transform().IsChildOf(&rig.root->transform()));
        }
        EXPECT_NE(rig.controller->gloves[0]->transform().Parent(),
                  rig.controller->gloves[1]->transform().Parent());  // one per hand
        // The three states and one accident state per kind besides the kickback, named as the
        // controller asks for them.
        const eng::AnimationGraph& c = *rig.animator->controller;
        // Three states for holding, grinding and the plain accident, and four for the other
        // accident kinds, make seven. A new kind with its own state changes this number and the
        // list of names below.
        ASSERT_EQ(c.states.size(), 7u);
        const auto& kinds = rig.controller->accidentKindAnimationNames;
        for (const std::string& name :
             {rig.controller->holdingAnimationName, rig.controller->grindingAnimationName,
              rig.controller->accidentAnimationName, kinds[1], kinds[2], kinds[3], kinds[4]}) {
            // IndexOf gives a negative number for an unknown name. The assertion has to come
            // before the casts, which would turn -1 into a huge index.
            int i = c.IndexOf(name);
            ASSERT_GE(i, 0) << name;
            EXPECT_GT(c.states[static_cast<size_t>(i)].length, 0.0f);
            ASSERT_NE(c.states[static_cast<size_t>(i)].clip, nullptr);
            EXPECT_FALSE(c.states[static_cast<size_t>(i)].clip->curves.empty());
        }
        // Grinding lasts as long as the player keeps at it, so its clip repeats; an accident plays
        // through once.
        EXPECT_TRUE(c.states[static_cast<size_t>(c.IndexOf("Grinding"))].loop);
        EXPECT_FALSE(c.states[static_cast<size_t>(c.IndexOf("Accident"))].loop);
        // Orange-yellow sparks, hidden until grinding.
        ASSERT_NE(rig.emitter, nullptr);
        EXPECT_FALSE(rig.sparks->IsShown());
        EXPECT_GT(rig.emitter->startColor.r, rig.emitter->startColor.b);
        EXPECT_GT(rig.emitter->startColor.g, rig.emitter->startColor.b);
        EXPECT_GT(rig.emitter->endColor.r, rig.emitter->endColor.g);
    }
    // The first step starts the components, and a rig hides itself then. Whoever wants to show a
    // rig has to do so after this step.
    w.world.Step();
    // Every rig hid itself when it came to life, and every curve found its object.
    for (const arttest::Item& grip : arttest::ItemsOf(LoadoutObjectType::Pose))
        EXPECT_FALSE(w.world.scene().Find("GripRig" + std::to_string(grip.id))->IsShown());
    EXPECT_FALSE(w.log.Contains("Animator::Bind()"));
    EXPECT_TRUE(w.Registry().Missing().empty());
}

// The close-up arms are shaped, not straight prisms: each rig's forearms swell below the
// elbow and narrow to the wrist, and end where their hand's wrist is.
TEST(GripRigs, TheArmsAreShapedAndReachTheirHands) {
    ArtWorld w;
    // Largest distance from the mesh's y axis among the vertices with y in the given band: a
    // vertex at (0.03, 0.15, 0.04) counts as 0.05 for the band 0.1 to 0.2. A band without vertices
    // gives 0.
    auto widest = [](const eng::Mesh& m, float from, float to) {
        float r = 0;
        for (const Vec3& v : m.vertices)
            if (v.y >= from && v.y <= to) r = std::max(r, std::hypot(v.x, v.z));
        return r;
    };
    for (const arttest::Item& grip : arttest::ItemsOf(LoadoutObjectType::Pose)) {
        SCOPED_TRACE(grip.id);
        art::GripRig rig = art::BuildGripRig(w.world.scene(), nullptr, grip.id);
        int arms = 0;
        for (eng::MeshRenderer* r : rig.root->FindBelow<eng::MeshRenderer>(true)) {
            if (r->sceneObject().name != "Forearm") continue;
            ++arms;
            ASSERT_NE(r->mesh, nullptr);
            EXPECT_EQ(r->mesh->name, "Mesh/Arm/Forearm");
            // The forearm mesh runs along y, from the elbow at 0 to the wrist at 1. With a wrist
            // 0.03 wide the swelling near the elbow has to exceed 0.042, which a straight prism
            // cannot do.
            EXPECT_GT(widest(*r->mesh, 0.1f, 0.2f), 1.4f * widest(*r->mesh, 0.95f, 1.0f));
            // Its far end is the wrist of the bare hand beside it.
            eng::Transform* hand = r->transform().Parent()->Find("Bare");
            ASSERT_NE(hand, nullptr);
            // The point is taken through the renderer's transform, so the check holds for whatever
            // length and direction the rig gives the shared forearm mesh.
            const Vec3 end = r->transform().PointToWorld({0, 1, 0});
            EXPECT_LT(Vec3::Distance(end, hand->Position()), 1e-3f);
        }
        EXPECT_EQ(arms, 2);  // both of the holder's arms, also with one hand resting
    }
}

// A looping clip goes from its last key straight back to its first. Were the two different, the
// hands and the grinder would jump once per round.
TEST(GripRigs, TheLoopingClipsCloseOnTheirFirstKey) {
    ArtWorld w;
    for (int32_t id : art::kGripIds)
        for (std::string_view state : {art::kHoldingState, art::kGrindingState}) {
            auto clip = w.Registry().FindAnimationClip(art::GripClipName(id, state));
            ASSERT_NE(clip, nullptr) << art::GripClipName(id, state);
            for (const eng::TransformCurve& curve : clip->curves) {
                SCOPED_TRACE(clip->name + " " + curve.path);
                // A curve may move its object, turn it or do both. The list it does not use is
                // empty, and front() and back() must not be called on an empty list.
                if (!curve.position.empty()) {
                    EXPECT_LT(
                        Vec3::Distance(curve.position.front().value, curve.position.back().value),
                        1e-5f);
                }
                // Rotations are compared by the angle between them, not component by component as
                // positions could be.
                if (!curve.rotation.empty()) {
                    EXPECT_LT(
                        eng::Quat::Angle(curve.rotation.front().value, curve.rotation.back().value),
                        0.01f);
                }
            }
        }
}

TEST(GripRigs, GlovesFollowTheChoiceAndGrindingThrowsSparks) {
    struct Case {
        int32_t handGear;
        const char* shown;  // the glove kind on both hands, or none
    };
    // Hand gear 2 is bare hands. No glove entry belongs to it, so all four have to be hidden.
    const Case cases[] = {{0, "LeatherGlove"}, {1, "RubberGlove"}, {2, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handGear);
        // A new world for each choice, so no glove, particle or animation state carries over from
        // the case before.
        ArtWorld w;
        SceneObject* cam = w.world.Create("Camera");
        cam->tag = eng::Camera::kMainCameraTag;
        cam->Add<eng::Camera>();
        // The items' ids equal their positions in the list, which lets the case's hand gear id
        // serve as an index further down.
        auto* data = w.world.Create("StaticData")->Add<StaticData>();
        for (int id : {0, 1, 2}) {
            LoadoutItemInfo item;
            item.type = LoadoutObjectType::HandGear;
            item.id = id;
            data->handGearInfos.push_back(item);
        }
        art::GripRig rig = art::BuildGripRig(w.world.scene(), nullptr, 0);
        w.world.Step();
        // Points into the vector, so it is set after the last push_back: a growing vector moves
        // its items and would leave the pointer dangling.
        data->selectedHandGear = &data->handGearInfos[static_cast<size_t>(c.handGear)];
        // Shown after the first step, because the rig hides itself in that step and would undo an
        // earlier call.
        rig.root->SetShown(true);
        rig.controller->StartHolding();
        w.world.StepSeconds(0.2f);
        // The null test comes first, so the name is not compared with a null pointer. For hand
        // gear 1 the entries 0 and 1 must show and 2 and 3 must not.
        for (const auto& glove : rig.controller->gloves)
            EXPECT_EQ(glove->IsShown(), c.shown && glove->name == c.shown) << glove->name;
        EXPECT_EQ(rig.animator->CurrentState().name, "Holding");
        rig.controller->StartGrinding();
        // A few steps, so that the state has changed and the emitter has had time to throw
        // particles before they are counted.
        w.world.Step(6);
        EXPECT_EQ(rig.animator->CurrentState().name, "Grinding");
        EXPECT_TRUE(rig.sparks->IsShownInTree());
        EXPECT_FALSE(rig.emitter->Particles().empty());
        rig.controller->StartAccident();
        w.world.Step(2);
        EXPECT_EQ(rig.animator->CurrentState().name, "Accident");
        EXPECT_NEAR(rig.animator->CurrentState().length, art::kAccidentLength, 1e-5f);
        // The kickback throws the grinder back towards the holder (-z) and up.
        w.world.StepSeconds(0.2f);
        // The pivot's local position is what the clip moves, so where the rig stands in the world
        // does not enter into the result.
        Vec3 pivot = rig.root->transform().Find("Pivot")->localPosition;
        EXPECT_LT(pivot.z, -0.02f);
        EXPECT_GT(pivot.y, 0.02f);
    }
}

// Covers the path from StartAccident with a kind to its animation state, its effect object and the
// moving parts, and then the return to holding. Each grip and kind gets its own world, and the end
// poses are kept per grip to compare the kinds with each other.
TEST(GripRigs, EveryAccidentKindHasItsOwnMotionAndEffect) {
    using AT = AccidentType;
    for (int32_t grip : {0, 1, 2, 3}) {
        SCOPED_TRACE(grip);
        // Eight numbers for a kind: the pivot's local position, its local rotation and how far the
        // second hand has moved.
        std::map<AT, std::vector<float>> poses;
        for (AT kind :
             {AT::DISCBREAK, AT::HANDBREAK, AT::FACEBREAK, AT::BODYBREAK, AT::GRIPBREAK}) {
            SCOPED_TRACE(std::string(AccidentTypeName(kind)));
            ArtWorld w;
            art::GripRig rig = art::BuildGripRig(w.world.scene(), nullptr, grip);
            w.world.Step();
            rig.root->SetShown(true);
            rig.controller->StartHolding();
            w.world.StepSeconds(0.2f);
            SceneObject* disc = rig.controller->disc.Get();
            ASSERT_NE(disc, nullptr);
            // The hand that is not the main one differs by grip. For grip 1 it rests beside the
            // rig's pivot and not below it; for the others it is a child of the pivot, the right
            // hand for grip 3 and the left for grips 0 and 2.
            const eng::Transform* other =
                rig.root->transform().Find(grip == 1   ? "RestingHand"
                                           : grip == 3 ? "Pivot/RightHand"
                                                       : "Pivot/LeftHand");
            ASSERT_NE(other, nullptr);
            // World position, taken after the holding pose has settled and before the accident
            // starts. Read any later, it would already hold part of the motion.
            const Vec3 handBefore = other->Position();
            rig.controller->StartAccident(kind);
            EXPECT_EQ(rig.controller->AccidentShown(), kind);
            w.world.Step(2);
            EXPECT_EQ(rig.animator->CurrentState().name, art::AccidentStateName(kind));
            EXPECT_NEAR(rig.animator->CurrentState().length, art::kAccidentLength, 1e-5f);
            // Only its own effect shows, its particles flying; the disc is gone only when it
            // bursts.
            for (size_t k = 1; k < 6; ++k) {
                // The effects are indexed by the value of the accident type. Slot 0 is not read,
                // as the loop starts at 1.
                SceneObject* effect = rig.controller->accidentEffects[k].Get();
                ASSERT_NE(effect, nullptr) << k;
                EXPECT_EQ(effect->IsShownInTree(), k == static_cast<size_t>(kind)) << k;
            }
            // The emitters sit on direct children of the effect object, and their particles are
            // added up, so a kind may split its effect over several emitters.
            size_t particles = 0;
            SceneObject* own = rig.controller->accidentEffects[static_cast<size_t>(kind)].Get();
            for (int i = 0; i < own->transform().ChildCount(); ++i)
                if (auto* e = own->transform().Child(i)->sceneObject().Get<eng::ParticleEmitter>())
                    particles += e->Particles().size();
            EXPECT_GT(particles, 20u);
            EXPECT_EQ(disc->IsShown(), kind != AT::DISCBREAK);
            w.world.StepSeconds(0.3f);
            // The slipping hand moves towards the disc; in the others it stays with the grip.
            const float moved = (other->Position() - handBefore).Length();
            // A hand below the pivot is carried along by the grinder's own motion, so staying
            // still can be asked of grip 1 alone, whose other hand is outside the pivot.
            if (kind == AT::HANDBREAK) {
                EXPECT_GT(moved, 0.02f);
            } else if (grip == 1) {
                EXPECT_LT(moved, 0.005f);
            }
            const eng::Transform* pivot = rig.root->transform().Find("Pivot");
            const eng::Quat r = pivot->localRotation;
            poses[kind] = {pivot->localPosition.x,
                           pivot->localPosition.y,
                           pivot->localPosition.z,
                           r.x,
                           r.y,
                           r.z,
                           r.w,
                           moved};
            // The next attempt starts with the disc back and no effect.
            rig.controller->StartHolding();
            // No step runs between StartHolding and these checks, so it has to bring the disc back
            // and hide the effect at once, not at the next update.
            EXPECT_TRUE(disc->IsShown());
            EXPECT_FALSE(own->IsShown());
            EXPECT_EQ(rig.controller->AccidentShown(), AT::NONE);
        }
        // No two kinds move alike.
        for (auto a = poses.begin(); a != poses.end(); ++a)
            for (auto b = std::next(a); b != poses.end(); ++b) {
                // Sum of the absolute differences over the eight numbers. Two kinds whose pivots
                // differ by 0.02 in height alone give 0.02 and pass. Starting b after a compares
                // each pair once, ten pairs for five kinds.
                float d = 0;
                for (size_t i = 0; i < a->second.size(); ++i)
                    d += std::abs(a->second[i] - b->second[i]);
                EXPECT_GT(d, 0.01f)
                    << AccidentTypeName(a->first) << " and " << AccidentTypeName(b->first);
            }
    }
}

// An unknown id still gives a complete rig with a controller and four gloves, so callers need no
// null check. The root's name keeps the id that was asked for, which lets a lookup by that id find
// it.
TEST(GripRigs, AnUnknownGripBuildsTheTwoHandedOneAndSaysSo) {
    ArtWorld w;
    art::GripRig rig = art::BuildGripRig(w.world.scene(), nullptr, 9);
    EXPECT_TRUE(w.log.Contains("art::BuildGripRig(): no grip with id 9"));
    ASSERT_NE(rig.controller, nullptr);
    EXPECT_EQ(rig.controller->gloves.size(), 4u);
    EXPECT_EQ(rig.root->name, "GripRig9");
}

// From the grinding camera, on a wide, a 4:3 and a phone screen, each grip reads: the hands on
// the grinder are in the picture and well apart (two on the handles, or one with the other off
// it, or one by the disc), while it is held, while it grinds and in each accident's motion.
TEST(GripRigs, EachGripReadsFromTheGrindingView) {
    struct Case {
        int32_t grip;
        std::vector<const char*> onGrinder;  // the hands that hold it, the rear grip's first
        bool byTheDisc;                      // the second hand close to the disc
    };
    // The order of the hands matters: the second one is measured against the disc. Grip 3 swaps
    // left and right, and grip 1 lists a single hand, which leaves out the checks for pairs.
    const Case cases[] = {{0, {"Pivot/RightHand", "Pivot/LeftHand"}, false},
                          {1, {"Pivot/RightHand"}, false},
                          {2, {"Pivot/RightHand", "Pivot/LeftHand"}, true},
                          {3, {"Pivot/LeftHand", "Pivot/RightHand"}, false}};
    struct Size {
        int width, height;
    };
    const art::ViewPose pose = art::GrindingViewPose();
    // Width to height about 1.78, 1.33 and 2.16. The margins below are shares of the size, so one
    // set of limits serves them all.
    for (Size size : {Size{1920, 1080}, Size{1024, 768}, Size{844, 390}})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " grip " +
                         std::to_string(c.grip));
            for (const char* state :
                 {"Holding", "Grinding", "Accident", "Accident/DISCBREAK", "Accident/HANDBREAK",
                  "Accident/FACEBREAK", "Accident/BODYBREAK"}) {
                SCOPED_TRACE(state);
                ArtWorld w;
                w.world.SetScreen(size.width, size.height);
                SceneObject* eye = w.world.Create("Eye");
                eye->transform().localPosition = pose.position;
                eye->transform().localRotation = pose.rotation;
                auto* cam = eye->Add<eng::Camera>();
                cam->fieldOfView = pose.fieldOfView;
                SceneObject* cut = w.world.Create("CutPoint");
                // The rig is built below the cut point, so its hands are measured where they are
                // in the workshop and not around the origin.
                cut->transform().localPosition = art::workshop::kCutPoint;
                art::GripRig rig = art::BuildGripRig(w.world.scene(), &cut->transform(), c.grip);
                w.world.Step();
                rig.root->SetShown(true);
                // Played on the animator directly, without the controller. The hands take the
                // state's pose, but no accident effect is started.
                rig.animator->Play(state);
                // rfind with position 0 tests for a prefix, so both Accident and
                // Accident/HANDBREAK get the longer time, which lets the motion carry the hands
                // well away from the holding pose.
                w.world.StepSeconds(std::string(state).rfind("Accident", 0) == 0 ? 0.5f : 0.2f);
                const float h = static_cast<float>(size.height);
                const float wpx = static_cast<float>(size.width);
                std::vector<Vec3> grips, screen;
                for (const char* path : c.onGrinder) {
                    eng::Transform* hand = rig.root->transform().Find(path);
                    ASSERT_NE(hand, nullptr) << path;
                    eng::Transform* bare = hand->Find("Bare");
                    ASSERT_NE(bare, nullptr) << path;
                    // The centre of the closed hand, given in the hand's own space and taken to
                    // the world through the Bare node, stands for the whole hand in the picture.
                    const Vec3 at = bare->PointToWorld(art::hand::kGripCentre);
                    const Vec3 s = cam->WorldToScreen(at);
                    // A positive z means in front of the camera. It is checked along with x and y,
                    // because a point behind the camera can still have coordinates inside the
                    // picture.
                    EXPECT_GT(s.z, 0) << path;
                    // A margin of 3 percent at each edge: on the 1024 wide screen x has to lie
                    // between 30.72 and 993.28.
                    EXPECT_GT(s.x, 0.03f * wpx) << path;
                    EXPECT_LT(s.x, 0.97f * wpx) << path;
                    EXPECT_GT(s.y, 0.03f * h) << path;
                    EXPECT_LT(s.y, 0.97f * h) << path;
                    grips.push_back(at);
                    screen.push_back(s);
                }
                // Two hands read as two: well apart in the picture.
                if (screen.size() == 2) {
                    // A tenth of the picture's height: 108 pixels on the 1080 high screen and 39
                    // on the 390 high one.
                    EXPECT_GT(std::hypot(screen[1].x - screen[0].x, screen[1].y - screen[0].y),
                              0.1f * h);
                }
                // One hand: the other is not on the grinder at all.
                if (c.onGrinder.size() == 1) {
                    EXPECT_EQ(rig.root->transform().Find("Pivot/LeftHand"), nullptr);
                }
                // Left out for the breaking disc, as that accident bursts the very disc the
                // distance is taken to.
                if (grips.size() == 2 && std::string(state) != "Accident/DISCBREAK") {
                    SceneObject* disc = rig.controller->disc.Get();
                    ASSERT_NE(disc, nullptr);
                    // Far from the disc on a handle; by it on the gear head; and by it, whatever
                    // the grip, once the hand has slipped.
                    const float toDisc = Vec3::Distance(grips[1], disc->transform().Position());
                    // The limits leave a gap between 0.09 and 0.1, so a distance in between fails
                    // whichever side is expected.
                    if (std::string(state) == "Accident/HANDBREAK" || c.byTheDisc)
                        EXPECT_LT(toDisc, 0.09f);
                    else
                        EXPECT_GT(toDisc, 0.1f);
                }
            }
        }
}

TEST(Workshop, HoldsTheBenchViceLampAndAWarmLight) {
    ArtWorld w;
    art::Workshop shop = art::BuildWorkshop(w.world.scene(), nullptr);
    for (const char* part : {"Floor", "Walls", "Bench", "Vice", "Lamp"})
        EXPECT_NE(shop.root->transform().Find(part), nullptr) << part;
    ASSERT_NE(shop.light, nullptr);
    EXPECT_TRUE(shop.light->IsShownAndEnabled());
    // Red above green above blue makes the light warm without tying the test to one exact colour.
    EXPECT_GT(shop.light->color.r, shop.light->color.g);
    EXPECT_GT(shop.light->color.g, shop.light->color.b);
    EXPECT_LT(shop.light->Direction().y, -0.5f);  // from above
    // The markers sit where the layout says.
    EXPECT_LT(Vec3::Distance(shop.cutPoint->Position(), art::workshop::kCutPoint), 1e-5f);
    EXPECT_LT(Vec3::Distance(shop.viceJaws->Position(), art::workshop::kViceJaws), 1e-5f);
    for (art::ViewPose view :
         {art::StartViewPose(), art::LoadoutViewPose(), art::GrindingViewPose()}) {
        // Every view looks towards the bench, from in front of it.
        Vec3 forward = view.rotation * Vec3{0, 0, 1};
        EXPECT_LT(view.position.z, art::workshop::kViceJaws.z);
        // A positive product means the cut point is less than 90 degrees off the view's direction.
        // It does not ask for the point to be inside the picture.
        EXPECT_GT((art::workshop::kCutPoint - view.position).Dot(forward), 0.0f);
    }
    EXPECT_TRUE(w.Registry().Missing().empty());
}

TEST(Workshop, ObjectsToGrindAndTheLoadoutButton) {
    ArtWorld w;
    art::Workshop shop = art::BuildWorkshop(w.world.scene(), nullptr);
    for (const arttest::Item& item : arttest::ItemsOf(LoadoutObjectType::GrindingObject)) {
        SCOPED_TRACE(item.id);
        SceneObject* o = art::BuildGrindingObject(w.world.scene(), shop.viceJaws, item.id);
        // At least two drawn parts, so an object reduced to a single block fails.
        EXPECT_GE(o->FindBelow<eng::MeshRenderer>().size(), 2u);
    }
    SceneObject* none = art::BuildGrindingObject(w.world.scene(), nullptr, 5);
    EXPECT_TRUE(none->FindBelow<eng::MeshRenderer>().empty());
    EXPECT_TRUE(w.log.Contains("art::BuildGrindingObject(): no object with id 5"));

    art::LoadoutButton b = art::BuildLoadoutButton(w.world.scene(), shop.buttonSpot);
    ASSERT_NE(b.shape, nullptr);
    ASSERT_NE(b.button, nullptr);
    EXPECT_TRUE(b.shape->IsEnabled());
    // A ray at the sign's face from the front hits the shape.
    eng::Vec3 face = b.root->transform().PointToWorld({0, 0.36f, 0});
    eng::RayHit hit;
    EXPECT_TRUE(b.shape->Cast({face - Vec3{0, 0, 1}, {0, 0, 1}}, hit));
    w.world.Step();
    EXPECT_TRUE(w.Registry().Missing().empty());
}

TEST(Grinder, TheNameplateAndDiscShowTheChoice) {
    ArtWorld w;
    SceneObject* g = art::BuildGrinder(w.world.scene(), nullptr, art::SideHandle::Right);
    auto* plate = g->transform().Find("Nameplate")->sceneObject().Get<eng::MeshRenderer>();
    ASSERT_NE(plate, nullptr);
    EXPECT_NE(g->transform().Find("SideHandle"), nullptr);
    EXPECT_NE(g->transform().Find("Disc"), nullptr);
    // Without a side handle the node is absent, not merely hidden, so code that looks for it by
    // name has to accept null.
    EXPECT_EQ(art::BuildGrinder(w.world.scene(), nullptr, art::SideHandle::None)
                  ->transform()
                  .Find("SideHandle"),
              nullptr);
    for (int32_t rpm : {5000, 4321}) {  // a catalogue speed, and one painted on demand
        SCOPED_TRACE(rpm);
        // Takes no grinder, since it changes the nameplate material that the grinders share. A
        // speed outside the catalogue, such as 4321, must also end up in the registry under its
        // own name.
        art::ShowNameplateRpm(rpm);
        ASSERT_NE(plate->sharedMaterial->mainTexture, nullptr);
        EXPECT_EQ(plate->sharedMaterial->mainTexture->name, art::NameplateTextureName(rpm));
        EXPECT_EQ(w.Registry().FindTexture(art::NameplateTextureName(rpm)),
                  plate->sharedMaterial->mainTexture);
    }
    // Every grinder shares the one nameplate.
    SceneObject* other = art::BuildGrinder(w.world.scene(), nullptr);
    EXPECT_EQ(other->transform()
                  .Find("Nameplate")
                  ->sceneObject()
                  .Get<eng::MeshRenderer>()
                  ->sharedMaterial,
              plate->sharedMaterial);
    // The label on the disc uses the same texture name as the item's sprite, so the disc in the
    // hand and the one in the menu show the same picture.
    art::ShowDiscLabel(2);
    auto* label = g->transform().Find("Disc/Label")->sceneObject().Get<eng::MeshRenderer>();
    EXPECT_EQ(label->sharedMaterial->mainTexture->name,
              art::ItemSpriteName(LoadoutObjectType::GrinderDisc, 2));
}

TEST(Meshes, AreFlatShadedAndFaceOutwards) {
    // A registry of its own, without a world: the meshes are made without scene systems or other
    // art.
    eng::AssetRegistry registry;
    art::RegisterMeshes(registry);
    ASSERT_GE(registry.MeshNames().size(), 40u);
    for (const std::string& name : registry.MeshNames()) {
        SCOPED_TRACE(name);
        auto m = registry.FindMesh(name);
        EXPECT_EQ(m->name, name);
        ASSERT_GT(m->TriangleCount(), 0u);
        // Normals and uvs are read with the same indices as the vertices, so the sizes must agree
        // before the loop below may index them.
        ASSERT_EQ(m->normals.size(), m->vertices.size());
        ASSERT_EQ(m->uvs.size(), m->vertices.size());
        // Three indices make a triangle. Flat shading needs one normal per face, so faces that
        // point different ways cannot share vertices: a cube needs 24 of them, not 8.
        for (size_t t = 0; t < m->indices.size(); t += 3) {
            Vec3 a = m->vertices[m->indices[t]], b = m->vertices[m->indices[t + 1]],
                 c = m->vertices[m->indices[t + 2]];
            Vec3 n = m->normals[m->indices[t]];
            // One normal for the whole face (flat), matching the winding.
            EXPECT_LT(Vec3::Distance(n, m->normals[m->indices[t + 1]]), 1e-5f);
            EXPECT_LT(Vec3::Distance(n, m->normals[m->indices[t + 2]]), 1e-5f);
            EXPECT_NEAR(n.Length(), 1.0f, 1e-4f);
            // The corners' order has to give the same side as the stored normal. For (0,0,0),
            // (1,0,0), (0,1,0) the cross product is (0,0,1), so the normal must point to +z. A
            // triangle without area gives 0 and fails too.
            ASSERT_GT((b - a).Cross(c - a).Dot(n), 0.0f) << "triangle " << t / 3;
        }
    }
}

TEST(Materials, KnownNamesAreSharedAndUnknownOnesSaySo) {
    ArtWorld w;
    // Asking twice must give the same material and not an equal copy. The shared nameplate relies
    // on this kind of sharing, and a change to one such material shows wherever it is used.
    for (std::string_view name : art::MaterialBank::KnownNames())
        EXPECT_EQ(art::SharedMaterial(name), art::SharedMaterial(name)) << name;
    EXPECT_LT(art::SharedMaterial("Visor")->color.a, 1.0f);  // see-through
    // An unknown name gives a usable material in opaque magenta and a line in the log, so a wrong
    // name is easy to see and does not crash. It is not entered in the registry's missing assets,
    // as the last check shows.
    auto odd = art::SharedMaterial("Plaid");
    EXPECT_TRUE(w.log.Contains("MaterialBank::Get(): no material 'Plaid'"));
    EXPECT_EQ(odd->color, (eng::Rgba{1, 0, 1, 1}));
    EXPECT_TRUE(w.Registry().Missing().empty());
}
