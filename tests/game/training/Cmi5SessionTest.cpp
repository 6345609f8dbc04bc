// The cmi5 session without a browser: the launch read (what cmi5 requires, what is refused),
// the defined statements in their order with the context template (initialized first,
// passed and completed once at the first safe loadout, terminated last, nothing after it),
// the record's own statements as allowed ones, Browse and Review judging nothing, one post at
// a time with retries on a stepped clock, a refused statement found and dropped, and a page
// going away sending everything at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestWorld.h"
#include "TrainingTestKit.h"
#include "engine/core/Log.h"
#include "game/model/Loadout.h"
#include "game/training/Cmi5Session.h"
#include "game/training/TrainingRecord.h"
#include "game/training/XapiStatements.h"

namespace {

using nlohmann::json;
using trainingtest::At;
using trainingtest::SampleRuns;

// These ids are given in the launch and looked for again in the statements: the session id among
// the context extensions, the publisher's id as the grouping activity, and kAu as the object of
// the statements cmi5 defines.
constexpr const char* kSession = "c0ffee00-1111-4222-8333-444455556666";
constexpr const char* kPublisher = "https://courses.example/grinder-safety/au";
constexpr const char* kAu = "https://lms.example/aus/77";

// A launch with all that Launch::Read() requires and nothing optional; tests add masteryScore,
// returnURL or passedBefore themselves. Each call builds a new value, so a test can spoil its
// copy. The grouping is written with json::array so that it is a list of one activity, which the
// statement test reads as element 0.
json LaunchJson(const std::string& mode = "Normal") {
    return {{"actor",
             {{"objectType", "Agent"},
              {"account", {{"homePage", "https://lms.example"}, {"name", "learner-42"}}}}},
            {"registration", "5e8c4f1a-7b2d-4c3e-9f10-aabbccddeeff"},
            {"activityId", kAu},
            {"launchData",
             {{"contextTemplate",
               {{"contextActivities", {{"grouping", json::array({{{"id", kPublisher}}})}}},
                {"extensions", {{cmi5::kSessionIdKey, kSession}}}}},
              {"launchMode", mode},
              {"moveOn", "Passed"}}}};
}

// A learning system as the session sees it: every post kept until the test answers it.
struct Lms {
    struct Post {
        json batch;
        bool leaving;
        std::function<void(int)> done;
    };
    std::vector<Post> posts;
    std::vector<json> stored;
    size_t answered = 0;

    // Answers go to the oldest open post. The count moves on before done() runs, because the
    // session may send its next post from inside that call.
    void Answer(int status) {
        ASSERT_LT(answered, posts.size());
        Post& p = posts[answered++];
        if ((status >= 200 && status < 300))
            for (const json& s : p.batch)
                stored.push_back(s);
        p.done(status);
    }
    void AnswerAll(int status = 200) {
        // The size is read again on each pass, so posts the session sends in reply to an answer
        // are answered too, until it has no more to send.
        while (answered < posts.size())
            Answer(status);
    }
};

// The session sees the outside only through the functions given in its configuration, and they
// read these fields. Two clocks are kept apart: now gives the time of day for statements, seconds
// drives the waiting between retries. The session is declared last and so is destroyed first,
// while the fields its functions use still exist.
struct SessionFixture : ::testing::Test {
    Lms lms;
    eng::LocalDateTime now = At("2024-03-04T08:59:50+01:00");
    double seconds = 0;
    bool closed = false;
    std::unique_ptr<cmi5::Session> session;

    // A launch that cannot be read fails the test here and leaves session as it was. Called a
    // second time, it replaces the session, so a test can go through several launches; it does not
    // reset lms, closed or the clocks, which the test has to do where it matters.
    void Make(const json& launchJson) {
        cmi5::SessionConfig config;
        std::string why;
        ASSERT_TRUE(cmi5::Launch::Read(launchJson, config.launch, why)) << why;
        config.send = [this](std::string body, bool leaving, std::function<void(int)> done) {
            lms.posts.push_back({json::parse(body), leaving, std::move(done)});
        };
        config.now = [this] { return now; };
        config.seconds = [this] { return seconds; };
        config.onClosed = [this] { closed = true; };
        session = std::make_unique<cmi5::Session>(std::move(config));
    }

    // A whole session: started, the sample's first run (an accident, a warning heeded, a
    // safe loadout) told as it ends, and ended.
    void PlayRunWithSafeLoadout() {
        session->Start();
        lms.AnswerAll();
        session->RunChanged(SampleRuns()[0], true);
        lms.AnswerAll();
        // The session started at 08:59:50, so ending it here makes it 310 s long.
        now = At("2024-03-04T09:05:00+01:00");
        session->Terminate(false);
        lms.AnswerAll();
    }
};

// A statement without contextActivities or without a category simply has no category, since
// value() falls back to an empty object or list. The context itself must be there.
bool HasCategory(const json& s, const char* id) {
    const json cats =
        s["context"].value("contextActivities", json::object()).value("category", json::array());
    for (const json& c : cats)
        if (c.value("id", "") == id) return true;
    return false;
}

// The category, not the verb, tells the statements cmi5 defines from the record's own, because
// both kinds can use the same verb. The order of the input is kept, which the tests compare as a
// sequence.
std::vector<std::string> DefinedVerbs(const std::vector<json>& statements) {
    std::vector<std::string> out;
    for (const json& s : statements)
        if (HasCategory(s, cmi5::kCategory)) out.push_back(s["verb"]["id"]);
    return out;
}

// Each case spoils one thing in a launch that is otherwise whole, so the reason given can only
// come from that one. The "whole" case shows that the unspoiled launch is read. A missing name is
// refused with the same words as a missing account, and an empty activityId counts as none.
TEST(Cmi5Launch, ReadsWhatCmi5RequiresAndRefusesWhatLacksIt) {
    struct Case {
        const char* name;
        std::function<void(json&)> spoil;
        const char* why;  // empty: read
    };
    const Case cases[] = {
        {"whole", [](json&) {}, ""},
        {"actor without account", [](json& j) { j["actor"].erase("account"); },
         "the actor is not an agent with an account"},
        {"account without name", [](json& j) { j["actor"]["account"].erase("name"); },
         "the actor is not an agent with an account"},
        {"no registration", [](json& j) { j.erase("registration"); }, "no registration"},
        {"empty activity", [](json& j) { j["activityId"] = ""; }, "no activityId"},
        {"launch data not an object", [](json& j) { j["launchData"] = "x"; },
         "LMS.LaunchData is not a JSON object"},
        {"no template", [](json& j) { j["launchData"].erase("contextTemplate"); },
         "LMS.LaunchData has no contextTemplate"},
        {"no session id",
         [](json& j) { j["launchData"]["contextTemplate"]["extensions"] = json::object(); },
         "the context template has no session id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json j = LaunchJson();
        c.spoil(j);
        cmi5::Launch launch;
        std::string why;
        // An empty reason in the table means that Read() must return true, so one column gives
        // both expected results.
        EXPECT_EQ(cmi5::Launch::Read(j, launch, why), std::string(c.why).empty());
        EXPECT_EQ(why, c.why);
    }
}

// Mode names are matched with their capitals. An unknown one does not refuse the launch; it falls
// back to Browse with a log line, so nobody is passed or failed on a guess. A masteryScore out of
// range is treated the same way: logged and left out, while the launch is still read.
TEST(Cmi5Launch, LaunchModesAndMasteryScore) {
    const std::pair<const char*, cmi5::LaunchMode> modes[] = {
        {"Normal", cmi5::LaunchMode::Normal},
        {"Browse", cmi5::LaunchMode::Browse},
        {"Review", cmi5::LaunchMode::Review},
        {"normal", cmi5::LaunchMode::Browse},  // unknown: judge nothing
    };
    for (const auto& [text, mode] : modes) {
        SCOPED_TRACE(text);
        eng::LogCapture log;
        cmi5::Launch launch;
        std::string why;
        ASSERT_TRUE(cmi5::Launch::Read(LaunchJson(text), launch, why));
        EXPECT_EQ(launch.mode, mode);
        EXPECT_EQ(log.Contains("is not Normal, Browse or Review"), std::string(text) == "normal");
    }
    json j = LaunchJson();
    j["launchData"]["masteryScore"] = 0.8;
    j["launchData"]["returnURL"] = "https://lms.example/back";
    cmi5::Launch launch;
    std::string why;
    ASSERT_TRUE(cmi5::Launch::Read(j, launch, why));
    EXPECT_EQ(launch.masteryScore, 0.8);
    EXPECT_EQ(launch.returnUrl, "https://lms.example/back");
    j["launchData"]["masteryScore"] = 1.5;
    eng::LogCapture log;
    // launch still holds 0.8 from the read before, so the check below also shows that Read()
    // clears an old score instead of leaving it.
    ASSERT_TRUE(cmi5::Launch::Read(j, launch, why));
    EXPECT_FALSE(launch.masteryScore);
    EXPECT_TRUE(log.Contains("masteryScore is not a number from 0 to 1"));
}

// The order is checked on two levels: the four defined statements follow one another, and the
// first and last of everything stored are initialized and terminated, so the record's statements
// lie between them. Every statement, of either kind, carries the learner, the registration, the
// session id and the publisher's grouping.
TEST_F(SessionFixture, DefinedStatementsInOrderWithTheTemplate) {
    Make(LaunchJson());
    PlayRunWithSafeLoadout();
    const std::vector<json>& all = lms.stored;
    ASSERT_GE(all.size(), 5u);
    EXPECT_EQ(DefinedVerbs(all), (std::vector<std::string>{cmi5::kInitialized, cmi5::kPassed,
                                                           cmi5::kCompleted, cmi5::kTerminated}));
    EXPECT_EQ(all.front()["verb"]["id"], cmi5::kInitialized);
    EXPECT_EQ(all.back()["verb"]["id"], cmi5::kTerminated);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(session->Closed());
    std::string lastStamp;
    std::set<std::string> ids;
    for (const json& s : all) {
        SCOPED_TRACE(s.dump());
        // insert() reports false for an id seen before, so a repeated statement id fails here.
        EXPECT_TRUE(ids.insert(s["id"].get<std::string>()).second);
        EXPECT_EQ(s["actor"]["account"]["name"], "learner-42");
        EXPECT_EQ(s["context"]["registration"], "5e8c4f1a-7b2d-4c3e-9f10-aabbccddeeff");
        EXPECT_EQ(s["context"]["extensions"][cmi5::kSessionIdKey], kSession);
        EXPECT_EQ(s["context"]["contextActivities"]["grouping"][0]["id"], kPublisher);
        // Never back in time: cmi5 orders by timestamp.
        EXPECT_GE(s["timestamp"].get<std::string>(), lastStamp);
        lastStamp = s["timestamp"];
        const bool defined = HasCategory(s, cmi5::kCategory);
        if (!defined) {
            EXPECT_FALSE(HasCategory(s, cmi5::kMoveOnCategory));
            EXPECT_NE(s["object"]["id"], kAu);  // the attempts are their own activities
            continue;
        }
        EXPECT_EQ(s["object"]["id"], kAu);
        const std::string verb = s["verb"]["id"];
        // Only these two count towards moving on, so only they may carry that category;
        // initialized and terminated must not.
        const bool moveOn = verb == cmi5::kPassed || verb == cmi5::kCompleted;
        EXPECT_EQ(HasCategory(s, cmi5::kMoveOnCategory), moveOn);
        const json result = s.value("result", json::object());
        EXPECT_EQ(result.contains("success"), verb == cmi5::kPassed);
        EXPECT_EQ(result.contains("completion"), verb == cmi5::kCompleted);
        EXPECT_EQ(result.contains("duration"), verb != cmi5::kInitialized);
        // The launch gave no masteryScore, so passed reports success without a score.
        EXPECT_FALSE(result.contains("score"));
    }
    // Passed at the safe attempt's end (09:02:04), 134 s after initialized; the session
    // lasted 310 s.
    for (const json& s : all) {
        if (!HasCategory(s, cmi5::kCategory)) continue;
        if (s["verb"]["id"] == cmi5::kPassed) {
            EXPECT_EQ(s["timestamp"], "2024-03-04T08:02:04.000Z");
            // From 08:59:50 to 09:02:04 is 134 s, or 2 minutes 14. The clock still read 08:59:50
            // when the run was told, so the moment must come from the run itself.
            EXPECT_EQ(s["result"]["duration"], "PT2M14S");
            EXPECT_EQ(s["result"]["success"], true);
        }
        if (s["verb"]["id"] == cmi5::kTerminated) {
            // 310 s from 08:59:50 to 09:05:00.
            EXPECT_EQ(s["result"]["duration"], "PT5M10S");
        }
    }
}

// The session must pass on the record's statements in the record's order, leaving out only
// "completed", since completion is for the course's own statement to tell.
TEST_F(SessionFixture, TheRecordsAttemptsGoInBetweenAsAllowedStatements) {
    Make(LaunchJson());
    PlayRunWithSafeLoadout();
    std::vector<std::string> allowed;
    for (const json& s : lms.stored)
        if (!HasCategory(s, cmi5::kCategory)) allowed.push_back(s["verb"]["id"]);
    // The sample's first run as the record tells it, less the course's own "completed".
    std::vector<std::string> record;
    for (const json& s : xapi::StatementsOfRun(SampleRuns()[0], xapi::kDefaultBase))
        if (s["verb"]["id"] != xapi::kCompleted) record.push_back(s["verb"]["id"]);
    EXPECT_EQ(allowed, record);
    EXPECT_FALSE(record.empty());
    // At the record's own moments: the first attempt began at 09:00:20 (+01:00).
    const auto first = std::find_if(lms.stored.begin(), lms.stored.end(),
                                    [](const json& s) { return !HasCategory(s, cmi5::kCategory); });
    ASSERT_NE(first, lms.stored.end());
    EXPECT_EQ((*first)["verb"]["id"], xapi::kAttempted);
    // Written in UTC, 09:00:20 at +01:00 becomes 08:00:20. The run is told in one piece at its
    // end, so this shows that statements keep the moment of the event and not that of the sending.
    EXPECT_EQ((*first)["timestamp"], "2024-03-04T08:00:20.000Z");
}

// The same safe loadout that passes in Normal mode gives only initialized and terminated here. The
// loop over all statements matters as much as the defined ones: the record's own passed, failed
// and completed must be held back too.
TEST_F(SessionFixture, BrowseAndReviewJudgeNothing) {
    for (const char* mode : {"Browse", "Review"}) {
        SCOPED_TRACE(mode);
        // An empty system for each mode, or the second pass would also count the first one's
        // statements.
        lms = Lms{};
        Make(LaunchJson(mode));
        PlayRunWithSafeLoadout();
        EXPECT_EQ(DefinedVerbs(lms.stored),
                  (std::vector<std::string>{cmi5::kInitialized, cmi5::kTerminated}));
        for (const json& s : lms.stored) {
            EXPECT_NE(s["verb"]["id"], xapi::kPassed);
            EXPECT_NE(s["verb"]["id"], xapi::kFailed);
            EXPECT_NE(s["verb"]["id"], xapi::kCompleted);
        }
        EXPECT_FALSE(session->Passed());
    }
}

// Three tellings, two of them of the same run and two different runs with a safe loadout, give one
// passed. What has been told is remembered by the session, and what was passed earlier comes in
// with the launch.
TEST_F(SessionFixture, PassedOncePerSessionAndNotAgainInTheRegistration) {
    Make(LaunchJson());
    session->Start();
    const auto runs = SampleRuns();
    session->RunChanged(runs[0], true);
    session->RunChanged(runs[1], true);  // another safe loadout, in a second run
    session->RunChanged(runs[0], true);  // told again: nothing new
    lms.AnswerAll();
    lms.AnswerAll();
    const auto verbs = DefinedVerbs(lms.stored);
    EXPECT_EQ(std::count(verbs.begin(), verbs.end(), cmi5::kPassed), 1);

    // A later session of a registration that has passed already.
    lms = Lms{};
    json again = LaunchJson();
    // The flag sits beside the launch data and not inside it. With it set, a safe loadout brings
    // neither passed nor completed, so initialized is the only defined statement left.
    again["passedBefore"] = true;
    Make(again);
    session->Start();
    session->RunChanged(runs[0], true);
    lms.AnswerAll();
    lms.AnswerAll();
    EXPECT_EQ(DefinedVerbs(lms.stored), (std::vector<std::string>{cmi5::kInitialized}));
}

// The score does not measure anything between 0 and 1: a safe loadout gives the full 1.0, which
// meets any allowed mastery score. The 0.75 asked for by the launch goes along in the context
// extension.
TEST_F(SessionFixture, MasteryScoreGivesTheWholeScoreWithItsExtension) {
    json j = LaunchJson();
    j["launchData"]["masteryScore"] = 0.75;
    Make(j);
    PlayRunWithSafeLoadout();
    int passed = 0;
    for (const json& s : lms.stored) {
        if (!HasCategory(s, cmi5::kCategory) || s["verb"]["id"] != cmi5::kPassed) continue;
        ++passed;
        EXPECT_EQ(s["result"]["score"]["scaled"], 1.0);
        EXPECT_EQ(s["context"]["extensions"][cmi5::kMasteryScoreKey], 0.75);
    }
    // Without this count the test would succeed even if no passed statement had been stored.
    EXPECT_EQ(passed, 1);
}

// Here the run comes from a real record instead of the samples. The record tells both the function
// in its configuration and the added listener, so joining the session to it does not take the
// place of what was already listening.
TEST_F(SessionFixture, TheRecordTellsTheSessionBesideItsOwnListener) {
    test::TestWorld world;
    Make(LaunchJson());
    session->Start();
    lms.AnswerAll();
    std::vector<bool> own;
    TrainingRecordConfig config;
    config.learnerId = [] { return std::string("0123456789abcdef0123456789abcdef"); };
    config.onChanged = [&](const TrainingRun&, bool finished) { own.push_back(finished); };
    TrainingRecord record(config);
    record.AddListener(
        [&](const TrainingRun& run, bool finished) { session->RunChanged(run, finished); });
    record.BeginRun();
    record.BeginAttempt(model::Loadout{});
    lms.AnswerAll();
    // These are initialized and the attempt: beginning the run gave no statement of its own.
    ASSERT_EQ(lms.stored.size(), 2u);
    EXPECT_EQ(lms.stored.back()["verb"]["id"], xapi::kAttempted);
    // An empty judgement followed by Success counts as a safe loadout, which is what brings passed
    // and completed below.
    record.Judged({});
    record.Outcome(AttemptOutcome::Success);
    record.EndRun(RunEnd::Menu);
    lms.AnswerAll();
    ASSERT_FALSE(own.empty());
    EXPECT_TRUE(own.back());  // the config's listener still hears every change, first
    EXPECT_EQ(DefinedVerbs(lms.stored),
              (std::vector<std::string>{cmi5::kInitialized, cmi5::kPassed, cmi5::kCompleted}));
}

// Calls outside the time between Start() and Terminate() send nothing. The early Terminate() must
// not use up the session either, as Start() still works after it.
TEST_F(SessionFixture, NothingBeforeStartOrAfterTerminated) {
    Make(LaunchJson());
    session->RunChanged(SampleRuns()[0], false);
    session->Terminate(false);
    EXPECT_TRUE(lms.posts.empty());
    session->Start();
    session->Terminate(false);
    lms.AnswerAll();
    lms.AnswerAll();
    eng::LogCapture log;
    session->RunChanged(SampleRuns()[0], true);
    session->RunChanged(SampleRuns()[1], true);
    session->Terminate(false);
    session->Poll();
    // Everything posted had been answered before the late calls, so equal numbers mean that none
    // of them made a new post.
    EXPECT_EQ(lms.posts.size(), lms.answered);
    EXPECT_EQ(lms.stored.back()["verb"]["id"], cmi5::kTerminated);
    // Two runs, a second Terminate() and a Poll() come too late, but the log says so only once.
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const std::string& l) {
                                return l.find(
                                           "the session has been terminated; later "
                                           "statements are not sent") != std::string::npos;
                            }),
              1);
}

// Walks through two failures on the stepped clock. The first comes at 0 s with a wait of 1 s, so
// 1.5 s is late enough. The second comes at 1.5 s with a wait of 2 s, so the next post is due at
// 3.5 s: not yet at 2.5 s, but sent at 4 s. Both a missing answer and a 503 keep the statements
// for another try.
TEST_F(SessionFixture, OnePostAtATimeRetriedWithBackOffNothingTwice) {
    Make(LaunchJson());
    session->Start();
    session->RunChanged(SampleRuns()[0], false);
    ASSERT_EQ(lms.posts.size(), 1u);  // initialized alone, the rest waits for its answer
    eng::LogCapture log;
    // Failing alone sends nothing: the retry waits for a Poll() after the back-off has run out.
    lms.Answer(0);  // no answer
    EXPECT_TRUE(log.Contains("could not be sent (HTTP status 0); trying again"));
    session->Poll();
    EXPECT_EQ(lms.posts.size(), 1u);  // not before the back-off
    seconds = 1.5;
    session->Poll();
    ASSERT_EQ(lms.posts.size(), 2u);
    EXPECT_EQ(lms.posts[1].batch[0]["verb"]["id"], cmi5::kInitialized);
    lms.Answer(503);
    seconds = 2.5;  // the back-off doubled to 2 s
    session->Poll();
    EXPECT_EQ(lms.posts.size(), 2u);
    seconds = 4;
    session->Poll();
    lms.AnswerAll();
    lms.AnswerAll();
    session->Terminate(false);
    lms.AnswerAll();
    std::set<std::string> ids;
    for (const json& s : lms.stored)
        EXPECT_TRUE(ids.insert(s["id"].get<std::string>()).second) << s.dump();
    EXPECT_EQ(lms.stored.front()["verb"]["id"], cmi5::kInitialized);
    EXPECT_EQ(lms.stored.back()["verb"]["id"], cmi5::kTerminated);
    EXPECT_EQ(session->Waiting(), 0u);
}

// A 400 for a batch does not say which statement is at fault, so the session sends them again one
// at a time. The one refused alone is dropped and logged, and the others still arrive.
TEST_F(SessionFixture, ARefusedStatementIsFoundAndDroppedTheRestGoOn) {
    Make(LaunchJson());
    session->Start();
    lms.AnswerAll();
    session->RunChanged(SampleRuns()[0], true);
    ASSERT_EQ(lms.posts.size(), 2u);
    const size_t batch = lms.posts[1].batch.size();
    // The refused statement is the second, so there must be at least one before it and one after
    // it to see that both sides get through.
    ASSERT_GT(batch, 2u);
    // Taken out as a string now, because the posts list grows with the answers that follow.
    const std::string bad = lms.posts[1].batch[1]["id"];
    lms.Answer(400);
    eng::LogCapture log;
    // One by one now: the first is taken, the second refused, the rest taken.
    lms.Answer(200);
    lms.Answer(400);
    EXPECT_TRUE(log.Contains("refused statement " + bad + " (HTTP status 400); dropped"));
    lms.AnswerAll();
    // One for initialized, and the batch less the dropped statement.
    EXPECT_EQ(lms.stored.size(), 1 + batch - 1);
    for (const json& s : lms.stored)
        EXPECT_NE(s["id"], bad);
}

// Normally the rest waits until the post under way is answered. A page that is closing has no time
// for that, so a second post goes out beside the first, marked as leaving, with terminated at its
// end.
TEST_F(SessionFixture, APageGoingAwaySendsEverythingAtOnce) {
    Make(LaunchJson());
    session->Start();  // initialized in flight, not answered
    session->RunChanged(SampleRuns()[0], false);
    session->Terminate(true);
    ASSERT_EQ(lms.posts.size(), 2u);
    EXPECT_TRUE(lms.posts[1].leaving);
    EXPECT_EQ(lms.posts[1].batch.back()["verb"]["id"], cmi5::kTerminated);
    // Waiting() also counts what has been sent but not answered: the second post's statements plus
    // the initialized still under way. That one is not put into the second post again, or it could
    // be stored twice.
    EXPECT_EQ(lms.posts[1].batch.size() + 1, session->Waiting());
    lms.AnswerAll();
    EXPECT_EQ(session->Waiting(), 0u);
    EXPECT_TRUE(closed);

    // Hidden only: what waits goes at once in a post that outlives the page; the session
    // goes on.
    lms = Lms{};
    closed = false;
    Make(LaunchJson());
    session->Start();
    session->RunChanged(SampleRuns()[0], false);
    // Sends the same way as the leaving case, but adds no terminated, because a hidden page may
    // come back.
    session->Flush();
    ASSERT_EQ(lms.posts.size(), 2u);
    EXPECT_FALSE(lms.posts[0].leaving);
    EXPECT_TRUE(lms.posts[1].leaving);
    lms.AnswerAll();
    EXPECT_EQ(session->Waiting(), 0u);
    EXPECT_FALSE(closed);
    EXPECT_FALSE(session->Terminated());
}

}  // namespace
