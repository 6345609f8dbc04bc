// The list of running sequences: host path, name and what each waits for, as the trace shows
// it when a run is stuck.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "TraceCapture.h"
#include "engine/core/Behaviour.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/ScriptedHttpClient.h"
#include "engine/sched/Scheduler.h"

namespace {

using namespace eng;

// Sequences are started through a behaviour, and this empty one serves as their owner, so a list
// entry's host path is just that of its scene object.
struct Host : Behaviour {};

Sequence WaitFrames() {
    for (;;)
        co_await NextFrame{};
}
Sequence WaitEnd() {
    for (;;)
        co_await EndOfFrame{};
}
Sequence WaitSeconds(float s) {
    co_await Seconds{s};
}
Sequence WaitOther(SequenceRef other) {
    co_await other;
}
// Taken by value, so the text lives in the coroutine's own frame and is still there after the
// caller's temporary has gone.
Sequence Fetch(std::string url) {
    HttpResponse r = co_await Http::Get(std::move(url));
    (void)r;
}
// The list is taken before the first wait, while this sequence is itself executing.
Sequence ListWhileRunning(std::vector<RunningSequence>* out) {
    *out = Scheduler::Current().List();
    co_await NextFrame{};
}

TEST(SequenceList, TellsWhatEachSequenceWaitsFor) {
    // At 0.25 s a frame, two steps reach 0.5 s, so the 2 s wait has 1.5 s left in the expected
    // line.
    test::TestWorld world({}, 0.25f);
    auto http = std::make_shared<ScriptedHttpClient>();
    // Far more frames than the eight stepped here, so the request stays unanswered and Banner
    // stays listed.
    http->delayFrames = 1000;
    ProvideService<HttpClient>(world.engine(), http);
    SceneObject* workshop = world.Create("Workshop");
    auto* grinder = world.Create("Grinder", &workshop->transform())->Add<Host>();
    auto* ads = world.Create("Ads")->Add<Host>();

    grinder->StartSequence("Spin", WaitFrames());
    grinder->StartSequence("Flash", WaitEnd());
    SequenceRef cool = grinder->StartSequence("Cool", WaitSeconds(2));
    // The query part must not reach the trace: the expected detail ends before the question mark.
    ads->StartSequence("Banner", Fetch("https://ads.example/banner?key=secret"));
    // Started without a name, so it is listed with an empty one, while "on" names the sequence it
    // waits for.
    ads->StartSequence(WaitOther(cool));
    world.Step(2);  // 0.5 s in

    test::TraceCapture trace;
    world.engine().scheduler().TraceList();
    EXPECT_EQ(
        trace.lines,
        (std::vector<std::string>{
            R"({"frame":2,"time":0.5000,"kind":"sequences","count":5})",
            R"({"frame":2,"time":0.5000,"kind":"sequence","host":"Workshop/Grinder","name":"Spin","waits":"next-frame"})",
            R"({"frame":2,"time":0.5000,"kind":"sequence","host":"Workshop/Grinder","name":"Flash","waits":"end-of-frame"})",
            R"({"frame":2,"time":0.5000,"kind":"sequence","host":"Workshop/Grinder","name":"Cool","waits":"seconds","left":1.5})",
            R"({"frame":2,"time":0.5000,"kind":"sequence","host":"Ads","name":"Banner","waits":"http","detail":"https://ads.example/banner"})",
            R"({"frame":2,"time":0.5000,"kind":"sequence","host":"Ads","name":"","waits":"sequence","on":"Workshop/Grinder: Cool"})",
        }));

    // Gone from the list once over: the timed one and the one waiting for it.
    world.Step(6);
    // Eight frames of 0.25 s make 2 s, so Cool is over and its waiter has ended too.
    std::vector<std::string> names;
    for (const RunningSequence& r : world.engine().scheduler().List())
        names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Spin", "Flash", "Banner"}));
}

TEST(SequenceList, TheSequenceAskingIsRunning) {
    test::TestWorld world;
    auto* host = world.Create("Host")->Add<Host>();
    std::vector<RunningSequence> seen;
    host->StartSequence("Ask", ListWhileRunning(&seen));
    // No frame is stepped: the first part of a sequence runs inside StartSequence, so the list is
    // filled by now.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].host, "Host");
    EXPECT_EQ(seen[0].wait, RunningSequence::Wait::Running);
}

}  // namespace
