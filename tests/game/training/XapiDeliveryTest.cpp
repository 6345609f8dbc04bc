// Statements delivered as they are made, over the scripted HTTP client (no sockets), timed by
// stepped frames: batched posts with the version header and the Basic credentials, each
// statement once, an open run's statements as they come and "completed" at its end, the
// training record's calls each sending what they made, an outage,
// a restart with a full queue on disk, one statement the store refuses (set aside, the rest
// go on), refused credentials (nothing lost, a line that names no secret) and a conflict
// counted as delivered.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LoopbackHttpServer.h"
#include "TestWorld.h"
#include "TrainingTestKit.h"
#include "engine/core/Log.h"
#include "engine/platform/ScriptedHttpClient.h"
#include "game/model/Loadout.h"
#include "game/training/TrainingRecord.h"
#include "game/training/XapiDelivery.h"
#include "game/training/XapiStatements.h"

namespace {

using nlohmann::json;
using trainingtest::SampleRuns;

// The trailing slash is deliberate input: StatementsUrl has to join it to kStatements below
// without doubling it. The last-but-one test checks the form without the slash too.
constexpr const char* kEndpoint = "https://lrs.example/xapi/";
constexpr const char* kStatements = "https://lrs.example/xapi/statements";

// Blank lines are dropped, so the result counts records, not newlines. A file that can't be opened
// gives an empty list, the same as an empty file.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) out.push_back(l);
    return out;
}

// Keeps the order of the array, so a comparison with Store::order checks the sequence as well as
// the set of ids.
std::vector<std::string> IdsOf(const json& statements) {
    std::vector<std::string> out;
    for (const json& s : statements)
        out.push_back(s["id"]);
    return out;
}

// A store as the tests see it: keeps statements by id, answers a post of a statement it has
// already with 409, refuses a batch holding a refused id with 400, and answers post n with
// `status(n)` when that is not 200 (0: no answer at all).
struct Store {
    // Called with the zero-based number of the post. Left empty, every post gets past this step as
    // 200.
    std::function<int(int)> status;
    std::set<std::string> refused;
    std::map<std::string, json> kept;
    // Unlike `kept`, which sorts by id, this keeps arrival order. Statements put straight into
    // `kept` by a test do not show up here.
    std::vector<std::string> order;  // ids as they were stored
    std::vector<size_t> sizes;       // statements in each post
    // Counts statements, not posts: a batch of five the store already holds adds five.
    size_t duplicates = 0;

    // The handler holds a pointer to this Store, so the Store must stay where it is while posts
    // can arrive. In return, a test can change `status` or `refused` after registering the handler
    // and the next post sees it.
    eng::ScriptedHttpClient::Handler Handler() {
        return [this](const std::string& body) {
            eng::HttpResponse r;
            // Read before this post's size is pushed below, so the first post is number 0.
            // Swapping the two would shift every scripted outage by one.
            const int s = status ? status(static_cast<int>(sizes.size())) : 200;
            const json batch = json::parse(body, nullptr, false);
            // Recorded before any failure is played, so `sizes` also counts posts that got no
            // answer or an error status.
            sizes.push_back(batch.is_array() ? batch.size() : 0);
            if (s == 0) {
                r.error = "unreachable";
                return r;
            }
            r.status = s;
            if (s != 200) return r;
            // The whole batch is checked before anything is stored. One refused id therefore
            // leaves its neighbours unstored too, and the delivery has to send those again without
            // it.
            for (const json& st : batch)
                if (refused.count(st["id"])) {
                    r.status = 400;
                    return r;
                }
            bool conflict = false;
            for (const json& st : batch) {
                // A known statement does not stop the batch: the new ones beside it are still
                // stored, and only then is the post answered with 409. Sending the batch again
                // would raise `duplicates`.
                if (kept.count(st["id"])) {
                    ++duplicates;
                    conflict = true;
                    continue;
                }
                kept[st["id"]] = st;
                order.push_back(st["id"]);
            }
            r.status = conflict ? 409 : 200;
            r.ok = !conflict;
            if (r.ok) r.body = "[]";
            return r;
        };
    }
};

// One engine world with a scripted client and the delivery under test. Start must run before
// SendAll or Stop, since both use `delivery`.
struct DeliveryWorld {
    DeliveryWorld() { eng::ProvideService<eng::HttpClient>(world.engine(), http); }
    std::shared_ptr<XapiDelivery> Start(const std::string& folder, const std::string& key = "key",
                                        const std::string& secret = "secret") {
        XapiDeliveryConfig c;
        c.endpoint = kEndpoint;
        c.key = key;
        c.secret = secret;
        // The same base that kAll is built with, so the statements sent and the statements
        // expected come from the same input.
        c.base = "https://lms.example.org/gs";
        c.dataFolder = folder;
        // Small enough to split the sample: 14 statements go as 5, 5 and 4.
        c.batchMax = 5;
        c.flushDelaySeconds = 0;
        // Short waits, so that several retries fit into the few seconds of stepped time the outage
        // tests allow.
        c.backoffFirstSeconds = 0.5;
        c.backoffMaxSeconds = 2;
        delivery = std::make_shared<XapiDelivery>(c, http);
        eng::ProvideService<XapiDelivery>(world.engine(), delivery);
        return delivery;
    }
    // Waits for the queue file first, so a test can read it afterwards. The engine is then given a
    // delivery with no client in place of the old one, and the fixture drops its own reference. A
    // test's own `d` still keeps the old object alive until its scope ends.
    void Stop() {
        delivery->WaitWritten(std::chrono::seconds(5));
        eng::ProvideService<XapiDelivery>(
            world.engine(), std::make_shared<XapiDelivery>(XapiDeliveryConfig{}, nullptr));
        delivery.reset();
    }
    // The condition is checked before each frame, so one that already holds costs no frame. It is
    // evaluated once more for the result, so it should only read state. Waiting for an empty queue
    // works because RunChanged has queued its statements by the time it returns.
    bool StepUntil(const std::function<bool()>& done, int frames = 1200) {
        for (int i = 0; i < frames && !done(); ++i)
            world.Step();
        return done();
    }
    // Passes each run as finished, so the delivery gets them whole and in the order of the list.
    void SendAll(const std::vector<TrainingRun>& runs) {
        for (const TrainingRun& r : runs)
            delivery->RunChanged(r, true);
    }

    test::TestWorld world;
    std::shared_ptr<eng::ScriptedHttpClient> http = std::make_shared<eng::ScriptedHttpClient>();
    std::shared_ptr<XapiDelivery> delivery;
};

// Must stay above kAll: within one file these are initialized in the order they are defined, and
// kAll reads kRuns.
const std::vector<TrainingRun> kRuns = SampleRuns();
const json kAll = xapi::Statements(kRuns, "https://lms.example.org/gs");

// Takes a copy, so the caller's list keeps its order. Used where a retry or a split batch may
// change the order of arrival.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The happy path. All three runs are queued before the first frame is stepped, so the batches fill
// up across runs instead of breaking at each run's end.
TEST(XapiDelivery, SendsEachStatementOnceInBatchesWithTheVersionAndTheCredentials) {
    test::TempDir dir;
    DeliveryWorld w;
    Store store;
    w.http->Handle(kStatements, store.Handler());
    auto d = w.Start(dir.Path());
    ASSERT_TRUE(d->Sending());
    w.SendAll(kRuns);
    ASSERT_TRUE(w.StepUntil([&] { return d->Queued() == 0; }));
    EXPECT_EQ(store.order, IdsOf(kAll)) << "in the order made";
    EXPECT_EQ(store.duplicates, 0u);
    EXPECT_EQ(d->Delivered(), kAll.size());
    EXPECT_EQ(store.sizes, (std::vector<size_t>{5, 5, 4}));
    for (const auto& post : w.http->Posts()) {
        EXPECT_EQ(post.contentType, "application/json");
        EXPECT_EQ(post.headers, (eng::HttpHeaders{{"X-Experience-API-Version", "1.0.3"},
                                                  {"Authorization", "Basic a2V5OnNlY3JldA=="}}));
    }
    // The same runs again make nothing new.
    const size_t posts = w.http->Posts().size();
    // The queue is empty by now, so the delivery must remember what it has already sent, not just
    // what is waiting. The three seconds give a wrong repeat time to show up.
    w.SendAll(kRuns);
    w.world.StepSeconds(3);
    EXPECT_EQ(w.http->Posts().size(), posts);
}

// The same run is handed over three times in growing states, whole each time. Only the difference
// may go out: first "attempted", then "passed", then "completed".
TEST(XapiDelivery, AnOpenRunSendsWhatItHasMadeAndCompletesWhenItEnds) {
    test::TempDir dir;
    DeliveryWorld w;
    Store store;
    w.http->Handle(kStatements, store.Handler());
    auto d = w.Start(dir.Path());
    // The other learner's run: one safe attempt.
    TrainingRun run = kRuns[1];
    TrainingRun open = run;
    // With no outcome and no judgements, the attempt has only its start to report, which is one
    // statement.
    open.attempts[0].outcome = AttemptOutcome::Unfinished;
    open.attempts[0].judgements.clear();
    d->RunChanged(open, false);
    ASSERT_TRUE(w.StepUntil([&] { return d->Queued() == 0; }));
    ASSERT_EQ(store.order.size(), 1u);
    EXPECT_EQ(store.kept[store.order[0]]["verb"]["id"], xapi::kAttempted);
    // The outcome: passed; the run is still open, so not completed yet.
    d->RunChanged(run, false);
    ASSERT_TRUE(w.StepUntil([&] { return d->Queued() == 0; }));
    ASSERT_EQ(store.order.size(), 2u);
    EXPECT_EQ(store.kept[store.order[1]]["verb"]["id"], xapi::kPassed);
    d->RunChanged(run, true);
    ASSERT_TRUE(w.StepUntil([&] { return d->Queued() == 0; }));
    ASSERT_EQ(store.order.size(), 3u);
    EXPECT_EQ(store.kept[store.order[2]]["verb"]["id"], xapi::kCompleted);
    EXPECT_EQ(store.duplicates, 0u);
}

// Drives a real TrainingRecord, whose onChanged callback feeds the delivery, in place of runs made
// by hand. The callback refers to `d`, so `d` is declared before the record and outlives it.
TEST(XapiDelivery, TheRecordSendsEachStatementAsItIsMade) {
    test::TempDir dir;
    DeliveryWorld w;
    Store store;
    w.http->Handle(kStatements, store.Handler());
    auto d = w.Start(dir.Path());
    TrainingRecordConfig config;
    config.learnerId = [] { return std::string("0123456789abcdef0123456789abcdef"); };
    config.onChanged = [&](const TrainingRun& run, bool finished) { d->RunChanged(run, finished); };
    TrainingRecord record(config);
    // Drains the queue, then lists every verb stored so far, so each expectation below repeats the
    // whole history. It uses EXPECT because ASSERT can't be used in a function that returns a
    // value.
    auto verbs = [&] {
        EXPECT_TRUE(w.StepUntil([&] { return d->Queued() == 0; }));
        std::vector<std::string> out;
        for (const std::string& id : store.order)
            out.push_back(store.kept[id]["verb"]["display"]["en-US"]);
        return out;
    };
    using K = AccidentType;
    using V = std::vector<std::string>;
    record.BeginRun();
    // Beginning a run makes no statement by itself; the first comes with an attempt.
    EXPECT_EQ(verbs(), V{});
    record.BeginAttempt(model::Loadout{});
    EXPECT_EQ(verbs(), V{"attempted"});
    record.Judged({K::FACEBREAK});
    record.WarningShown({K::FACEBREAK});
    EXPECT_EQ(verbs(), V{"attempted"}) << "a warning waiting for its answer says nothing yet";
    record.WarningAnswered(WarningAnswer::CarryOn);
    EXPECT_EQ(verbs(), (V{"attempted", "responded"}));
    // The accident is judged again after the trainee carried on. The outcome on the next line then
    // adds "failed", and the earlier "responded" is not repeated.
    record.Judged({K::FACEBREAK});
    record.Outcome(AttemptOutcome::Accident);
    EXPECT_EQ(verbs(), (V{"attempted", "responded", "failed"}));
    record.BeginAttempt(model::Loadout{});
    record.Judged({});
    record.Outcome(AttemptOutcome::Success);
    EXPECT_EQ(verbs(), (V{"attempted", "responded", "failed", "attempted", "passed"}));
    record.EndRun(RunEnd::Menu);
    EXPECT_EQ(verbs(), (V{"attempted", "responded", "failed", "attempted", "passed", "completed"}));
    EXPECT_EQ(store.duplicates, 0u);
    // What was sent is what an export of the finished run holds.
    EXPECT_EQ(store.order,
              IdsOf(xapi::Statements(record.Finished(), "https://lms.example.org/gs")));
}

// Posts 0 and 2 get no answer, posts 1 and 3 get 503, and from post 4 on the store accepts. Both
// kinds of failure must leave the batch in the queue.
TEST(XapiDelivery, AnOutageKeepsEveryStatementUntilTheStoreIsBack) {
    test::TempDir dir;
    DeliveryWorld w;
    Store store;
    store.status = [](int n) { return n < 4 ? (n % 2 ? 503 : 0) : 200; };
    w.http->Handle(kStatements, store.Handler());
    eng::LogCapture log;
    auto d = w.Start(dir.Path());
    w.SendAll(kRuns);
    ASSERT_TRUE(w.StepUntil([&] { return d->Queued() == 0; }));
    // Compared as sets: this test asks that nothing is lost or doubled, not that the order
    // survives the retries.
    EXPECT_EQ(Sorted(store.order), Sorted(IdsOf(kAll)));
    EXPECT_EQ(store.duplicates, 0u);
    // The words in brackets are the error text of the first failed post, and 14 is the full
    // sample, as nothing had been delivered by then.
    EXPECT_EQ(log.Count("xAPI: learning record store unreachable (unreachable); keeping 14 "
                        "statements queued"),
              1u);
    EXPECT_EQ(log.Count("xAPI: learning record store reachable again"), 1u);
}

// Two worlds share one data folder, one after the other. The inner scope ends the first delivery
// before the second opens the same queue file.
TEST(XapiDelivery, ARestartSendsTheQueueItFindsOnDisk) {
    test::TempDir dir;
    {
        DeliveryWorld w;
        Store down;
        down.status = [](int) { return 0; };
        w.http->Handle(kStatements, down.Handler());
        auto d = w.Start(dir.Path());
        w.SendAll(kRuns);
        w.world.StepSeconds(3);
        EXPECT_EQ(d->Queued(), kAll.size());
        w.Stop();
    }
    // The file holds one statement a line, so the line count is the queue length.
    EXPECT_EQ(Lines(dir.File(XapiDelivery::kQueueName)).size(), kAll.size());
    DeliveryWorld w;
    Store store;
    w.http->Handle(kStatements, store.Handler());
    auto d = w.Start(dir.Path());
    // Checked before any frame is stepped: the queue on disk has to be loaded by the time Start
    // returns.
    EXPECT_EQ(d->Queued(), kAll.size());
    ASSERT_TRUE(w.StepUntil([&] { return d->Queued() == 0; }));
    EXPECT_EQ(store.order, IdsOf(kAll));
    EXPECT_EQ(store.duplicates, 0u);
    w.Stop();
    EXPECT_TRUE(Lines(dir.File(XapiDelivery::kQueueName)).empty());
}

// Statement 6 falls in the second batch, statements 5 to 9, so four good statements are turned
// away with it. They must still arrive, and only the bad one may be set aside.
TEST(XapiDelivery, AStatementTheStoreRefusesIsSetAsideAndTheRestGoOn) {
    test::TempDir dir;
    DeliveryWorld w;
    Store store;
    const std::string bad = kAll[6]["id"];
    store.refused = {bad};
    w.http->Handle(kStatements, store.Handler());
    eng::LogCapture log;
    auto d = w.Start(dir.Path());
    w.SendAll(kRuns);
    ASSERT_TRUE(w.StepUntil([&] { return d->Queued() == 0; }));
    std::vector<std::string> expected = IdsOf(kAll);
    expected.erase(std::find(expected.begin(), expected.end(), bad));
    EXPECT_EQ(Sorted(store.order), Sorted(expected));
    EXPECT_EQ(store.duplicates, 0u);
    const auto aside = Lines(dir.File(XapiDelivery::kSetAsideName));
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(json::parse(aside[0])["id"], bad);
    EXPECT_TRUE(log.Contains("the store refused statement " + bad +
                             " (HTTP status 400); set "
                             "aside in '" +
                             dir.File(XapiDelivery::kSetAsideName) + "'"));
}

// A 401 concerns the sender, not the statements, so unlike a 400 it must set nothing aside. All 14
// stay queued through five seconds of retries and go out once `fixed` turns true.
TEST(XapiDelivery, RefusedCredentialsKeepEverythingAndTheLineNamesNoSecret) {
    test::TempDir dir;
    DeliveryWorld w;
    Store store;
    bool fixed = false;
    store.status = [&](int) { return fixed ? 200 : 401; };
    w.http->Handle(kStatements, store.Handler());
    eng::LogCapture log;
    auto d = w.Start(dir.Path(), "trainer", "s3cr3t-value");
    w.SendAll(kRuns);
    w.world.StepSeconds(5);
    EXPECT_EQ(d->Queued(), kAll.size());
    EXPECT_TRUE(store.order.empty());
    EXPECT_EQ(log.Count("xAPI: learning record store unreachable (the store refused the "
                        "credentials (HTTP status 401); check xapi.key and xapi.secret); "
                        "keeping 14 statements queued"),
              1u);
    const std::string basic = XapiDelivery::BasicAuthorization("trainer", "s3cr3t-value");
    for (const std::string& line : log.Lines()) {
        // Looks for a part of the secret, so a shortened form of it would be caught as well.
        EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
        // The first six characters are "Basic " with its space. Cutting them off finds the encoded
        // credentials even where the scheme word is not printed.
        EXPECT_EQ(line.find(basic.substr(6)), std::string::npos) << line;
    }
    // Nothing of them in the data folder either.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        std::ifstream in(e.path());
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text.find("s3cr3t"), std::string::npos) << e.path();
        EXPECT_EQ(text.find(basic.substr(6)), std::string::npos) << e.path();
    }
    // Once the store takes them, everything goes, once.
    fixed = true;
    ASSERT_TRUE(w.StepUntil([&] { return d->Queued() == 0; }));
    // Exact order this time: no batch was split, so the queue goes out as it was made.
    EXPECT_EQ(store.order, IdsOf(kAll));
}

// Every post is answered with 409 here, as the store is filled beforehand. The queue must still
// empty.
TEST(XapiDelivery, AConflictMeansTheStoreHasItAlready) {
    test::TempDir dir;
    DeliveryWorld w;
    Store store;
    // Stored before, by an export of the same record.
    for (const json& s : kAll)
        store.kept[s["id"]] = s;
    w.http->Handle(kStatements, store.Handler());
    eng::LogCapture log;
    auto d = w.Start(dir.Path());
    w.SendAll(kRuns);
    ASSERT_TRUE(w.StepUntil([&] { return d->Queued() == 0; }));
    EXPECT_EQ(d->Delivered(), kAll.size());
    // Equal to the sample size only if each statement was posted exactly once; a retry after a 409
    // would push it higher.
    EXPECT_EQ(store.duplicates, kAll.size());
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("refused"), std::string::npos) << line;
}

TEST(XapiDelivery, BasicCredentialsAndTheStatementsAddress) {
    // The colon stays even when a part is empty. The lengths also vary the padding: "a:" is two
    // bytes and ends in one "=", while ":" is one byte and ends in two.
    const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
        {{"key", "secret"}, "Basic a2V5OnNlY3JldA=="},
        {{"Aladdin", "open sesame"}, "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
        {{"a", ""}, "Basic YTo="},
        {{"ab", "c"}, "Basic YWI6Yw=="},
        {{"", ""}, "Basic Og=="},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(XapiDelivery::BasicAuthorization(given.first, given.second), expected);
    EXPECT_EQ(XapiDelivery::StatementsUrl("https://lrs.example/xapi/"),
              "https://lrs.example/xapi/statements");
    EXPECT_EQ(XapiDelivery::StatementsUrl("https://lrs.example/xapi"),
              "https://lrs.example/xapi/statements");
}

// The refusal is set up before Start because the address is checked while the delivery is
// constructed. Sending() is false at once, and runs handed over later cause no post.
TEST(XapiDelivery, AnEndpointTheHttpRulesRefuseSendsNothingAndSaysWhy) {
    DeliveryWorld w;
    w.http->Refuse(kStatements, "plain http is for loopback only");
    eng::LogCapture log;
    auto d = w.Start("", "key", "secret");
    EXPECT_FALSE(d->Sending());
    EXPECT_EQ(log.Count("XapiDelivery::XapiDelivery(): xapi.endpoint refused (plain http is for "
                        "loopback only); statements are not sent"),
              1u);
    w.SendAll(kRuns);
    w.world.StepSeconds(1);
    EXPECT_TRUE(w.http->Posts().empty());
}

}  // namespace
