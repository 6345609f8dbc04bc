// The analytics client over the scripted HTTP client (no sockets): the file and trace sinks,
// the client id, and the collector's batching, back-off, offline queue and its mirror on disk
// across restarts, timed by stepped frames.

#include "engine/sdk/AnalyticsClient.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "LoopbackHttpServer.h"
#include "Processes.h"
#include "TestWorld.h"
#include "TraceCapture.h"
#include "WebSkip.h"
#include "engine/core/Log.h"
#include "engine/platform/ScriptedHttpClient.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/SystemDeviceFacts.h"

namespace {

using eng::AnalyticsClient;
using eng::AnalyticsConfig;
using eng::HttpResponse;
using nlohmann::json;

// The scripted client matches on this text to find its handler.
constexpr const char* kUrl = "https://collector.example/collect";

// Blank lines are left out, and a missing file gives an empty list just as an empty file does.
// Tests that care about the difference ask the filesystem.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) out.push_back(l);
    return out;
}

// Read from the current engine, so the times move only as frames are stepped, not with the wall
// clock.
double GameTime() {
    return eng::Engine::Current().time().time;
}

// The collector's view: every post with the game time it was made at, and every hit it
// accepted, in order. `status` answers post n (from 0); 0 is no answer at all.
struct Collector {
    // Without a function, each post is answered with 200.
    explicit Collector(std::function<int(int)> statusForPost = nullptr)
        : status(std::move(statusForPost)) {}
    eng::ScriptedHttpClient::Handler Handler() {
        // Captures this collector by pointer, so the collector must outlive the client that calls
        // the handler. The tests declare it ahead of the world for that reason.
        return [this](const std::string& body) {
            HttpResponse r;
            // Taken before this post is added to times, so the size is the post's own number,
            // counted from 0.
            const int s = status ? status(static_cast<int>(times.size())) : 200;
            // Parsing with exceptions off turns a bad body into a discarded value, which is not an
            // object and counts as 0 hits.
            json j = json::parse(body, nullptr, false);
            times.push_back(GameTime());
            sizes.push_back(j.is_object() ? j["hits"].size() : 0);
            // The post is already in times and sizes by now, but its hits are not stored: an
            // unanswered post counts as an attempt, not as a delivery.
            if (s == 0) {
                r.error = "unreachable";
                return r;
            }
            r.status = s;
            r.ok = s >= 200 && s <= 299;
            // Ids and hits come from accepted posts only. With one 503 and then one 200, times has
            // two entries and ids has one.
            if (r.ok && j.is_object()) {
                ids.push_back(j.value("clientId", ""));
                for (auto& h : j["hits"])
                    hits.push_back(h);
            }
            return r;
        };
    }
    // A hit without a value, such as a screen hit, reads as -1 and so stands out from the values
    // the tests send.
    std::vector<int> Values() const {
        std::vector<int> out;
        for (const auto& h : hits)
            out.push_back(h.value("value", -1));
        return out;
    }
    std::function<int(int)> status;
    std::vector<double> times;  // game time of each post
    std::vector<size_t> sizes;  // hits in each post
    std::vector<json> hits;
    // One entry for each accepted post, not for each hit.
    std::vector<std::string> ids;
};

// A world whose clock reads a fixed moment, so hits carry a known time, with a scripted HTTP
// client that answers the collector's address with `collector` once Serve is called.
struct AnalyticsWorld {
    AnalyticsWorld() {
        auto start = eng::LocalDateTime::Parse("2024-05-01T10:00:00+00:00");
        // The clock has to be in place before a client starts, since the test of the file sink
        // expects hits stamped with it.
        eng::ProvideService<eng::DeviceFacts>(
            world.engine(),
            std::make_shared<eng::SystemDeviceFacts>(eng::DeviceFactsConfig{"English", start, 1}));
        eng::ProvideService<eng::HttpClient>(world.engine(), http);
    }
    void Serve(Collector& collector) { http->Handle(kUrl, collector.Handler()); }
    // Makes the client the current Analytics, so hits sent through the global access reach it. It
    // is then held three times: by the service table, by this struct and by the caller.
    std::shared_ptr<AnalyticsClient> Start(AnalyticsConfig config) {
        client = std::make_shared<AnalyticsClient>(std::move(config), http);
        eng::ProvideService<eng::Analytics>(world.engine(), client);
        return client;
    }
    void Stop() {
        // The service table holds a reference too: replace it, then drop ours.
        eng::ProvideService<eng::Analytics>(world.engine(),
                                            std::make_shared<eng::RecordingAnalytics>());
        // A client ends with its last reference. A test that holds its own must reset it before
        // calling Stop, or the client lives on and its files are not yet final.
        client.reset();
    }
    // Steps until `done` holds, at most `frames` frames.
    bool StepUntil(const std::function<bool()>& done, int frames = 600) {
        // The condition is asked before each step, so nothing is stepped if it already holds, and
        // asked once more on return, so a change in the last frame counts.
        for (int i = 0; i < frames && !done(); ++i)
            world.Step();
        return done();
    }
    // Action and label are fixed; tests tell their hits apart by category and value.
    void Event(const char* category, int value) {
        eng::Analytics::Current().LogEvent(category, "a", "l", value);
    }

    // Declared first and so destroyed last: this struct's references to the client and the HTTP
    // client are dropped while the engine still exists.
    test::TestWorld world;
    std::shared_ptr<eng::ScriptedHttpClient> http = std::make_shared<eng::ScriptedHttpClient>();
    std::shared_ptr<AnalyticsClient> client;
};

AnalyticsConfig CollectorConfig(const std::string& folder) {
    AnalyticsConfig c;
    c.dataFolder = folder;
    c.collectorUrl = kUrl;
    // No waiting for company, so a hit can go out in the next frame; tests of the delay set their
    // own.
    c.flushDelaySeconds = 0;
    // With this cap the waits after failures are 0.5, 1, 2, 2 and so on, short enough to step
    // through.
    c.backoffFirstSeconds = 0.5;
    c.backoffMaxSeconds = 2;
    return c;
}

TEST(AnalyticsClient, WritesEveryHitToTheFileAndTheTrace) {
    test::TempDir dir;
    AnalyticsWorld w;
    test::TraceCapture trace;
    // No collector address is set here, which leaves the file and the trace as the only places a
    // hit goes.
    AnalyticsConfig config;
    config.dataFolder = dir.Path();
    auto client = w.Start(config);
    auto& a = eng::Analytics::Current();
    a.LogEvent("PlayButtonPressed", "ButtonPressed", "EnterToCaution", 0);
    a.LogScreen("GameplayScreenActive");
    a.LogTiming("GameplayActive", 42, "Timing", "GamePlay");
    // The file is written apart from the calls that log, so reading it before this returns could
    // find fewer lines.
    ASSERT_TRUE(client->WaitWritten(std::chrono::seconds(5)));

    auto lines = Lines(dir.File(AnalyticsClient::kFileName));
    ASSERT_EQ(lines.size(), 3u);
    json e = json::parse(lines[0]), s = json::parse(lines[1]), t = json::parse(lines[2]);
    // Stamped with the device's local time (whatever the zone, the same moment).
    auto stamped = eng::LocalDateTime::Parse(e.value("time", ""));
    ASSERT_TRUE(stamped);
    EXPECT_EQ(stamped->ToText(), eng::DeviceFacts::Current().Now().ToText());
    // The start moment from AnalyticsWorld in Unix seconds. No frame has been stepped, so no game
    // time has been added to it.
    EXPECT_EQ(stamped->unixSeconds, 1714557600);
    // With the time gone, the rest is compared as one object, which also catches a field too many.
    e.erase("time");
    EXPECT_EQ(e, json::parse(R"({"type":"event","category":"PlayButtonPressed",
        "action":"ButtonPressed","label":"EnterToCaution","value":0})"));
    EXPECT_EQ(s["type"], "screen");
    EXPECT_EQ(s["name"], "GameplayScreenActive");
    EXPECT_EQ(t["type"], "timing");
    EXPECT_EQ(t["interval"], 42);
    EXPECT_EQ(t["name"], "Timing");
    EXPECT_EQ(t["label"], "GamePlay");

    auto traced = trace.OfKind("analytics");
    ASSERT_EQ(traced.size(), 3u);
    // Searched for as a piece of the line, since a trace line carries other fields as well.
    EXPECT_NE(traced[0].find("\"category\":\"PlayButtonPressed\""), std::string::npos);
    EXPECT_NE(traced[1].find("\"name\":\"GameplayScreenActive\""), std::string::npos);
    EXPECT_NE(traced[2].find("\"interval\":42"), std::string::npos);
    EXPECT_TRUE(w.http->Requests().empty());  // no collector, no traffic
}

TEST(AnalyticsClient, KeepsItsClientIdInItsOwnFile) {
    test::TempDir dir, other;
    AnalyticsWorld w;
    AnalyticsConfig config;
    config.dataFolder = dir.Path();
    auto idAfterAHit = [&] {
        auto client = w.Start(config);
        // The hit comes before ClientId is read, because the id is made on the first hit, not at
        // start.
        eng::Analytics::Current().LogScreen("x");
        std::string id = client->ClientId();
        // Both references must go, this one and the one in the world, so that the next call starts
        // a new client that has only the file to learn the id from.
        client.reset();
        w.Stop();
        return id;
    };
    // No hit, no file.
    w.Start(config);
    w.Stop();
    EXPECT_FALSE(std::filesystem::exists(dir.File(AnalyticsClient::kClientIdName)));

    const std::string id = idAfterAHit();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(Lines(dir.File(AnalyticsClient::kClientIdName)), std::vector<std::string>{id});
    // A second client on the same folder reads the id back instead of making one.
    EXPECT_EQ(idAfterAHit(), id);
    // The id lives only in its file; the shared settings store gets no entry for it.
    EXPECT_TRUE(eng::SettingsStore::Current().All().empty());
    config.dataFolder = other.Path();
    // Another folder gives another id, so it is not worked out from the device or a fixed seed.
    EXPECT_NE(idAfterAHit(), id);

    // A damaged id file is kept aside and a new id made.
    std::ofstream(dir.File(AnalyticsClient::kClientIdName)) << "not-an-id";
    eng::LogCapture log;
    config.dataFolder = dir.Path();
    const std::string fresh = idAfterAHit();
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_NE(fresh, id);
    EXPECT_TRUE(log.Contains("AnalyticsClient::LoadClientId()"));
    // The damaged text is moved to a name ending in ".bad" with its content unchanged, while the
    // main file takes the fresh id.
    EXPECT_EQ(Lines(dir.File(std::string(AnalyticsClient::kClientIdName) + ".bad")),
              std::vector<std::string>{"not-an-id"});
}

TEST(AnalyticsClient, PostsBatchesToTheCollectorOneAtATime) {
    test::TempDir dir;
    Collector collector;
    AnalyticsWorld w;
    w.Serve(collector);
    AnalyticsConfig config = CollectorConfig(dir.Path());
    // Five hits in batches of at most two make posts of 2, 2 and 1.
    config.batchMax = 2;
    auto client = w.Start(config);
    for (int i = 0; i < 5; ++i)
        w.Event("c", i);
    ASSERT_TRUE(w.StepUntil([&] { return client->Delivered() == 5; }, 20));
    EXPECT_EQ(collector.sizes, (std::vector<size_t>{2, 2, 1}));
    EXPECT_EQ(collector.Values(), (std::vector<int>{0, 1, 2, 3, 4}));
    // The next post waits for the answer to the last: each went out in a later frame.
    ASSERT_EQ(collector.times.size(), 3u);
    // Game time stands still within a frame, so two posts made in one frame would have equal times
    // and fail the strict comparison.
    EXPECT_LT(collector.times[0], collector.times[1]);
    EXPECT_LT(collector.times[1], collector.times[2]);
    for (const auto& id : collector.ids)
        EXPECT_EQ(id, client->ClientId());
    for (const auto& post : w.http->Posts()) {
        EXPECT_EQ(post.url, kUrl);
        EXPECT_EQ(post.contentType, "application/json");
    }
    EXPECT_EQ(client->Queued(), 0u);
    ASSERT_TRUE(client->WaitWritten(std::chrono::seconds(5)));
    // The disk copy follows the queue: once the answers have come and the worker has caught up, no
    // delivered hit is left to be sent again after a restart.
    EXPECT_TRUE(Lines(dir.File(AnalyticsClient::kQueueName)).empty());
}

TEST(AnalyticsClient, AHitWaitsForCompanyUntilTheFlushDelayOrAFullBatch) {
    test::TempDir dir;
    Collector collector;
    AnalyticsWorld w;
    w.Serve(collector);
    AnalyticsConfig config = CollectorConfig(dir.Path());
    config.flushDelaySeconds = 0.5;
    config.batchMax = 3;
    auto client = w.Start(config);

    const double sent = GameTime();
    w.Event("alone", 0);
    // Short of the half second, so nothing may have gone out yet; the next ten frames have to
    // bring the post.
    w.world.StepSeconds(0.45f);
    EXPECT_TRUE(collector.times.empty());
    ASSERT_TRUE(w.StepUntil([&] { return !collector.times.empty(); }, 10));
    // The post leaves in the first frame at or past the delay, so it can be up to one frame late;
    // the extra hundredth allows for rounding.
    EXPECT_NEAR(collector.times[0] - sent, 0.5, w.world.dt * 1.01);
    // The collector sees a post before the client gets its answer. This lets the answer arrive
    // first, since the next batch would otherwise be held back by the open post.
    ASSERT_TRUE(w.StepUntil([&] { return client->Delivered() == 1; }, 2));

    // A full batch goes at once.
    for (int i = 0; i < 3; ++i)
        w.Event("full", i);
    // A single frame, far less than the half-second delay, so only the full batch of three can
    // have caused this post.
    w.world.Step();
    EXPECT_EQ(collector.sizes, (std::vector<size_t>{1, 3}));

    // Company that does not fill a batch waits with it.
    ASSERT_TRUE(w.StepUntil([&] { return client->Delivered() == 4; }, 2));
    const double pairSent = GameTime();
    w.Event("pair", 0);
    w.Event("pair", 1);
    w.world.StepSeconds(0.45f);
    EXPECT_EQ(collector.sizes.size(), 2u);
    ASSERT_TRUE(w.StepUntil([&] { return collector.sizes.size() == 3; }, 10));
    // Both hits share one post, timed from the first of them, rather than going out singly.
    EXPECT_EQ(collector.sizes.back(), 2u);
    EXPECT_NEAR(collector.times.back() - pairSent, 0.5, w.world.dt * 1.01);
}

TEST(AnalyticsClient, BacksOffWhileTheCollectorFailsAndStartsOverOnceItAnswers) {
    test::TempDir dir;
    // Five failures, a success, then one more failure before the last success.
    Collector collector([](int n) { return n < 5 || n == 6 ? 503 : 200; });
    AnalyticsWorld w;
    w.Serve(collector);
    AnalyticsConfig config = CollectorConfig(dir.Path());
    // Each failure in a row doubles the wait, 1, 2, 4, and the cap holds it at 4 from then on.
    config.backoffFirstSeconds = 1;
    config.backoffMaxSeconds = 4;
    eng::LogCapture log;
    auto client = w.Start(config);
    w.Event("c", 0);
    // The waits for the first hit add up to 1 + 2 + 4 + 4 + 4 = 15 s, and the frame limit has to
    // leave room for them.
    ASSERT_TRUE(w.StepUntil([&] { return client->Delivered() == 1; }, 60 * 20));
    w.Event("c", 1);
    ASSERT_TRUE(w.StepUntil([&] { return client->Delivered() == 2; }, 60 * 5));

    // A failure is answered in the frame after its post; the wait starts there.
    const std::vector<double> waits = {1, 2, 4, 4, 4, 0, 1};
    // Eight posts have seven gaps between them. Posts 0 to 4 fail, 5 succeeds, 6 fails and 7
    // succeeds; the last gap is back to 1 s, which shows that the success reset the back-off.
    ASSERT_EQ(collector.times.size(), waits.size() + 1);
    const double dt = w.world.dt;
    for (size_t i = 0; i < waits.size(); ++i) {
        SCOPED_TRACE(i);
        if (waits[i] == 0) continue;  // the gap to a fresh hit is the test's own
        // One frame passes before the failure is known, and the end of the wait is rounded up to a
        // whole frame. A 1 s wait thus gives a gap between 1 s plus one frame and 1 s plus two.
        const double gap = collector.times[i + 1] - collector.times[i];
        EXPECT_GE(gap, waits[i] + dt - 1e-4);
        EXPECT_LE(gap, waits[i] + 2 * dt + 1e-4);
    }
    EXPECT_EQ(collector.Values(), (std::vector<int>{0, 1}));
    // One line when an outage starts and one when it ends, however many retries between.
    client->Poll();
    EXPECT_EQ(
        log.Count("Analytics: collector unreachable (HTTP status 503); keeping 1 hits queued"), 2u);
    // Six failed posts but two outages, posts 0 to 4 and post 6, so each line appears twice.
    EXPECT_EQ(log.Count("Analytics: collector reachable again"), 2u);
}

TEST(AnalyticsClient, DropsWhatTheCollectorRefusesAndRetriesTheRest) {
    // The retried answers are those that may pass with time: no answer, a server error, a timeout
    // and too many requests. With 400 and 404 the same post would fail again, and keeping it would
    // hold up the hits behind it.
    struct Case {
        int status;
        bool retried;
        const char* line;
    };
    const Case cases[] = {
        {400, false, "Analytics: collector refused 1 hits (HTTP status 400); dropped them"},
        {404, false, "Analytics: collector refused 1 hits (HTTP status 404); dropped them"},
        {408, true, "Analytics: collector unreachable (HTTP status 408); keeping 1 hits queued"},
        {429, true, "Analytics: collector unreachable (HTTP status 429); keeping 1 hits queued"},
        {500, true, "Analytics: collector unreachable (HTTP status 500); keeping 1 hits queued"},
        {0, true, "Analytics: collector unreachable (unreachable); keeping 1 hits queued"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        test::TempDir dir;
        // Only the first post gets the status under test; a retry is accepted, so it shows up as a
        // delivery.
        Collector collector([&](int n) { return n == 0 ? c.status : 200; });
        AnalyticsWorld w;
        w.Serve(collector);
        eng::LogCapture log;
        auto client = w.Start(CollectorConfig(dir.Path()));
        w.Event("c", 7);
        // Well past the first back-off of 0.5 s. A retried hit has its second post by then, and a
        // dropped one has had time to show that no second post comes.
        w.world.StepSeconds(2);
        EXPECT_EQ(log.Count(c.line), 1u);
        EXPECT_EQ(collector.times.size(), c.retried ? 2u : 1u);
        EXPECT_EQ(collector.Values(), c.retried ? std::vector<int>{7} : std::vector<int>{});
        EXPECT_EQ(client->Delivered(), c.retried ? 1u : 0u);
        // Empty in both outcomes, whether the hit was delivered on the retry or dropped, and the
        // file on disk must agree.
        EXPECT_EQ(client->Queued(), 0u);
        ASSERT_TRUE(client->WaitWritten(std::chrono::seconds(5)));
        EXPECT_TRUE(Lines(dir.File(AnalyticsClient::kQueueName)).empty());
    }
}

TEST(AnalyticsClient, KeepsHitsQueuedOnDiskWhileOffline) {
    test::TempDir dir;
    AnalyticsWorld w;  // nothing answers the collector's address
    eng::LogCapture log;
    auto client = w.Start(CollectorConfig(dir.Path()));
    for (int i = 0; i < 4; ++i)
        w.Event("offline", i);
    w.world.StepSeconds(3);
    // The first post goes out at once, the next after about 0.5 s and the third about 1 s after
    // that, so three fit into 3 s; the wait of 2 s that follows ends outside it.
    EXPECT_GE(w.http->Posts().size(), 3u);  // retried, each time with every hit
    for (const auto& post : w.http->Posts())
        EXPECT_EQ(json::parse(post.body)["hits"].size(), 4u);
    EXPECT_EQ(client->Queued(), 4u);
    EXPECT_EQ(client->Delivered(), 0u);
    ASSERT_TRUE(client->WaitWritten(std::chrono::seconds(5)));
    auto queued = Lines(dir.File(AnalyticsClient::kQueueName));
    ASSERT_EQ(queued.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(json::parse(queued[static_cast<size_t>(i)])["value"], i);
    // Logged once for the outage, although several posts failed in it.
    EXPECT_EQ(log.Count("Analytics: collector unreachable (unreachable); keeping 4 hits queued"),
              1u);
}

TEST(AnalyticsClient, QueuedHitsOutliveARestartAndGoFirst) {
    test::TempDir dir;
    {
        AnalyticsWorld w;
        auto client = w.Start(CollectorConfig(dir.Path()));
        for (int i = 0; i < 4; ++i)
            w.Event("offline", i);
        // Time enough for posts to be tried and fail, so the hits left behind have already been
        // through a send.
        w.world.StepSeconds(1);
        client.reset();
        w.Stop();
    }
    // Read without WaitWritten: the client has ended by now, and ending it leaves the queue
    // complete on disk.
    EXPECT_EQ(Lines(dir.File(AnalyticsClient::kQueueName)).size(), 4u);

    Collector collector;
    AnalyticsWorld w;
    w.Serve(collector);
    auto client = w.Start(CollectorConfig(dir.Path()));
    // The file is read as the client starts, so the count is right before any frame has run.
    EXPECT_EQ(client->Queued(), 4u);
    // Hits of an earlier run have waited long enough: posted in the first frame.
    w.world.Step();
    EXPECT_EQ(collector.sizes, std::vector<size_t>{4});
    w.Event("online", 9);
    ASSERT_TRUE(w.StepUntil([&] { return client->Delivered() == 5; }, 10));
    ASSERT_EQ(collector.hits.size(), 5u);
    // The old hits keep their order among themselves and stay ahead of the new one.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(collector.hits[static_cast<size_t>(i)]["category"], "offline");
        EXPECT_EQ(collector.hits[static_cast<size_t>(i)]["value"], i);
    }
    EXPECT_EQ(collector.hits[4]["category"], "online");
    // Two accepted posts, one of four hits and one of a single hit, both under the same id.
    EXPECT_EQ(collector.ids, std::vector<std::string>(2, client->ClientId()));
    ASSERT_TRUE(client->WaitWritten(std::chrono::seconds(5)));
    EXPECT_TRUE(Lines(dir.File(AnalyticsClient::kQueueName)).empty());
}

// Queued hits are posted under the client id; with its file gone they wait for this run's
// first hit, which makes a new one.
TEST(AnalyticsClient, QueuedHitsWithoutAClientIdWaitForTheFirstHit) {
    test::TempDir dir;
    // A queue file is written by hand and no id file beside it, as if only the id had been lost.
    std::ofstream(dir.File(AnalyticsClient::kQueueName)) << R"({"type":"screen","name":"earlier"})"
                                                         << "\n";
    Collector collector;
    AnalyticsWorld w;
    w.Serve(collector);
    auto client = w.Start(CollectorConfig(dir.Path()));
    // With no flush delay and no failure to back off from, one frame would be enough to post;
    // thirty without a post show that the missing id holds it back.
    w.world.Step(30);
    EXPECT_TRUE(collector.times.empty());
    EXPECT_EQ(client->Queued(), 1u);
    eng::Analytics::Current().LogScreen("now");
    ASSERT_TRUE(w.StepUntil([&] { return client->Delivered() == 2; }, 10));
    // The old hit and the new one share a single post, the old one first.
    EXPECT_EQ(collector.sizes, std::vector<size_t>{2});
    EXPECT_EQ(collector.ids, std::vector<std::string>{client->ClientId()});
    EXPECT_EQ(collector.hits[0]["name"], "earlier");
}

TEST(AnalyticsClient, ABadQueuedFileIsReadAsFarAsItGoes) {
    const std::string a = R"({"type":"screen","name":"a"})";
    const std::string b = R"({"type":"screen","name":"b"})";
    const std::string c = R"({"type":"screen","name":"c"})";
    // The queue file's text, the limit in force while it is read, the line expected in the log,
    // and the hits that must still get through.
    struct Case {
        std::string text;
        size_t queueMax;
        std::string line;
        std::vector<std::string> posted;
    };
    // In the first case the plain text and the array are skipped, while the blank line is not
    // counted, giving 2. In the second, three hits meet a limit of two and a goes. In the third,
    // the torn line is skipped, c is read although it has no line end, and then a is dropped.
    const Case cases[] = {
        {a + "\nnot json\n[1,2]\n\n" + b + "\n",
         10,
         "Analytics: skipped 2 unreadable queued hits",
         {"a", "b"}},
        {a + "\n" + b + "\n" + c + "\n",
         2,
         "Analytics: queue full, dropped 1 oldest hits",
         {"b", "c"}},
        {a + "\n{\"torn\":\n" + b + "\n" + c,
         2,
         "Analytics: skipped 1 unreadable queued hits; Analytics: queue full, dropped 1 oldest "
         "hits",
         {"b", "c"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        test::TempDir dir;
        std::ofstream(dir.File(AnalyticsClient::kQueueName), std::ios::binary) << k.text;
        // With an id at hand the queued hits can be posted without waiting for a first hit.
        std::ofstream(dir.File(AnalyticsClient::kClientIdName))
            << "0123456789abcdef0123456789abcdef\n";
        Collector collector;
        AnalyticsWorld w;
        w.Serve(collector);
        // In place before the client starts, because the expected line is logged while it reads
        // its queue.
        eng::LogCapture log;
        AnalyticsConfig config = CollectorConfig(dir.Path());
        config.queueMax = k.queueMax;
        auto client = w.Start(config);
        EXPECT_EQ(log.Count(k.line), 1u);
        ASSERT_TRUE(w.StepUntil([&] { return client->Delivered() == k.posted.size(); }, 10));
        std::vector<std::string> names;
        for (const auto& h : collector.hits)
            names.push_back(h.value("name", ""));
        EXPECT_EQ(names, k.posted);
    }

    // A folder in the file's place: nothing queued, said once, and the client goes on.
    test::TempDir dir;
    std::filesystem::create_directory(dir.File(AnalyticsClient::kQueueName));
    AnalyticsWorld w;
    eng::LogCapture log;
    auto client = w.Start(CollectorConfig(dir.Path()));
    EXPECT_TRUE(log.Contains("Analytics: queue file: not a regular file"));
    EXPECT_EQ(client->Queued(), 0u);
    w.Event("c", 0);
    // The unreadable path costs only the disk copy; a new hit is still queued in memory.
    EXPECT_EQ(client->Queued(), 1u);
}

TEST(AnalyticsClient, QueueIsBoundedAndDropsTheOldest) {
    test::TempDir dir;
    AnalyticsWorld w;
    AnalyticsConfig config = CollectorConfig(dir.Path());
    config.queueMax = 3;
    eng::LogCapture log;
    auto client = w.Start(config);
    // No frame is stepped, so no post can take hits out and only the limit shortens the queue.
    for (int i = 0; i < 5; ++i)
        w.Event("c", i);
    ASSERT_TRUE(client->WaitWritten(std::chrono::seconds(5)));
    EXPECT_EQ(client->Queued(), 3u);
    auto queued = Lines(dir.File(AnalyticsClient::kQueueName));
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(json::parse(queued[0])["value"], 2);
    // Five hits with room for three: the fourth pushes out 0 and the fifth pushes out 1, each with
    // its own line.
    EXPECT_EQ(log.Count("Analytics: queue full, dropped 1 oldest hits"), 2u);
}

// Hits sent while a post is out can push the posted ones out of a full queue; the answer
// then takes out only what it carried, not the newer hits that moved up.
TEST(AnalyticsClient, HitsSentWhileAPostIsOutAreNotTakenForIt) {
    test::TempDir dir;
    Collector collector;
    AnalyticsWorld w;
    w.Serve(collector);
    // Only the answer is held back. The collector has handled the post after one step, while the
    // client hears of it later.
    w.http->delayFrames = 3;
    AnalyticsConfig config = CollectorConfig(dir.Path());
    config.queueMax = 3;
    config.batchMax = 2;
    auto client = w.Start(config);
    for (int i = 0; i < 3; ++i)
        w.Event("c", i);
    w.world.Step();
    ASSERT_EQ(collector.sizes, std::vector<size_t>{2});  // 0 and 1 are out
    for (int i = 3; i < 6; ++i)
        w.Event("c", i);  // the queue now holds 3, 4 and 5 only
    // The answer for 0 and 1 finds neither in the queue and must remove nothing. If it took the
    // first two entries by position, 3 and 4 would be lost.
    ASSERT_TRUE(w.StepUntil([&] { return client->Queued() == 0; }, 20));
    // Hit 2 is missing because it was pushed out before it was ever posted: 0 and 1 were out, and
    // three newer hits filled the queue.
    EXPECT_EQ(collector.Values(), (std::vector<int>{0, 1, 3, 4, 5}));
    // Two from the first post, although they had left the queue by then, and three from later
    // ones.
    EXPECT_EQ(client->Delivered(), 5u);
}

TEST(AnalyticsClient, ShuttingDownDropsThePostInFlightAndKeepsItsHits) {
    test::TempDir dir;
    Collector collector;
    {
        AnalyticsWorld w;
        w.Serve(collector);
        // Holds the answer back long enough for the client to be shut down while its post is still
        // open.
        w.http->delayFrames = 5;
        auto client = w.Start(CollectorConfig(dir.Path()));
        w.Event("c", 0);
        w.Event("c", 1);
        w.world.Step();
        ASSERT_EQ(w.http->Pending(), 1u);
        client.reset();
        w.Stop();
        w.world.Step(10);  // the answer finds nobody to tell; nothing runs
        EXPECT_EQ(w.http->Pending(), 0u);
    }
    // The client did not hear that the post was accepted, so it left both hits on disk for the
    // next run.
    EXPECT_EQ(Lines(dir.File(AnalyticsClient::kQueueName)).size(), 2u);

    AnalyticsWorld w;
    w.Serve(collector);
    auto client = w.Start(CollectorConfig(dir.Path()));
    ASSERT_TRUE(w.StepUntil([&] { return client->Delivered() == 2; }, 10));
    // The collector took the dropped post too: delivery is at least once.
    EXPECT_EQ(collector.Values(), (std::vector<int>{0, 1, 0, 1}));
}

TEST(AnalyticsClient, RefusesACollectorAddressItCannotUseWithoutNamingIt) {
    // The address carries a marker text, which the log must not contain.
    const std::string url = "http://collector.example/k=s3cret";
    // Two ways to end up without a collector: the HTTP client refuses the address, or there is no
    // HTTP client at all.
    for (bool withClient : {true, false}) {
        SCOPED_TRACE(withClient);
        test::TempDir dir;
        AnalyticsWorld w;
        // Set before the client is made, since the refusal is expected in the log before any hit
        // or frame.
        w.http->Refuse(url, "plain http is only allowed to a loopback address");
        eng::LogCapture log;
        AnalyticsConfig config = CollectorConfig(dir.Path());
        config.collectorUrl = url;
        // Made by hand because Start hands over the scripted client in all cases, and one round
        // here needs none.
        auto client = std::make_shared<AnalyticsClient>(
            config, withClient ? w.http : std::shared_ptr<eng::HttpClient>());
        eng::ProvideService<eng::Analytics>(w.world.engine(), client);
        EXPECT_EQ(log.Count(withClient ? "Analytics: collector address refused (plain http is "
                                         "only allowed to a loopback address); not sending hits"
                                       : "Analytics: no HTTP client for the collector; not "
                                         "sending hits"),
                  1u);
        EXPECT_FALSE(log.Contains("s3cret"));
        eng::Analytics::Current().LogScreen("x");
        w.world.Step(10);
        EXPECT_TRUE(w.http->Requests().empty());
        // Hits that cannot be sent are not queued either, so the queue does not fill up for
        // nothing and no queue file appears.
        EXPECT_EQ(client->Queued(), 0u);
        ASSERT_TRUE(client->WaitWritten(std::chrono::seconds(5)));
        EXPECT_EQ(Lines(dir.File(AnalyticsClient::kFileName)).size(), 1u);  // the file works
        EXPECT_FALSE(std::filesystem::exists(dir.File(AnalyticsClient::kQueueName)));
    }
}

TEST(AnalyticsClient, RotatesTheFileBeyondItsSize) {
    test::TempDir dir;
    AnalyticsWorld w;
    AnalyticsConfig config;
    config.dataFolder = dir.Path();
    config.fileMaxBytes = 200;
    auto client = w.Start(config);
    const std::string file = dir.File(AnalyticsClient::kFileName);
    size_t sent = 0;
    // The file may not exist before the first hit, and asking the size of a missing file throws,
    // so existence is tested first. Waiting for the write in each round keeps the size current.
    while (!std::filesystem::exists(file) || std::filesystem::file_size(file) <= 200) {
        w.Event("c", static_cast<int>(sent++));
        ASSERT_TRUE(client->WaitWritten(std::chrono::seconds(5)));
    }
    // Growing past the limit does not move the file by itself; that is left to the next write.
    EXPECT_FALSE(std::filesystem::exists(file + ".1"));
    w.Event("c", static_cast<int>(sent));
    ASSERT_TRUE(client->WaitWritten(std::chrono::seconds(5)));
    // The loop sent values 0 to sent - 1, which makes exactly that many lines in the moved file.
    // The hit numbered sent opens the new one.
    EXPECT_EQ(Lines(file + ".1").size(), sent);
    auto fresh = Lines(file);
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(json::parse(fresh[0])["value"], sent);
}

// Two running copies of the game on one folder: they settle on one client id, both append to
// the file, and only the copy that owns the folder keeps the disk queue (the other one's hits
// wait in memory), so neither drops nor doubles the other's queued hits.
TEST(AnalyticsClient, TwoCopiesOnOneFolderShareTheIdAndKeepOneQueue) {
    GS_SKIP_ON_WEB("two processes");
    test::TempDir dir;
    // These order the two processes and carry the ids back to the test; ordinary variables would
    // not be shared between them.
    test::Gate firstStarted, secondStarted, firstSent, ids;
    auto copy = [&](const char* name, bool first) {
        return test::Spawn([&, name, first] {
            // The first starts first (and owns the folder); both have started, and found no
            // id, before either makes one.
            if (!first) firstStarted.Wait();
            AnalyticsWorld w;
            auto client = w.Start(CollectorConfig(dir.Path()));
            if (first) {
                firstStarted.Open();
                secondStarted.Wait();
            } else {
                secondStarted.Open();
                // The second copy sends only after the first has sent and written, so an id file
                // already exists when it needs one. It found none at start, and so has to look
                // again to end up with the same id.
                firstSent.Wait();
            }
            for (int i = 0; i < 3; ++i)
                w.Event(name, i);
            w.world.Step(3);  // offline: posts fail, the hits stay queued
            // Each failure has its own exit code, which is what the parent sees: 1 for writes that
            // did not finish, 2 for a wrong queue count.
            if (!client->WaitWritten(std::chrono::seconds(5))) return 1;
            if (client->Queued() != 3) return 2;
            if (first) firstSent.Open();
            ids.Open(client->ClientId());
            // Dropped before Stop so that the client really ends inside the child, with its files
            // complete before the parent reads them.
            client.reset();
            w.Stop();
            return 0;
        });
    };
    const pid_t first = copy("first", true);
    const pid_t second = copy("second", false);
    // Each wait takes the 32 characters of one id. Which copy comes first does not matter, as both
    // must be equal.
    const std::string id1 = ids.Wait(32), id2 = ids.Wait(32);
    EXPECT_EQ(test::ExitCode(first), 0);
    EXPECT_EQ(test::ExitCode(second), 0);
    EXPECT_EQ(id1.size(), 32u);
    EXPECT_EQ(id1, id2);
    EXPECT_EQ(Lines(dir.File(AnalyticsClient::kClientIdName)), std::vector<std::string>{id1});
    // Three hits from each copy; fewer would mean that one overwrote the other's lines.
    EXPECT_EQ(Lines(dir.File(AnalyticsClient::kFileName)).size(), 6u);
    auto queued = Lines(dir.File(AnalyticsClient::kQueueName));
    // The second copy's hits were only in its memory and ended with it, so the disk holds the
    // owner's three.
    ASSERT_EQ(queued.size(), 3u);
    for (const auto& line : queued)
        EXPECT_EQ(json::parse(line)["category"], "first");
}

// A FIFO in the place of the hit file holds up neither the worker nor shutdown.
TEST(AnalyticsClient, AFifoInThePlaceOfTheFileBlocksNothing) {
    GS_SKIP_ON_WEB("FIFOs");
    test::TempDir dir;
    // Opening a FIFO for writing normally blocks until someone opens it for reading, and here no
    // one does.
    ASSERT_EQ(::mkfifo(dir.File(AnalyticsClient::kFileName).c_str(), 0600), 0);
    // Run in a process of its own, so a client that hangs holds up the child and not the whole
    // test program.
    const pid_t child = test::Spawn(
        [&] {
            AnalyticsWorld w;
            eng::LogCapture log;
            AnalyticsConfig config;
            config.dataFolder = dir.Path();
            auto client = w.Start(config);
            eng::Analytics::Current().LogScreen("x");
            if (!client->WaitWritten(std::chrono::seconds(5))) return 1;
            client->Poll();
            // The sink that cannot be used has to be reported, and the report has to name the
            // file.
            if (!log.Contains("Analytics: ") || !log.Contains(AnalyticsClient::kFileName)) return 2;
            client.reset();
            w.Stop();
            return 0;
        },
        20);
    // Zero means that the wait for the writes came back, the problem was logged, and ending the
    // client returned as well.
    EXPECT_EQ(test::ExitCode(child), 0);
}

}  // namespace
