/*
 * Plays a small two-clip controller in a world of 0.1 s frames and checks the poses and state
 * reports that come out. Most tests ask for a state with Play or CrossFade, step the world and
 * only then read the result, because a request shows at the next evaluation. The first evaluation
 * of a state shows its start time, so n steps after a start it stands at (n - 1) * 0.1 s; most
 * expected numbers rest on that. The last test needs no world and samples a clip's keys directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SceneSystems.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

// "Swing": 1 s, looping, Arm x from 0 to 1. "Reach": 2 s, once, Arm y held at 10 and the
// model itself scaled up. "Empty": no clip.
std::shared_ptr<AnimationGraph> MakeController() {
    auto swing = std::make_shared<AnimationClip>();
    swing->AddPosition("Arm", 0, {0, 0, 0}).AddPosition("Arm", 1, {1, 0, 0});
    auto reach = std::make_shared<AnimationClip>();
    // Two equal keys keep Arm at y 10 and x 0 for the whole state, so in a blend with Swing, whose
    // y is 0, Arm y divided by 10 is the weight of the fade.
    reach->AddPosition("Arm", 0, {0, 10, 0}).AddPosition("Arm", 2, {0, 10, 0});
    // The empty path means the animator's own object. Its scale is 1 + t over the 2 s, which lets
    // the tests read Reach's time from the model.
    reach->AddScale("", 0, {1, 1, 1}).AddScale("", 2, {3, 3, 3});
    auto c = std::make_shared<AnimationGraph>();
    // Swing is added first and the tests count on it being the state that plays without a request.
    c->AddState("Swing", 1.0f, true, swing);
    c->AddState("Reach", 2.0f, false, reach);
    c->AddState("Empty", 0.0f, false);
    return c;
}

// The world owns the objects; the pointers beside it are only valid while it lives.
struct AnimScene {
    test::TestWorld world{{}, 0.1f};
    Animator* animator;
    Transform* arm;
    AnimScene() {
        InstallSceneSystems(world.engine());
        SceneObject* model = world.Create("Model");
        // Arm has to be a child of the model, because the clips name it by its path below the
        // animator's object.
        arm = &world.Create("Arm", &model->transform())->transform();
        animator = model->Add<Animator>();
        animator->controller = MakeController();
    }
    float ArmX() const { return arm->localPosition.x; }
    float ArmY() const { return arm->localPosition.y; }
    std::string_view State() const { return animator->CurrentState(0).name; }
};

// Has no behaviour of its own; it only gives a test's sequence an object to run on.
struct Host : Behaviour {};

}  // namespace

TEST(Animator, PlaysTheDefaultStateAndLoops) {
    AnimScene s;
    s.world.Step();  // the default state's first pose
    EXPECT_EQ(s.State(), "Swing");
    EXPECT_NEAR(s.ArmX(), 0.0f, 1e-5f);
    s.world.Step(3);
    EXPECT_NEAR(s.ArmX(), 0.3f, 1e-5f);
    s.world.Step(10);  // 1.3 s in: wrapped
    EXPECT_NEAR(s.ArmX(), 0.3f, 1e-4f);
    EXPECT_NEAR(s.animator->CurrentState().normalizedTime, 1.3f, 1e-4f);
}

TEST(Animator, ARequestTakesEffectAtTheFramesEvaluationSoTheLengthIsReadableNextFrame) {
    AnimScene s;
    Host* host = s.world.Create("Host")->Add<Host>();
    std::vector<float> lengths;
    // The animator and the result vector are passed in, not captured: a coroutine keeps copies of
    // its parameters, but would reach captures through the lambda object.
    auto run = [](Animator* a, std::vector<float>* out) -> Sequence {
        co_await Seconds{0.3f};
        a->CrossFade("Reach", 0.0f);  // an immediate switch
        out->push_back(a->CurrentState(0).length);
        co_await NextFrame{};
        out->push_back(a->CurrentState(0).length);
    };
    s.world.Step();
    host->StartSequence(run(s.animator, &lengths));
    s.world.Step(5);
    ASSERT_EQ(lengths.size(), 2u);
    EXPECT_EQ(lengths[0], 1.0f);  // still the state that played when asked
    EXPECT_EQ(lengths[1], 2.0f);  // the new state, one frame later
    EXPECT_EQ(s.State(), "Reach");
    EXPECT_FALSE(s.animator->InTransition());
}

TEST(Animator, CrossFadeBlendsOverAFractionOfThePlayingStatesLength) {
    AnimScene s;
    s.world.Step(6);  // Swing at 0.5 s: Arm x 0.5
    ASSERT_NEAR(s.ArmX(), 0.5f, 1e-5f);
    // 0.5 of Swing's 1 s: a 0.5 s blend, five frames.
    s.animator->CrossFade("Reach", 0.5f);
    struct Frame {
        float weight;
        bool fading;
    };
    // The first frame of the fade has weight 0 and each later one adds 0.1 / 0.5 = 0.2. The sixth
    // reaches 1, which ends the transition in that same frame.
    const Frame frames[] = {{0.0f, true}, {0.2f, true}, {0.4f, true},
                            {0.6f, true}, {0.8f, true}, {1.0f, false}};
    for (const Frame& f : frames) {
        s.world.Step();
        SCOPED_TRACE(f.weight);
        // The target counts as the current state from the fade's first frame, even at weight 0.
        EXPECT_EQ(s.State(), "Reach");
        EXPECT_EQ(s.animator->InTransition(), f.fading);
        // Swing stays at the pose it had when the fade began. Were it still running, the second
        // frame would give 0.6 * 0.8 = 0.48 instead of 0.5 * 0.8 = 0.4.
        EXPECT_NEAR(s.ArmX(), 0.5f * (1 - f.weight), 1e-4f);
        EXPECT_NEAR(s.ArmY(), 10.0f * f.weight, 1e-4f);
    }
    // Fading again to what already plays changes nothing.
    float scale = s.animator->transform().localScale.x;
    s.animator->CrossFade("Reach", 0.5f);
    s.world.Step();
    EXPECT_FALSE(s.animator->InTransition());
    // Reach goes on from 0.5 s to 0.6 s, so the scale grows from 1.5 to 1.6; a restart would have
    // dropped it to 1.
    EXPECT_GT(s.animator->transform().localScale.x, scale);
}

TEST(Animator, SpeedZeroFreezesThePoseAndTheFade) {
    AnimScene s;
    s.world.Step(4);                       // Swing at 0.3 s
    s.animator->CrossFade("Reach", 0.4f);  // 0.4 s
    s.world.Step(3);                       // 0.2 s into the fade: weight 0.5
    ASSERT_NEAR(s.ArmY(), 5.0f, 1e-4f);
    s.animator->speed = 0;
    Vec3 pose = s.arm->localPosition;
    float t = s.animator->CurrentState().normalizedTime;
    s.world.Step(20);
    // Exact comparison is meant here: at speed 0 no time is added, so not even rounding may move
    // the pose.
    EXPECT_EQ(s.arm->localPosition, pose);
    EXPECT_EQ(s.animator->CurrentState().normalizedTime, t);
    EXPECT_TRUE(s.animator->InTransition());
    // Back to speed 1: the fade carries on where it stopped; at speed 2 time runs double.
    s.animator->speed = 1;
    s.world.Step();
    // 0.3 s of the 0.4 s fade have passed, a weight of 0.75.
    EXPECT_NEAR(s.ArmY(), 7.5f, 1e-4f);
    s.animator->speed = 2;
    s.world.Step();
    // A 0.1 s frame now counts as 0.2 s, which takes the fade to 0.5 s of 0.4 s; the weight stops
    // at 1 instead of overshooting.
    EXPECT_NEAR(s.ArmY(), 10.0f, 1e-4f);
    EXPECT_FALSE(s.animator->InTransition());
}

TEST(Animator, PlaySwitchesAtOnceAndAOnceStateHoldsItsEnd) {
    AnimScene s;
    s.world.Step(3);
    s.animator->Play("Reach");
    s.world.Step();
    EXPECT_EQ(s.State(), "Reach");
    EXPECT_FALSE(s.animator->InTransition());
    EXPECT_NEAR(s.ArmY(), 10, 1e-5f);
    EXPECT_NEAR(s.ArmX(), 0, 1e-5f);
    s.world.Step(30);  // 3 s into a 2 s state
    EXPECT_NEAR(s.animator->transform().localScale.x, 3, 1e-5f);
    // The pose stops at the last key, but the normalized time runs on past 1: 3 s / 2 s = 1.5.
    EXPECT_NEAR(s.animator->CurrentState().normalizedTime, 1.5f, 1e-4f);
    // Playing it again restarts it; a normalized start time skips into it.
    s.animator->Play("Reach", 0, 0.5f);
    s.world.Step();
    // 0.5 of 2 s is 1 s, where the scale is 1 + 1 = 2. The frame that starts the state does not
    // advance it.
    EXPECT_NEAR(s.animator->transform().localScale.x, 2, 1e-5f);
    // A state without a clip moves nothing and has length 0.
    s.animator->Play("Empty");
    s.world.Step();
    EXPECT_EQ(s.State(), "Empty");
    EXPECT_EQ(s.animator->CurrentState().length, 0.0f);
}

TEST(Animator, UnknownStatesAndLayersAreRefusedWithALogLine) {
    AnimScene s;
    s.world.Step(2);
    LogCapture log;
    s.animator->Play("Nope");
    // Swing exists, so the layer number is the only reason to refuse this request.
    s.animator->CrossFade("Swing", 0.1f, 1);
    s.world.Step();
    EXPECT_TRUE(log.Contains("Animator::Play(): no state 'Nope' in the controller of 'Model'"));
    EXPECT_TRUE(log.Contains("Animator::CrossFade(): 'Model' has no layer 1"));
    EXPECT_EQ(s.State(), "Swing");
    EXPECT_FALSE(s.animator->InTransition());
}

TEST(Animator, HiddenAnimatorsKeepTheirStateAndDoNotAdvance) {
    AnimScene s;
    s.world.Step(4);  // Swing at 0.3 s
    s.animator->sceneObject().SetShown(false);
    s.world.Step(7);
    s.animator->sceneObject().SetShown(true);
    s.world.Step();
    EXPECT_EQ(s.State(), "Swing");
    // Only the one visible frame counts. Had the hidden frames counted too, Swing would be at 1.1
    // s and Arm x at 0.1 after wrapping.
    EXPECT_NEAR(s.ArmX(), 0.4f, 1e-5f);
}

TEST(Animator, MissingObjectsAreLoggedOnceAndSkipped) {
    test::TestWorld world{{}, 0.1f};
    InstallSceneSystems(world.engine());
    LogCapture log;
    SceneObject* model = world.Create("Lonely");
    auto* a = model->Add<Animator>();
    a->controller = MakeController();
    world.Step(3);
    // Three frames with Arm missing give one line, not one per frame.
    EXPECT_EQ(log.Count("Animator::Bind(): 'Lonely' has no object 'Arm' (state 'Swing')"), 1u);
    a->Play("Reach");
    world.Step(21);
    // The missing Arm does not stop the state's other curves: after 21 steps Reach is at 2 s and
    // the model's own scale has reached 3.
    EXPECT_NEAR(model->transform().localScale.x, 3, 1e-5f);
}

TEST(AnimationClip, SamplesBetweenAndBeyondItsKeys) {
    AnimationClip clip;
    // The keys go in out of time order on purpose; sampling has to work as if they were sorted.
    clip.AddPosition("", 1, {10, 0, 0})
        .AddPosition("", 0, {0, 0, 0})
        .AddPosition("", 2, {10, 4, 0});
    const auto& keys = clip.curves[0].position;
    struct Case {
        float time;
        Vec3 value;
    };
    // Times before the first key and after the last one hold that key's value. Between keys the
    // value is linear: 1.5 s lies halfway from y 0 to y 4, so y is 2.
    const Case cases[] = {{-1, {0, 0, 0}}, {0, {0, 0, 0}},     {0.25f, {2.5f, 0, 0}},
                          {1, {10, 0, 0}}, {1.5f, {10, 2, 0}}, {9, {10, 4, 0}}};
    for (const Case& c : cases) {
        Vec3 v = AnimationClip::Sample(keys, c.time);
        EXPECT_NEAR(v.x, c.value.x, 1e-5f) << c.time;
        EXPECT_NEAR(v.y, c.value.y, 1e-5f) << c.time;
    }
    clip.AddRotation("", 0, Quat::Identity()).AddRotation("", 1, Quat::AngleAxis(90, {0, 1, 0}));
    // The rotation is found in the same curve entry as the positions, since both were added under
    // the same path.
    Quat half = AnimationClip::Sample(clip.curves[0].rotation, 0.5f);
    EXPECT_NEAR(Quat::Angle(half, Quat::AngleAxis(45, {0, 1, 0})), 0, 0.1f);
}
