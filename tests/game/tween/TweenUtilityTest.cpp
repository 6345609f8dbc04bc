#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/tween/TweenUtility.h"

using eng::Quat;
using eng::Rgba;
using eng::Vec3;

namespace {

// Runs a hook inside a frame's per-frame step, where game code starts its tweens.
class Driver : public eng::Behaviour {
  public:
    std::function<void()> once;

  protected:
    void Step() override {
        if (!once) return;
        auto fn = std::move(once);
        once = nullptr;
        fn();
    }
};

struct Tweens : ::testing::Test {
    // A time step that sums exactly, so the frame that reaches a duration is known.
    test::TestWorld world{{}, 0.25f};
    Driver* driver = nullptr;

    void SetUp() override {
        TweenUtility::SetSharedUtility(nullptr);
        driver = world.Create("Driver")->Add<Driver>();
    }
    void TearDown() override { TweenUtility::SetSharedUtility(nullptr); }

    static TweenUtility& Pool() { return TweenUtility::SharedUtility(); }
    static int Busy() {
        int n = 0;
        for (auto& r : Pool().tweenerPool)
            if (r && r->sceneObject().IsShownInTree()) ++n;
        return n;
    }
    // Runs `fn` inside the next frame.
    void InFrame(std::function<void()> fn) {
        driver->once = std::move(fn);
        world.Step();
    }
};

// ---- values over time ---------------------------------------------------------------------

struct ValueCase {
    const char* what;
    // Starts a tween from `from` to `to` over 1 s on the object (adding what it tweens) and
    // reads the value back as a Vec3.
    std::function<void(eng::SceneObject&, Vec3 from, Vec3 to, CompletionCallback)> start;
    std::function<Vec3(eng::SceneObject&)> read;
};

Rgba Colour(Vec3 v) {
    return {v.x, v.y, v.z, 1};
}
Vec3 Channels(Rgba c) {
    return {c.r, c.g, c.b};
}

TEST_F(Tweens, ValuesOnTheFirstMiddleAndLastFrames) {
    const Vec3 from{0, 0, 0}, to{4, 8, -4};
    const ValueCase cases[] = {
        {"move",
         [](eng::SceneObject& g, Vec3 a, Vec3 b, CompletionCallback cb) {
             TweenUtility::MoveTween(&g.transform(), a, b, 1.0f, std::move(cb));
         },
         [](eng::SceneObject& g) { return g.transform().localPosition; }},
        {"scale",
         [](eng::SceneObject& g, Vec3 a, Vec3 b, CompletionCallback cb) {
             TweenUtility::ScaleTween(&g.transform(), a, b, 1.0f, std::move(cb));
         },
         [](eng::SceneObject& g) { return g.transform().localScale; }},
        {"sprite colour",
         [](eng::SceneObject& g, Vec3 a, Vec3 b, CompletionCallback cb) {
             TweenUtility::ColorTweenSprite(g.Add<eng::SpriteRenderer>(), Colour(a), Colour(b),
                                            1.0f, std::move(cb));
         },
         [](eng::SceneObject& g) { return Channels(g.Get<eng::SpriteRenderer>()->color); }},
        {"image colour",
         [](eng::SceneObject& g, Vec3 a, Vec3 b, CompletionCallback cb) {
             TweenUtility::ColorTweenImage(g.Add<eng::ui::Image>(), Colour(a), Colour(b), 1.0f,
                                           std::move(cb));
         },
         [](eng::SceneObject& g) { return Channels(g.Get<eng::ui::Image>()->color); }},
        {"text colour",
         [](eng::SceneObject& g, Vec3 a, Vec3 b, CompletionCallback cb) {
             TweenUtility::ColorTweenText(g.Add<eng::ui::Text>(), Colour(a), Colour(b), 1.0f,
                                          std::move(cb));
         },
         [](eng::SceneObject& g) { return Channels(g.Get<eng::ui::Text>()->color); }},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.what);
        eng::SceneObject* target = world.Create(c.what);
        target->transform().localPosition = target->transform().localScale = {9, 9, 9};
        int completions = 0;
        bool freeAtCompletion = false;
        InFrame([&] {
            c.start(*target, from, to, [&] {
                ++completions;
                freeAtCompletion = Busy() == 0;
            });
            EXPECT_EQ(c.read(*target), from);  // during the call
        });
        EXPECT_EQ(c.read(*target), from);  // the first frame
        EXPECT_EQ(Busy(), 1);
        const float middle[] = {0.25f, 0.5f, 0.75f};
        for (float f : middle) {
            world.Step();
            EXPECT_EQ(c.read(*target), to * f);
            EXPECT_EQ(completions, 0);
        }
        world.Step();  // accumulated time reaches 1.0
        EXPECT_EQ(c.read(*target), to);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(freeAtCompletion);
        world.Step(3);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(c.read(*target), to);
    }
    // Each tween ended before the next began, so one runner served them all.
    EXPECT_EQ(Pool().tweenerPool.size(), 1u);
}

TEST_F(Tweens, RotationStartsAtFromTurnsTowardsToAndEndsExactlyOnIt) {
    eng::Transform& t = world.Create("spinner")->transform();
    const Quat from = Quat::Euler(0, 0, 0), to = Quat::Euler(0, 90, 0);
    InFrame([&] { TweenUtility::RotateTween(&t, from, to, 1.0f); });
    EXPECT_EQ(t.localRotation, from);
    float last = 0;
    for (int i = 0; i < 3; ++i) {
        world.Step();
        float turned = Quat::Angle(from, t.localRotation);
        EXPECT_GT(turned, last);
        EXPECT_LT(turned, 90.0f);
        last = turned;
    }
    world.Step();
    EXPECT_EQ(t.localRotation, to);
    EXPECT_EQ(Busy(), 0);
}

TEST_F(Tweens, ADurationOfZeroOrLessFinishesInsideTheCall) {
    for (float duration : {0.0f, -1.0f}) {
        SCOPED_TRACE(duration);
        eng::Transform& t = world.Create("t")->transform();
        int completions = 0;
        TweenUtility::MoveTween(&t, {1, 1, 1}, {2, 3, 4}, duration, [&] { ++completions; });
        EXPECT_EQ(t.localPosition, Vec3(2, 3, 4));
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(Busy(), 0);
    }
}

TEST_F(Tweens, AnEmptyCallbackEndsNormally) {
    eng::Transform& t = world.Create("t")->transform();
    TweenUtility::MoveTween(&t, {}, {1, 0, 0}, 0.5f);
    world.Step(2);
    EXPECT_EQ(t.localPosition, Vec3(1, 0, 0));
    EXPECT_EQ(Busy(), 0);
}

// ---- delays -------------------------------------------------------------------------------

TEST_F(Tweens, DelayedActionCallsBackOnALaterResumptionOnly) {
    struct Case {
        float duration;
        int framesUntilCalled;  // frames stepped after a call made between frames
    };
    for (Case c : {Case{0.0f, 1}, Case{-2.0f, 1}, Case{0.5f, 2}, Case{1.0f, 4}}) {
        SCOPED_TRACE(c.duration);
        int calls = 0;
        TweenUtility::DelayedAction(c.duration, [&] { ++calls; });
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(Busy(), 1);
        world.Step(c.framesUntilCalled - 1);
        EXPECT_EQ(calls, 0);
        world.Step();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(Busy(), 0);
    }
}

TEST_F(Tweens, DelayedFramesActionCountsEndsOfFrame) {
    for (int frames : {-1, 0, 1, 3}) {
        SCOPED_TRACE(frames);
        int calls = 0;
        int64_t calledOn = -1;
        InFrame([&] {
            TweenUtility::DelayedFramesAction(frames, [&] {
                ++calls;
                calledOn = eng::Time::frameCount();
            });
            if (frames <= 0) {
                EXPECT_EQ(calls, 1);  // inside the call
                EXPECT_EQ(Busy(), 0);
            }
        });
        int64_t started = world.engine().time().frameCount;
        world.Step(3);
        EXPECT_EQ(calls, 1);
        // The first end of frame is the starting frame's own.
        EXPECT_EQ(calledOn, started + std::max(frames, 1) - 1);
        EXPECT_EQ(Busy(), 0);
    }
}

// ---- stopping one --------------------------------------------------------------------------

TEST_F(Tweens, StoppingOneTweenLeavesItsTargetAndSkipsItsCallbackOnly) {
    eng::Transform& a = world.Create("a")->transform();
    eng::Transform& b = world.Create("b")->transform();
    std::vector<std::string> done;
    TweenHandle stopped, kept, delay;
    InFrame([&] {
        stopped = TweenUtility::MoveTween(&a, {}, {4, 0, 0}, 1.0f, [&] { done.push_back("a"); });
        kept = TweenUtility::MoveTween(&b, {}, {4, 0, 0}, 1.0f, [&] { done.push_back("b"); });
        delay = TweenUtility::DelayedAction(0.5f, [&] { done.push_back("delay"); });
    });
    world.Step();
    EXPECT_TRUE(stopped.IsRunning());
    TweenUtility::Stop(stopped);
    TweenUtility::Stop(delay);
    EXPECT_FALSE(stopped.IsRunning());
    EXPECT_EQ(Busy(), 1);  // both runners are free again at once
    world.StepSeconds(1.0f);
    EXPECT_EQ(a.localPosition, Vec3(1, 0, 0));  // left where the last written frame put it
    EXPECT_EQ(b.localPosition, Vec3(4, 0, 0));
    EXPECT_EQ(done, (std::vector<std::string>{"b"}));
    EXPECT_FALSE(kept.IsRunning());

    // Stale handles (stopped or ended): the first one's runner now serves another tween, which
    // goes on.
    TweenHandle next =
        TweenUtility::MoveTween(&a, {}, {2, 0, 0}, 0.5f, [&] { done.push_back("next"); });
    ASSERT_EQ(next.tweener.Get(), stopped.tweener.Get());
    TweenUtility::Stop(stopped);
    TweenUtility::Stop(kept);
    TweenUtility::Stop({});
    world.StepSeconds(0.5f);
    EXPECT_EQ(done, (std::vector<std::string>{"b", "next"}));
    EXPECT_EQ(Busy(), 0);
}

TEST_F(Tweens, StoppingATweenFromItsOwnCallbackSparesTheTweenThatTookItsRunner) {
    eng::Transform& t = world.Create("t")->transform();
    TweenHandle first;
    int secondDone = 0;
    first = TweenUtility::MoveTween(&t, {}, {1, 0, 0}, 0.25f, [&] {
        TweenUtility::MoveTween(&t, {1, 0, 0}, {2, 0, 0}, 0.5f, [&] { ++secondDone; });
        TweenUtility::Stop(first);
    });
    world.StepSeconds(0.75f);
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(t.localPosition, Vec3(2, 0, 0));
    EXPECT_EQ(Busy(), 0);
}

// One tween's callback stops or hides another in the same frame: the other writes no more
// from then on, whether it was started before the ending one or after it.
TEST_F(Tweens, ATweenStoppedByAnotherOnesCallbackWritesNoMore) {
    for (bool stoppedFirst : {true, false}) {
        for (bool byHiding : {false, true}) {
            SCOPED_TRACE(std::string(stoppedFirst ? "started before" : "started after") +
                         (byHiding ? ", its runner hidden" : ", stopped"));
            eng::Transform& ending = world.Create("ending")->transform();
            eng::Transform& other = world.Create("other")->transform();
            TweenHandle victim;
            int victimDone = 0;
            auto startVictim = [&] {
                victim =
                    TweenUtility::MoveTween(&other, {}, {4, 0, 0}, 1.0f, [&] { ++victimDone; });
            };
            InFrame([&] {
                if (stoppedFirst) startVictim();
                TweenUtility::MoveTween(&ending, {}, {1, 0, 0}, 0.5f, [&] {
                    if (byHiding)
                        victim.tweener->sceneObject().SetShown(false);
                    else
                        TweenUtility::Stop(victim);
                });
                if (!stoppedFirst) startVictim();
            });
            world.StepSeconds(1.5f);
            // The callback runs on the second frame after the start: the victim was at 1 after
            // the first and is written once more (2) only when it is stepped before the callback.
            EXPECT_EQ(other.localPosition, Vec3(stoppedFirst ? 2 : 1, 0, 0));
            EXPECT_EQ(victimDone, 0);
            EXPECT_FALSE(victim.IsRunning());
            EXPECT_EQ(Busy(), 0);
        }
    }
}

// ---- the pool -----------------------------------------------------------------------------

TEST_F(Tweens, RunnersArePooledUnderOneContainerAndTheFirstFreeOneWins) {
    eng::Transform& t = world.Create("t")->transform();
    InFrame([&] {
        for (int i = 0; i < 3; ++i)
            TweenUtility::MoveTween(&t, {}, {1, 1, 1}, 0.5f);
    });
    TweenUtility& pool = Pool();
    ASSERT_EQ(pool.tweenerPool.size(), 3u);
    ASSERT_TRUE(pool.poolContainer);
    EXPECT_EQ(pool.poolContainer->name, "TweenerPool");
    EXPECT_EQ(world.scene().Find("TweenerPool"), pool.poolContainer.Get());
    EXPECT_EQ(pool.poolContainer->transform().ChildCount(), 3);
    for (auto& r : pool.tweenerPool) {
        EXPECT_EQ(r->sceneObject().name, "Tweener");
        EXPECT_EQ(r->transform().Parent(), &pool.poolContainer->transform());
        EXPECT_TRUE(r->sceneObject().IsShown());
    }
    world.Step(2);
    EXPECT_EQ(Busy(), 0);

    size_t objects = world.scene().ObjectCount();
    TweenUtility::DelayedAction(1.0f);
    EXPECT_EQ(pool.tweenerPool.size(), 3u);
    EXPECT_EQ(world.scene().ObjectCount(), objects);
    EXPECT_TRUE(pool.tweenerPool[0]->sceneObject().IsShown());
    EXPECT_FALSE(pool.tweenerPool[1]->sceneObject().IsShown());
}

TEST_F(Tweens, ACallbackThatStartsATweenGetsTheRunnerJustFreed) {
    eng::Transform& t = world.Create("t")->transform();
    SequenceHost* first = nullptr;
    SequenceHost* second = nullptr;
    auto runner = [] {
        for (auto& r : Pool().tweenerPool)
            if (r->sceneObject().IsShown()) return r.Get();
        return static_cast<SequenceHost*>(nullptr);
    };
    TweenUtility::MoveTween(&t, {}, {1, 0, 0}, 0.25f, [&] {
        TweenUtility::MoveTween(&t, {1, 0, 0}, {2, 0, 0}, 0.25f);
        second = runner();
    });
    first = runner();
    world.Step();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(Pool().tweenerPool.size(), 1u);
    world.Step();
    EXPECT_EQ(t.localPosition, Vec3(2, 0, 0));
    EXPECT_EQ(Busy(), 0);
}

TEST_F(Tweens, ARunnerDestroyedFromOutsideIsDroppedAndTheRequestStillGetsOne) {
    eng::Transform& t = world.Create("t")->transform();
    int completions = 0;
    for (int i = 0; i < 2; ++i)
        TweenUtility::MoveTween(&t, {}, {1, 0, 0}, 1.0f, [&] { ++completions; });
    ASSERT_EQ(Pool().tweenerPool.size(), 2u);
    SequenceHost* survivor = Pool().tweenerPool[1].Get();
    world.scene().Destroy(&Pool().tweenerPool[0]->sceneObject());
    world.Step();
    world.StepSeconds(1.0f);
    EXPECT_EQ(completions, 1);  // the destroyed runner's tween ended without a callback

    // Existing free runner: the dead entry goes, the survivor serves.
    TweenUtility::MoveTween(&t, {}, {1, 0, 0}, 0.5f);
    ASSERT_EQ(Pool().tweenerPool.size(), 1u);
    EXPECT_EQ(Pool().tweenerPool[0].Get(), survivor);
    EXPECT_TRUE(survivor->sceneObject().IsShown());

    // No free runner left: a destroyed busy one is dropped and a new one made.
    world.scene().Destroy(&survivor->sceneObject());
    TweenUtility::MoveTween(&t, {}, {1, 0, 0}, 0.5f);  // marked for destruction counts as gone
    ASSERT_EQ(Pool().tweenerPool.size(), 1u);
    EXPECT_NE(Pool().tweenerPool[0].Get(), survivor);
    world.Step();
    world.StepSeconds(0.5f);
    EXPECT_EQ(t.localPosition, Vec3(1, 0, 0));
    EXPECT_EQ(Busy(), 0);
}

TEST_F(Tweens, ADestroyedContainerIsMadeAgain) {
    eng::Transform& t = world.Create("t")->transform();
    TweenUtility::MoveTween(&t, {}, {1, 0, 0}, 1.0f);
    eng::SceneObject* old = Pool().poolContainer.Get();
    world.scene().Destroy(old);
    world.Step();
    EXPECT_FALSE(Pool().poolContainer);

    int completions = 0;
    TweenUtility::MoveTween(&t, {}, {3, 0, 0}, 0.5f, [&] { ++completions; });
    ASSERT_TRUE(Pool().poolContainer);
    ASSERT_EQ(Pool().tweenerPool.size(), 1u);
    EXPECT_EQ(Pool().tweenerPool[0]->transform().Parent(), &Pool().poolContainer->transform());
    world.StepSeconds(0.5f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t.localPosition, Vec3(3, 0, 0));
}

TEST_F(Tweens, AHiddenContainerStopsItsTweensButNotTheNextOnes) {
    eng::Transform& t = world.Create("t")->transform();
    int completions = 0;
    for (int i = 0; i < 2; ++i)
        TweenUtility::MoveTween(&t, {}, {1, 0, 0}, 1.0f, [&] { ++completions; });
    Pool().poolContainer->SetShown(false);
    world.StepSeconds(1.0f);
    EXPECT_EQ(completions, 0);

    TweenUtility::MoveTween(&t, {}, {5, 0, 0}, 0.5f, [&] { ++completions; });
    EXPECT_EQ(Pool().tweenerPool.size(), 2u);
    EXPECT_EQ(Busy(), 1);  // the stopped ones count as free again, not as busy forever
    world.StepSeconds(0.5f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t.localPosition, Vec3(5, 0, 0));
    EXPECT_EQ(Busy(), 0);
}

TEST_F(Tweens, ATargetDestroyedMidwayIsLeftAloneAndTheTweenStillCallsBack) {
    eng::SceneObject* target = world.Create("target");
    auto* image = target->Add<eng::ui::Image>();
    int completions = 0;
    TweenUtility::MoveTween(&target->transform(), {}, {1, 0, 0}, 1.0f, [&] { ++completions; });
    TweenUtility::ColorTweenImage(image, Rgba::Black(), Rgba::White(), 1.0f,
                                  [&] { ++completions; });
    world.Step();
    world.scene().Destroy(target);
    world.Step();
    EXPECT_EQ(completions, 0);  // timing is kept
    world.StepSeconds(0.75f);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(Busy(), 0);

    // A target that was never there behaves the same.
    TweenUtility::ScaleTween(nullptr, {}, {1, 1, 1}, 0.0f, [&] { ++completions; });
    EXPECT_EQ(completions, 3);
}

// The step keeps plain pointers to its targets: a deleted target must never be written again,
// not even once its memory and its slot serve a new object, wherever its record sits.
TEST_F(Tweens, ADeletedTargetIsNeverWrittenAgainWhileTheOthersGoOn) {
    struct Case {
        const char* what;
        size_t victim;    // of five targets, in start order
        bool byCallback;  // destroyed by another tween's callback, else between frames
    };
    for (Case c : {Case{"first", 0, false}, Case{"middle", 2, false}, Case{"last", 4, false},
                   Case{"by a callback", 2, true}}) {
        SCOPED_TRACE(c.what);
        std::vector<eng::Transform*> targets;
        for (int i = 0; i < 5; ++i)
            targets.push_back(&world.Create("target")->transform());
        eng::SceneObject* victim = &targets[c.victim]->sceneObject();
        int completions = 0;
        for (eng::Transform* t : targets) {
            TweenUtility::MoveTween(t, {}, {4, 0, 0}, 1.0f, [&] { ++completions; });
            TweenUtility::ScaleTween(t, {1, 1, 1}, {3, 3, 3}, 1.0f, [&] { ++completions; });
        }
        if (c.byCallback)
            TweenUtility::MoveTween(&world.Create("trigger")->transform(), {}, {1, 0, 0}, 0.5f,
                                    [&] { world.scene().Destroy(victim); });
        world.Step(2);
        if (!c.byCallback) world.scene().Destroy(victim);
        world.Step();  // deleted at the end of this frame
        // New objects take the freed slots (and, with most allocators, the memory).
        std::vector<eng::Transform*> fresh;
        for (int i = 0; i < 4; ++i) {
            fresh.push_back(&world.Create("fresh")->transform());
            fresh.back()->localPosition = fresh.back()->localScale = {9, 9, 9};
        }
        world.Step(2);
        for (size_t i = 0; i < targets.size(); ++i) {
            if (i == c.victim) continue;
            EXPECT_EQ(targets[i]->localPosition, Vec3(4, 0, 0));
            EXPECT_EQ(targets[i]->localScale, Vec3(3, 3, 3));
        }
        for (eng::Transform* t : fresh) {
            EXPECT_EQ(t->localPosition, Vec3(9, 9, 9));
            EXPECT_EQ(t->localScale, Vec3(9, 9, 9));
        }
        EXPECT_EQ(completions, 10);  // the victim's tweens kept their timing and called back
        EXPECT_EQ(Busy(), 0);
        for (size_t i = 0; i < targets.size(); ++i)
            if (i != c.victim) world.scene().Destroy(&targets[i]->sceneObject());
        for (eng::Transform* t : fresh)
            world.scene().Destroy(&t->sceneObject());
        world.Step();
    }
}

// A runner stopped, hidden or destroyed ends exactly its own tween among many, also when records
// before or after it have already ended and wait to be swept out.
TEST_F(Tweens, AStoppedRunnerEndsExactlyItsTweenAmongManyWithEndedOnesBetween) {
    enum class How { Stop, Hide, Destroy };
    struct Case {
        const char* what;
        size_t victim;  // of twelve; 1 and 7 end on the first frame
        How how;
    };
    for (Case c :
         {Case{"first, stopped", 0, How::Stop}, Case{"after an ended one, hidden", 2, How::Hide},
          Case{"before an ended one, stopped", 6, How::Stop},
          Case{"after an ended one, destroyed", 8, How::Destroy},
          Case{"last, hidden", 11, How::Hide}}) {
        SCOPED_TRACE(c.what);
        std::vector<eng::Transform*> targets;
        std::vector<TweenHandle> handles;
        std::vector<int> done(12, 0);
        for (size_t i = 0; i < 12; ++i) {
            targets.push_back(&world.Create("target")->transform());
            const float duration = i == 1 || i == 7 ? 0.25f : 1.0f;
            handles.push_back(TweenUtility::MoveTween(targets[i], {}, {4, 0, 0}, duration,
                                                      [&done, i] { ++done[i]; }));
        }
        world.Step(2);  // 1 and 7 have ended; the others are at 2
        switch (c.how) {
            case How::Stop:
                TweenUtility::Stop(handles[c.victim]);
                break;
            case How::Hide:
                handles[c.victim].tweener->sceneObject().SetShown(false);
                break;
            case How::Destroy:
                world.scene().Destroy(&handles[c.victim].tweener->sceneObject());
                break;
        }
        world.Step(3);
        for (size_t i = 0; i < 12; ++i) {
            SCOPED_TRACE(i);
            if (i == c.victim) {
                // A destroyed runner goes at the end of the next frame, which still moves it.
                const float last = c.how == How::Destroy ? 3.0f : 2.0f;
                EXPECT_EQ(targets[i]->localPosition, Vec3(last, 0, 0));
                EXPECT_EQ(done[i], 0);
                EXPECT_FALSE(handles[i].IsRunning());
            } else {
                EXPECT_EQ(targets[i]->localPosition, Vec3(4, 0, 0));
                EXPECT_EQ(done[i], 1);
            }
        }
        EXPECT_EQ(Busy(), 0);
    }
}

// A tween is stepped from the frame after its start, however it was started: before the step,
// from a callback inside it, or after it; also in a frame whose step ends and sweeps out most
// of the records.
TEST_F(Tweens, TweensStartedInAFrameWhoseStepSweepsWaitForTheNextFrame) {
    eng::Transform& before = world.Create("before")->transform();
    eng::Transform& inStep = world.Create("in step")->transform();
    eng::Transform& after = world.Create("after")->transform();
    eng::Transform& other = world.Create("other")->transform();
    int completions = 0;
    auto start = [&](eng::Transform& t) {
        TweenUtility::MoveTween(&t, {}, {4, 0, 0}, 1.0f, [&] { ++completions; });
    };
    // Eight that end in the next step, one of which starts a tween as it ends.
    for (int i = 0; i < 8; ++i)
        TweenUtility::MoveTween(&other, {}, {1, 0, 0}, 0.25f, [&, i] {
            if (i == 3) start(inStep);
        });
    InFrame([&] {
        start(before);
        TweenUtility::DelayedFramesAction(1, [&] { start(after); });  // this frame's end
    });
    for (eng::Transform* t : {&before, &inStep, &after})
        EXPECT_EQ(t->localPosition, Vec3(0, 0, 0));
    for (float x : {1.0f, 2.0f, 3.0f}) {
        world.Step();
        for (eng::Transform* t : {&before, &inStep, &after})
            EXPECT_EQ(t->localPosition, Vec3(x, 0, 0));
        EXPECT_EQ(completions, 0);
    }
    world.Step();
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(Busy(), 0);
}

// ---- repeat and frames --------------------------------------------------------------------

eng::Sequence Step(std::vector<int64_t>* log) {
    log->push_back(eng::Time::frameCount());
    co_await eng::NextFrame{};
}

TEST_F(Tweens, RepeatActionRunsItsStepsInARowOnTheCallersRunnerThenCallsBack) {
    SequenceHost* own = world.Create("own")->Add<SequenceHost>();
    std::vector<int64_t> steps;
    int completions = 0;
    InFrame([&] {
        TweenUtility::RepeatAction(
            own, nullptr, [&] { return Step(&steps); }, 3, [&] { ++completions; });
        EXPECT_EQ(own->SequenceCount(), 1u);  // the step runs on the caller's runner
    });
    int64_t f = world.engine().time().frameCount;
    world.Step(4);
    EXPECT_EQ(steps, (std::vector<int64_t>{f, f + 1, f + 2}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Busy(), 0);  // the pooled runner is freed
    EXPECT_TRUE(own->sceneObject().IsShown());

    // No repetitions: nothing runs, and it calls back at once.
    TweenUtility::RepeatAction(
        own, nullptr, [&] { return Step(&steps); }, 0, [&] { ++completions; });
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(steps.size(), 3u);
}

TEST_F(Tweens, RepeatActionEndsEarlyWhenItsStepHostGoesAway) {
    SequenceHost* own = world.Create("own")->Add<SequenceHost>();
    std::vector<int64_t> steps;
    int completions = 0;
    TweenUtility::RepeatAction(
        own, nullptr, [&] { return Step(&steps); }, 5, [&] { ++completions; });
    world.Step();
    own->sceneObject().SetShown(false);
    world.Step(3);
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Busy(), 0);

    // Without a runner of its own the steps run on the pooled one.
    TweenUtility::RepeatAction(
        nullptr, nullptr, [&] { return Step(&steps); }, 2, [&] { ++completions; });
    world.Step(3);
    EXPECT_EQ(steps.size(), 4u);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(Busy(), 0);
}

TEST_F(Tweens, SpriteAnimationShowsEachFrameOnceInOrder) {
    auto* renderer = world.Create("sprite")->Add<eng::SpriteRenderer>();
    std::vector<TweenUtility::SpriteFrame> frames;
    for (const char* name : {"a", "b", "c"}) {
        auto sprite = std::make_shared<eng::Sprite>();
        sprite->name = name;
        frames.push_back(sprite);
    }
    int completions = 0;
    TweenUtility::SpriteAnimation(nullptr, renderer, frames, [&] { ++completions; });
    for (const auto& frame : frames) {
        EXPECT_EQ(renderer->sprite, frame);
        EXPECT_EQ(completions, 0);
        world.Step();
    }
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(renderer->sprite, frames.back());
    EXPECT_EQ(Busy(), 0);

    // On the caller's runner, which is left running.
    SequenceHost* own = world.Create("own")->Add<SequenceHost>();
    TweenUtility::SpriteAnimation(own, renderer, {}, [&] { ++completions; });
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(own->sceneObject().IsShown());
    EXPECT_EQ(Busy(), 0);
}

}  // namespace
