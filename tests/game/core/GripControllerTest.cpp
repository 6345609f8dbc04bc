/*
 * Runs a GripController on a small model built in code and checks how it dresses the hands, brings
 * the model in, and drives the animator and sparks. GripScene supplies model, camera and
 * catalogue. A test picks hand gear with Choose, shows the model and starts the entry with Begin,
 * then steps the world and reads back state, position and gloves. StartHolding moves the model
 * behind the camera at once, but the return to its place and the holding animation follow only
 * after 0.1 s, so much of the checking is done frame by frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SceneSystems.h"
#include "game/core/GripController.h"
#include "game/core/StaticData.h"

using eng::Vec3;

namespace {

const Vec3 kPlace{1, 2, 3};
// The camera at (5, 1, 0) looks along +x, so 2 units behind it is (3, 1, 0).
const Vec3 kBehindCamera{3, 1, 0};

// Distances are compared with a tolerance because the position behind the camera comes out of a
// rotation and carries rounding error.
bool Near(Vec3 a, Vec3 b) {
    return Vec3::Distance(a, b) < 1e-4f;
}

// A grip model "Grip" at kPlace with an animator ("Hold" 1 s loop, "Grind" 0.5 s loop,
// "Accident" 2 s once), sparks and four gloves (all shown as built); a main camera; and a
// catalogue with hand gear ids 0, 1 and 4. Frames of 0.05 s: the entry takes two.
struct GripScene {
    test::TestWorld world{{}, 0.05f};
    StaticData* data = nullptr;
    GripController* grip = nullptr;
    eng::Animator* animator = nullptr;
    eng::SceneObject* sparks = nullptr;
    std::vector<eng::SceneObject*> gloves;

    explicit GripScene(bool withSparks = true) {
        eng::InstallSceneSystems(world.engine());
        // The scope lasts to the end of the constructor and so covers the controller's fields,
        // which are filled in only after Add.
        eng::BuildScope scope(world.scene());
        eng::SceneObject* cam = world.Create("Main Camera");
        cam->tag = eng::Camera::kMainCameraTag;
        cam->Add<eng::Camera>();
        cam->transform().localPosition = {5, 1, 0};
        cam->transform().SetEulerAngles({0, 90, 0});

        data = world.Create("StaticData")->Add<StaticData>();
        // Position and id part ways at the last entry: index 2 holds id 4.
        for (int id : {0, 1, 4}) {
            LoadoutItemInfo item;
            item.type = LoadoutObjectType::HandGear;
            item.id = id;
            data->handGearInfos.push_back(item);
        }

        eng::SceneObject* model = world.Create("Grip");
        model->transform().localPosition = kPlace;
        animator = model->Add<eng::Animator>();
        auto controller = std::make_shared<eng::AnimationGraph>();
        // No test expects Idle, so finding Hold, Grind or Accident shows that the controller
        // itself switched the state.
        controller->AddState("Idle", 1.0f, true);
        controller->AddState("Hold", 1.0f, true);
        controller->AddState("Grind", 0.5f, true);
        controller->AddState("Accident", 2.0f, false);
        animator->controller = controller;
        grip = model->Add<GripController>();
        grip->holdingAnimationName = "Hold";
        grip->grindingAnimationName = "Grind";
        grip->accidentAnimationName = "Accident";
        // Without sparks both the scene's pointer and the controller's field are left unset, which
        // tests that the controller manages without them.
        if (withSparks) {
            sparks = world.Create("Sparks", &model->transform());
            sparks->Add<eng::ParticleEmitter>();
            grip->sparksParticleSystem = sparks;
        }
        // The order carries meaning: id 1 shows gloves 0 and 1, id 0 shows gloves 2 and 3.
        for (int i = 0; i < 4; ++i) {
            gloves.push_back(world.Create("Glove" + std::to_string(i), &model->transform()));
            grip->gloves.emplace_back(gloves.back());
        }
    }

    // Takes a position in the list, not an id. The choice points into the vector, so handGearInfos
    // must not grow afterwards.
    void Choose(int handGearIndex) { data->selectedHandGear = &data->handGearInfos[handGearIndex]; }
    // What the director does at the start of an attempt.
    void Begin() {
        // The model hides itself on creation and on Reset, so it has to be shown again before each
        // entry.
        grip->sceneObject().SetShown(true);
        grip->StartHolding();
    }
    std::string State() const { return std::string(animator->CurrentState(0).name); }
    // Asks about the whole tree: sparks that are switched on under a hidden model count as off.
    bool Sparks() const { return sparks && sparks->IsShownInTree(); }
    Vec3 Position() const { return grip->transform().Position(); }
    std::vector<int> GlovesShown() const {
        std::vector<int> shown;
        // IsShown is a glove's own flag, so the answer does not depend on whether the model above
        // is visible.
        for (size_t i = 0; i < gloves.size(); ++i)
            if (gloves[i]->IsShown()) shown.push_back(static_cast<int>(i));
        return shown;
    }
};

TEST(GripController, EveryModelHidesItselfWhenCreated) {
    GripScene s;
    s.world.Step();
    EXPECT_FALSE(s.grip->sceneObject().IsShown());
    // The sparks' own flag is checked, so it is not enough that they vanish along with the hidden
    // model.
    EXPECT_FALSE(s.sparks->IsShown());
}

TEST(GripController, TheChosenGlovesAndOnlyThoseAreShown) {
    struct Case {
        const char* what;
        int choice;  // index into hand gear ids {0, 1, 4}; -1: none chosen
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"protective gloves (id 0)", 0, {2, 3}},
        {"id 1", 1, {0, 1}},
        {"id 4: bare hands", 2, {}},
        {"no choice: bare hands", -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GripScene s;
        if (c.choice >= 0)
            s.Choose(c.choice);
        else
            s.data->selectedHandGear = nullptr;
        s.Begin();
        EXPECT_EQ(s.GlovesShown(), c.shown);
        // A later attempt with another choice redresses the hands.
        s.Choose(c.choice == 0 ? 1 : 0);
        s.grip->StartHolding();
        EXPECT_EQ(s.GlovesShown(),
                  (c.choice == 0 ? std::vector<int>{0, 1} : std::vector<int>{2, 3}));
    }
}

TEST(GripController, ShortGloveListsAreDressedAsFarAsTheyGo) {
    GripScene s;
    // Id 0 would show gloves 2 and 3; with three entries left only index 2 exists, and the missing
    // one must be passed over.
    s.grip->gloves.resize(3);
    s.gloves[3]->SetShown(false);  // no longer the controller's
    s.Choose(0);
    s.Begin();
    EXPECT_EQ(s.GlovesShown(), (std::vector<int>{2}));
}

TEST(GripController, TheModelComesInFromBehindTheCameraAfterATenthOfASecond) {
    GripScene s;
    s.world.Step();
    // Left frozen mid-grind by an earlier attempt.
    s.Begin();
    // Two frames complete the first entry, so the press that follows is not overridden by the
    // switch to Hold.
    s.world.Step(2);
    s.grip->StartGrinding();
    s.world.Step();
    s.grip->StopGrinding();
    s.world.Step();
    ASSERT_EQ(s.State(), "Grind");
    // Releasing keeps the Grind state and stops its clock, so the next entry has to restore the
    // speed as well as the state.
    ASSERT_EQ(s.animator->speed, 0.0f);

    s.grip->StartHolding();
    EXPECT_TRUE(Near(s.Position(), kBehindCamera));
    // After 0.05 s the entry is still under way: the model waits behind the camera in its old
    // frozen state. The second frame reaches 0.1 s, and place, state and speed all change
    // together.
    s.world.Step();
    EXPECT_TRUE(Near(s.Position(), kBehindCamera));
    EXPECT_EQ(s.State(), "Grind");
    s.world.Step();
    EXPECT_TRUE(Near(s.Position(), kPlace));
    EXPECT_EQ(s.State(), "Hold");
    EXPECT_EQ(s.animator->speed, 1.0f);
    EXPECT_FALSE(s.Sparks());
}

// The second entry starts while the model is still behind the camera. If the controller took the
// model's current position as its place, the model would be left there for good.
TEST(GripController, AnEntryCutShortStillReturnsTheModelToItsPlace) {
    struct Case {
        const char* what;
        std::function<void(GripScene&)> interrupt;
    };
    const Case cases[] = {
        {"hidden within the entry", [](GripScene& s) { s.grip->Reset(); }},
        {"a second entry within the first", [](GripScene&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GripScene s;
        s.world.Step();
        s.Begin();
        s.world.Step();
        c.interrupt(s);
        s.Begin();
        EXPECT_TRUE(Near(s.Position(), kBehindCamera));
        // The wait starts over with the second entry: the frame already spent on the first does
        // not shorten it, and the model is home after two more.
        s.world.Step(2);
        EXPECT_TRUE(Near(s.Position(), kPlace));
        EXPECT_EQ(s.State(), "Hold");
    }
}

struct Op {
    int frame;  // frames after StartHolding, acted before that frame is stepped
    enum { Press, Release, Accident, Hide } what;
};
// What must hold once the given frame has been stepped, not before it.
struct Expect {
    int frame;
    std::string state;
    float speed;
    bool sparks;
};

// The cases show what each call leaves alone. Releasing keeps the Grind state and sets speed 0, an
// accident puts the speed back to 1 even from a frozen pose, and the end of the entry replaces the
// animation without touching the sparks. Hiding puts the sparks out but leaves state and speed as
// they were.
TEST(GripController, PressReleaseAndAccidentDriveAnimationAndSparks) {
    struct Case {
        const char* what;
        std::vector<Op> ops;
        std::vector<Expect> after;  // checked once that frame is stepped
    };
    const Case cases[] = {
        {"press, release, press",
         {{4, Op::Press}, {8, Op::Release}, {12, Op::Press}},
         {{3, "Hold", 1, false},
          {4, "Grind", 1, true},
          {8, "Grind", 0, false},
          {12, "Grind", 1, true}}},
        {"press within the entry: the holding state follows, sparks stay on",
         {{1, Op::Press}},
         {{1, "Grind", 1, true}, {2, "Hold", 1, true}}},
        {"accident while grinding: one frame",
         {{4, Op::Press}, {6, Op::Accident}},
         {{5, "Grind", 1, true}, {6, "Accident", 1, false}}},
        {"accident from a frozen pose",
         {{4, Op::Press}, {5, Op::Release}, {8, Op::Accident}},
         {{7, "Grind", 0, false}, {8, "Accident", 1, false}}},
        {"hidden while grinding: the sparks go out",
         {{4, Op::Press}, {6, Op::Hide}},
         {{6, "Grind", 1, false}}},
    };
    // The second round repeats every case without a sparks object; animation results must be the
    // same.
    for (bool withSparks : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (withSparks ? "" : ", no sparks"));
            GripScene s(withSparks);
            s.Choose(0);
            s.world.Step();
            s.Begin();
            size_t op = 0, check = 0;
            // The loop runs until each check has been used, stepping through frames that have
            // none. Both lists must be in ascending order and start at frame 1 or later: an entry
            // whose frame has passed is never matched, and a check missed that way would keep the
            // loop from ending.
            for (int f = 1; check < c.after.size(); ++f) {
                for (; op < c.ops.size() && c.ops[op].frame == f; ++op) {
                    switch (c.ops[op].what) {
                        case Op::Press:
                            s.grip->StartGrinding();
                            break;
                        case Op::Release:
                            s.grip->StopGrinding();
                            break;
                        case Op::Accident:
                            s.grip->StartAccident();
                            break;
                        case Op::Hide:
                            s.grip->Reset();
                            break;
                    }
                }
                s.world.Step();
                for (; check < c.after.size() && c.after[check].frame == f; ++check) {
                    const Expect& e = c.after[check];
                    SCOPED_TRACE("frame " + std::to_string(f));
                    EXPECT_EQ(s.State(), e.state);
                    EXPECT_EQ(s.animator->speed, e.speed);
                    // Without a sparks object the expectation is always false, so one table serves
                    // both rounds.
                    EXPECT_EQ(s.Sparks(), e.sparks && withSparks);
                }
            }
        }
    }
}

}  // namespace
