/*
 * Steps a small world frame by frame and checks when sequences begin, resume, stop and get
 * destroyed. Hosts and coroutines write into one shared journal, each entry ending in the frame
 * number, so a whole expected order can be compared as a list of strings. The fixture gives each
 * test a fresh world with one host, whose update hook lets a test act at a chosen point inside a
 * frame. Work started before the first step belongs to frame 0, and the journal must be handed to
 * a host before a frame runs or the host is hidden.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/sched/Scheduler.h"

using namespace eng;

namespace {

// Records what happens, with the frame it happened in.
struct Journal {
    // Entries stay in the order they happened, so the list shows order within a frame as well as
    // the frame: "a:1@2" is a's first resumption, in frame 2.
    std::vector<std::string> events;
    void Add(const std::string& what) {
        events.push_back(what + "@" + std::to_string(Time::frameCount()));
    }
};

class Host : public Behaviour {
  public:
    // Used without a null check by Step and OnDisabled, so set it right after adding the host.
    Journal* journal = nullptr;
    std::function<void(Host&)> onUpdate;
    std::function<void(Host&)> onStart;

  protected:
    void OnStarted() override {
        if (onStart) onStart(*this);
    }
    void Step() override {
        journal->Add("update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisabled() override { journal->Add("disable"); }
};

// With n = 2 the entries are begin, 1, 2 and end, the last two in the same resumption. With n = 0
// it does not suspend at all and is over when the start call returns. The journal is held by
// reference and must outlive the sequence; the tag is a copy in the coroutine's frame.
Sequence WaitFrames(Journal& j, std::string tag, int n) {
    j.Add(tag + ":begin");
    for (int i = 0; i < n; ++i) {
        co_await NextFrame{};
        j.Add(tag + ":" + std::to_string(i + 1));
    }
    j.Add(tag + ":end");
}

Sequence WaitEnd(Journal& j, std::string tag) {
    j.Add(tag + ":begin");
    co_await EndOfFrame{};
    j.Add(tag + ":eof");
}

Sequence WaitSeconds(Journal& j, std::string tag, float s) {
    j.Add(tag + ":begin");
    co_await Seconds{s};
    j.Add(tag + ":done");
}

struct Fixture : ::testing::Test {
    Journal j;  // outlives the world, whose teardown still calls into the hosts
    test::TestWorld world;
    Host* host = nullptr;
    void SetUp() override {
        SceneObject* go = world.Create("host");
        host = go->Add<Host>();
        host->journal = &j;
    }
    // Matches at the start of an entry only. A prefix with the colon, such as "a:", keeps out
    // entries like "after-start@1".
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& e : j.events)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
};

TEST_F(Fixture, FirstStepRunsInsideStartCall) {
    host->StartSequence(WaitFrames(j, "a", 1));
    // No frame has been stepped, so this entry can only come from the start call itself.
    ASSERT_EQ(j.events.size(), 1u);
    EXPECT_EQ(j.events[0], "a:begin@0");
}

TEST_F(Fixture, OneFrameWaitResumesNextFrameAfterEveryUpdate) {
    // Started during the per-frame step of frame 1: must not resume in frame 1.
    host->onUpdate = [&](Host& h) {
        // Update runs in each of the four frames; without this guard each would start another
        // sequence.
        if (Time::frameCount() == 1) h.StartSequence(WaitFrames(j, "a", 2));
    };
    world.Step(4);
    std::vector<std::string> expected = {"update@1", "a:begin@1", "update@2", "a:1@2",
                                         "update@3", "a:2@3",     "a:end@3",  "update@4"};
    EXPECT_EQ(j.events, expected);
}

TEST_F(Fixture, SequenceStartedWhileResumingDoesNotResumeTwiceThatFrame) {
    // The lambda has no captures and gets its state as parameters. The closure is a temporary that
    // is gone after this statement, while parameters are kept in the coroutine's frame until it
    // ends.
    host->StartSequence([](Journal& jr, Host& h) -> Sequence {
        co_await NextFrame{};
        // Now inside frame 1's resume step: a child started here waits for frame 2.
        h.StartSequence(WaitFrames(jr, "child", 1));
    }(j, *host));
    world.Step(3);
    EXPECT_EQ(Only("child"),
              (std::vector<std::string>{"child:begin@1", "child:1@2", "child:end@2"}));
}

TEST_F(Fixture, WaitsMadeBeforeTheResumeStepComeAfterThoseMadeInIt) {
    // "old" waits again inside frame 1's resume step; "new" began waiting in frame 1's update,
    // before that step. In frame 2 both resume, in the order their waits went into the list.
    host->StartSequence(WaitFrames(j, "old", 3));
    host->onUpdate = [&](Host& h) {
        if (Time::frameCount() == 1) h.StartSequence(WaitFrames(j, "new", 2));
    };
    world.Step(3);
    // In frame 1 new starts waiting before old is resumed, yet in frame 2 old comes first, and in
    // frame 3 again.
    std::vector<std::string> expected = {"old:begin@0", "update@1",  "new:begin@1", "old:1@1",
                                         "update@2",    "old:2@2",   "new:1@2",     "update@3",
                                         "old:3@3",     "old:end@3", "new:2@3",     "new:end@3"};
    EXPECT_EQ(j.events, expected);
}

TEST_F(Fixture, AStoppedWaitNeverResumesWhatTakesItsSlot) {
    // "x" waits one frame and is stopped in the next update; "y" takes its slot in the same
    // update and waits too. x's old wait must not resume y in that frame.
    SequenceRef x = host->StartSequence(WaitFrames(j, "x", 3));
    // The wait x made in frame 0 falls due in frame 1's resume step, which comes after this
    // update. If that leftover wait were matched by slot alone, y would show up as "y:1@1" instead
    // of "y:1@2".
    host->onUpdate = [&](Host& h) {
        if (Time::frameCount() != 1) return;
        h.StopSequence(x);
        h.StartSequence(WaitFrames(j, "y", 1));
    };
    world.Step(3);
    EXPECT_EQ(Only("x"), (std::vector<std::string>{"x:begin@0"}));
    EXPECT_EQ(Only("y"), (std::vector<std::string>{"y:begin@1", "y:1@2", "y:end@2"}));
}

TEST_F(Fixture, AOneFrameWaitHandsBackItsOwnFramesDeltaTime) {
    // Two engines stepped by turns, each at its own pace: each wait gets its own frame's.
    test::TestWorld other({}, 0.25f);
    Host* otherHost = other.Create("other")->Add<Host>();
    otherHost->journal = &j;
    // Stores what co_await returns, frame after frame, without end; the two sequences are still
    // waiting when the test is over.
    auto deltas = [](std::vector<float>& out) -> Sequence {
        for (;;)
            out.push_back(co_await NextFrame{});
    };
    std::vector<float> here, there;
    world.dt = 0.5f;
    host->StartSequence(deltas(here));
    otherHost->StartSequence(deltas(there));
    // The worlds take turns within each pass, so a delta kept in one shared place would show the
    // other world's value. The steps are powers of two, which floats hold exactly, so the lists
    // can be compared for equality.
    for (float dt : {0.5f, 0.125f}) {
        world.dt = dt;
        world.Step(1);
        other.Step(1);
    }
    EXPECT_EQ(here, (std::vector<float>{0.5f, 0.125f}));
    EXPECT_EQ(there, (std::vector<float>{0.25f, 0.25f}));
}

TEST_F(Fixture, EndOfFrameResumesSameFrameAfterResumeStep) {
    host->onUpdate = [&](Host& h) {
        if (Time::frameCount() == 2) h.StartSequence(WaitEnd(j, "e"));
    };
    world.Step(3);
    // The entry for frame 2's end comes before "update@3": the wait is over in the frame it was
    // made in.
    std::vector<std::string> expected = {"update@1", "update@2", "e:begin@2", "e:eof@2",
                                         "update@3"};
    EXPECT_EQ(j.events, expected);
}

TEST_F(Fixture, EndOfFrameWaitedAtEndOfFrameResumesNextFrame) {
    host->StartSequence([](Journal& jr) -> Sequence {
        // Waits two and three are made inside an end-of-frame step. If that step also took in
        // waits added while it runs, all three entries would read "eof@1".
        for (int i = 0; i < 3; ++i) {
            co_await EndOfFrame{};
            jr.Add("eof");
        }
    }(j));
    world.Step(3);
    EXPECT_EQ(Only("eof"), (std::vector<std::string>{"eof@1", "eof@2", "eof@3"}));
}

struct TimedCase {
    float seconds;
    float dt;
    // The frame in which the wait must end, given that the test starts it before any step.
    int64_t resumeFrame;  // frames are counted from the start of the wait at frame 0
};

// GoogleTest finds this by argument-dependent lookup and prints a case with it instead of its raw
// bytes, so it has to stay in the namespace of TimedCase.
void PrintTo(const TimedCase& c, std::ostream* os) {
    *os << c.seconds << "s at dt " << c.dt;
}

class TimedWait : public Fixture, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedWait, ResumesOnFirstFrameThatReachesTheTime) {
    const TimedCase c = GetParam();
    world.dt = c.dt;
    host->StartSequence(WaitSeconds(j, "t", c.seconds));
    // Two frames more than needed, so a late resumption is recorded with its wrong frame number
    // rather than just missing.
    world.Step(static_cast<int>(c.resumeFrame) + 2);
    EXPECT_EQ(Only("t:done"),
              (std::vector<std::string>{"t:done@" + std::to_string(c.resumeFrame)}));
}

// The last two cases are 1.5 x 60 = 90 and 4 x 60 = 240 frames. Neither 0.1 nor 1/60 is exact in
// binary, so a summed time may fall a hair short of the target; these rows require that this does
// not cost an extra frame.
INSTANTIATE_TEST_SUITE_P(Cases, TimedWait,
                         ::testing::Values(TimedCase{1.0f, 0.1f, 10},  // 10 x 0.1 reaches 1
                                           TimedCase{1.0f, 0.3f, 4},   // 1.2 >= 1
                                           TimedCase{0.0f, 0.1f, 1},   // next resumption
                                           TimedCase{-1.0f, 0.1f, 1},  // negative: same
                                           TimedCase{1.5f, 1.0f / 60, 90},
                                           TimedCase{4.0f, 1.0f / 60, 240}));

TEST_F(Fixture, ZeroWaitStartedInUpdateResumesSameFrameNeverInsideCall) {
    host->onUpdate = [&](Host& h) {
        if (Time::frameCount() == 1) {
            // A zero wait still suspends: "after-start" is recorded before "z:done". Made in
            // update, it is due in the resume step of that same frame; made at frame 0, as in the
            // table above, its first resume step is in frame 1.
            h.StartSequence(WaitSeconds(j, "z", 0));
            j.Add("after-start");
        }
    };
    world.Step(2);
    std::vector<std::string> expected = {"update@1", "z:begin@1", "after-start@1", "z:done@1",
                                         "update@2"};
    EXPECT_EQ(j.events, expected);
}

TEST_F(Fixture, AwaitingAnotherSequenceResumesWhenItEnds) {
    host->StartSequence([](Journal& jr, Host& h) -> Sequence {
        // Started in frame 0 with two waits, so it ends in frame 2, and the outer sequence goes on
        // in that same frame.
        SequenceRef inner = h.StartSequence(WaitFrames(jr, "in", 2));
        co_await inner;
        jr.Add("outer:after");
        // An already finished sequence does not suspend.
        SequenceRef done = h.StartSequence(WaitFrames(jr, "now", 0));
        co_await done;
        jr.Add("outer:end");
    }(j, *host));
    world.Step(4);
    // Both entries carry frame 2: awaiting the finished "now" cost no frame.
    EXPECT_EQ(Only("outer"), (std::vector<std::string>{"outer:after@2", "outer:end@2"}));
    EXPECT_EQ(Only("in:end"), (std::vector<std::string>{"in:end@2"}));
}

TEST_F(Fixture, AwaitingAStoppedSequenceResumesToo) {
    SequenceRef inner = host->StartSequence("inner", WaitFrames(j, "in", 100));
    host->StartSequence([](Journal& jr, SequenceRef r) -> Sequence {
        co_await r;
        jr.Add("outer:after");
    }(j, inner));
    world.Step(1);
    // Stopped between frames, with the count at 1. The waiter is not resumed inside this call but
    // in the next step, hence "outer:after@2".
    host->StopSequence("inner");
    world.Step(1);
    EXPECT_EQ(Only("outer"), (std::vector<std::string>{"outer:after@2"}));
}

TEST_F(Fixture, StopByNameStopsOnlyThatName) {
    host->StartSequence("a", WaitFrames(j, "a", 5));
    host->StartSequence("b", WaitFrames(j, "b", 5));
    world.Step(1);
    host->StopSequence("a");
    // Six frames in all, one more than b needs for its five waits, so b ends while a stays at its
    // single resumption.
    world.Step(5);
    EXPECT_EQ(Only("a:"), (std::vector<std::string>{"a:begin@0", "a:1@1"}));
    EXPECT_EQ(Only("b:end").size(), 1u);
}

TEST_F(Fixture, StopDestroysFrameWithoutRunningTheRest) {
    // A local of the coroutine, so its destructor runs when the coroutine's frame is destroyed,
    // even if the code after the wait is not reached.
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };
    bool destroyed = false, rest = false;
    // The flags belong to the test and are passed as pointers, so they can still be read once the
    // coroutine's frame is gone.
    SequenceRef r = host->StartSequence([](bool* d, bool* rs) -> Sequence {
        Guard g{d};
        co_await NextFrame{};
        *rs = true;
    }(&destroyed, &rest));
    EXPECT_TRUE(r.IsRunning());
    host->StopSequence(r);
    // Checked before any step: stopping destroys a suspended sequence at once, not at the next
    // frame.
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(r.IsRunning());
    // The frame wait was still pending when the sequence was stopped; these steps show that
    // nothing comes of it.
    world.Step(2);
    EXPECT_FALSE(rest);
}

TEST_F(Fixture, HidingHostStopsItsSequencesAndDisablesIt) {
    host->StartSequence(WaitFrames(j, "a", 5));
    world.Step(1);
    host->sceneObject().SetShown(false);
    // Hiding empties the host's list within the call, without waiting for a frame.
    EXPECT_EQ(host->SequenceCount(), 0u);
    // Showing the host again does not bring the stopped sequence back: after five more frames its
    // journal still ends at "a:1@1".
    host->sceneObject().SetShown(true);
    world.Step(5);
    EXPECT_EQ(Only("a:"), (std::vector<std::string>{"a:begin@0", "a:1@1"}));
    EXPECT_EQ(Only("disable"), (std::vector<std::string>{"disable@1"}));
}

TEST_F(Fixture, HidingParentStopsChildSequences) {
    SceneObject* child = world.Create("child", &host->transform());
    auto* h2 = child->Add<Host>();
    h2->journal = &j;
    h2->StartSequence(WaitFrames(j, "c", 3));
    // Only the parent is hidden, but the child's sequence stops with it, still in its first wait.
    host->sceneObject().SetShown(false);
    world.Step(4);
    EXPECT_EQ(Only("c:"), (std::vector<std::string>{"c:begin@0"}));
}

TEST_F(Fixture, SequenceThatHidesItsOwnHostEndsAtItsNextWait) {
    bool rest = false;
    host->StartSequence([](Host& h, bool* rs) -> Sequence {
        co_await NextFrame{};
        // The sequence is executing at this point, and a coroutine may be destroyed only while
        // suspended. So it keeps running after its host is hidden, and goes when it reaches the
        // next co_await.
        h.sceneObject().SetShown(false);
        co_await NextFrame{};
        *rs = true;
    }(*host, &rest));
    world.Step(3);
    EXPECT_FALSE(rest);
    // The unset flag alone would also fit a sequence stuck in its wait; the count of zero shows
    // that it is really gone.
    EXPECT_EQ(Scheduler::Current().RunningCount(), 0u);
}

TEST_F(Fixture, StartOnInactiveHostIsRefusedWithLogLine) {
    LogCapture log;
    host->sceneObject().SetShown(false);
    // The coroutine object is made before the host refuses it, yet no "x:begin" is recorded:
    // calling WaitFrames runs none of its body, only a start that is accepted does.
    SequenceRef r = host->StartSequence("x", WaitFrames(j, "x", 1));
    EXPECT_FALSE(r.IsRunning());
    EXPECT_TRUE(Only("x").empty());
    EXPECT_TRUE(log.Contains("not started"));
}

TEST_F(Fixture, DestroyingHostStopsSequencesAtEndOfFrame) {
    host->StartSequence(WaitFrames(j, "a", 5));
    world.scene().Destroy(&host->sceneObject());
    // The sequence would need five frames to end by itself, so a count of zero after three means
    // that it was stopped along with its host.
    world.Step(3);
    EXPECT_EQ(Scheduler::Current().RunningCount(), 0u);
}

TEST(FrameOrder, StartUpdateResumeEndOfFrameDestroy) {
    // Inside one frame: first start, per-frame step, resume, end of frame, deferred destroy.
    Journal j;
    test::TestWorld world;
    class Probe : public Behaviour {
      public:
        Journal* jr = nullptr;
        void OnStarted() override { jr->Add("start"); }
        void Step() override {
            jr->Add("update");
            // Started anew in each update, so the test steps just one frame and gets a single
            // "eof".
            StartSequence([](Journal& j2) -> Sequence {
                co_await EndOfFrame{};
                j2.Add("eof");
            }(*jr));
        }
        void OnDestroyed() override { jr->Add("destroy"); }
    };
    SceneObject* go = world.Create("probe");
    auto* p = go->Add<Probe>();
    p->jr = &j;
    // Waits from frame 0, so it resumes in frame 1 after the update. It destroys its own host
    // there, and "eof@1" still follows, because the object goes only after the end-of-frame step.
    p->StartSequence([](Journal& j2, Scene& s, SceneObject* g) -> Sequence {
        co_await NextFrame{};
        j2.Add("resume");
        s.Destroy(g);
    }(j, world.scene(), go));
    // The raw pointer is of no use once the object is destroyed; the Ref turns false then, which
    // the last check relies on.
    Ref<SceneObject> ref(go);
    world.Step(1);
    std::vector<std::string> expected = {"start@1", "update@1", "resume@1", "eof@1", "destroy@1"};
    EXPECT_EQ(j.events, expected);
    EXPECT_FALSE(ref);
}

}  // namespace

// A pass step may remove itself or add another while it runs: the running one finishes with
// its captures intact, the one after it still runs in that pass, the removed one runs no more,
// and an added one runs from that pass on.
TEST_F(Fixture, APassStepMayRemoveItselfAndAddAnotherWhileItRuns) {
    Scheduler& scheduler = Scheduler::Current();
    std::vector<std::string> ran;
    auto note = [&](const char* what) {
        ran.push_back(what + std::string("@") + std::to_string(Time::frameCount()));
    };
    // Gets its value only when AddPassStep returns. The step captures it by reference, so by the
    // time it runs in frame 1 it reads the finished id; a copy would hold 0.
    int self = 0;
    const std::string big(200, 'x');  // a capture too large for the function's own room
    self = scheduler.AddPassStep([&, big](int64_t, float) {
        scheduler.RemovePassStep(self);
        scheduler.AddPassStep([&](int64_t, float) { note("added"); });
        // Read after the step has removed itself. If removal destroyed the function at once, its
        // own copy of the text would be gone by here.
        note(big.size() == 200 ? "self" : "self, captures lost");
    });
    scheduler.AddPassStep([&](int64_t, float) { note("next"); });
    world.Step(2);
    // The added step runs after "next" in frame 1, at the end of the pass that added it, and frame
    // 2 has the same order without "self".
    const std::vector<std::string> want = {"self@1", "next@1", "added@1", "next@2", "added@2"};
    EXPECT_EQ(ran, want);
}
