/*
 * Checks that analytics hits reach the local file, the trace and an HTTP collector, and that the
 * client id and the unsent queue survive restarts, failures and a second process. AnalyticsWorld
 * fixes the clock and installs a client as the Analytics service, tests log through that service,
 * and Collector or a dead address plays the far end. Writing and posting happen apart from the
 * logging call, so a test waits for WaitWritten or for a condition before it looks at files or
 * counts. A restart is made by dropping the test's own reference, calling Stop and starting again
 * on the same folder.
 */
#include "engine/backend/curl/AnalyticsClient.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "LoopbackHttpServer.h"
#include "Processes.h"
#include "TestWorld.h"
#include "TraceCapture.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/SystemDeviceFacts.h"

namespace {

using eng::AnalyticsClient;
using eng::AnalyticsConfig;
using nlohmann::json;
using test::LoopbackHttpServer;

// Empty lines are skipped, and a file that cannot be opened gives an empty list. A check for no
// lines therefore passes for a missing file as well as for an empty one.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) out.push_back(l);
    return out;
}

// A world whose clock reads a fixed moment, so hits carry a known time.
struct AnalyticsWorld {
    AnalyticsWorld() {
        auto start = eng::LocalDateTime::Parse("2024-05-01T10:00:00+00:00");
        // Provided in the constructor, so the fixed clock is in place before Start can create a
        // client.
        eng::ProvideService<eng::DeviceFacts>(
            world.engine(),
            std::make_shared<eng::SystemDeviceFacts>(eng::DeviceFactsConfig{"English", start, 1}));
    }
    // The client is then held three times: by the service table, by this object and by the caller.
    // Stop releases the first two, so a caller must reset its own pointer for the client really to
    // shut down.
    std::shared_ptr<AnalyticsClient> Start(AnalyticsConfig config) {
        client = std::make_shared<AnalyticsClient>(std::move(config));
        eng::ProvideService<eng::Analytics>(world.engine(), client);
        return client;
    }
    void Stop() {
        // The service table holds a reference too: replace it, then drop ours.
        eng::ProvideService<eng::Analytics>(world.engine(),
                                            std::make_shared<eng::RecordingAnalytics>());
        client.reset();
    }
    // Declared before the client, so this object's reference to the client is dropped first and
    // the world goes after it.
    test::TestWorld world;
    std::shared_ptr<AnalyticsClient> client;
};

// The collector's view: every hit it accepted, in order, and the client ids it saw.
struct Collector {
    // The function gets the number of the post, counted from 0, and returns the HTTP status to
    // answer with. Without one, each post is answered with 200.
    explicit Collector(std::function<int(int)> statusForPost = nullptr)
        : status(std::move(statusForPost)), server([this](const LoopbackHttpServer::Request& r) {
              LoopbackHttpServer::Reply reply;
              // Counted before the status is chosen, so posts that are turned away are included.
              // That lets tests tell a retry from a single attempt.
              int n = posts++;
              reply.status = status ? status(n) : 200;
              // Parsing with exceptions off gives a discarded value for a bad body, which is not
              // an object, so nothing is recorded from it.
              json j = json::parse(r.body, nullptr, false);
              if (reply.status == 200 && j.is_object()) {
                  // HitCount takes the same lock, so a test can poll the count while the server is
                  // answering.
                  std::lock_guard lock(mutex);
                  ids.push_back(j.value("clientId", ""));
                  for (auto& h : j["hits"])
                      hits.push_back(h);
              }
              return reply;
          }) {}
    size_t HitCount() {
        std::lock_guard lock(mutex);
        return hits.size();
    }
    std::function<int(int)> status;
    std::atomic<int> posts{0};
    std::mutex mutex;
    std::vector<json> hits;
    std::vector<std::string> ids;
    LoopbackHttpServer server;  // last: it calls into the members above
};

AnalyticsConfig CollectorConfig(const std::string& folder, const std::string& url) {
    AnalyticsConfig c;
    c.dataFolder = folder;
    c.collectorUrl = url;
    // No delay before sending and very short back-off, so that retries finish within a test's
    // wait. Batch and queue limits keep their defaults unless a test sets them.
    c.flushDelaySeconds = 0;
    c.backoffFirstSeconds = 0.02;
    c.backoffMaxSeconds = 0.1;
    return c;
}

// An address where nothing listens.
std::string DeadUrl() {
    // The server is started only to get a working address. The text is built before the server is
    // destroyed on return, so the caller gets an address that has just stopped answering.
    LoopbackHttpServer gone(
        [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Reply{}; });
    return gone.Url("/collect");
}

TEST(AnalyticsClient, WritesEveryHitToTheFileAndTheTrace) {
    test::TempDir dir;
    AnalyticsWorld w;
    test::TraceCapture trace;
    // No collector address is set, so this covers the file and the trace alone.
    AnalyticsConfig config;
    config.dataFolder = dir.Path();
    auto client = w.Start(config);
    auto& a = eng::Analytics::Current();
    a.LogEvent("PlayButtonPressed", "ButtonPressed", "EnterToCaution", 0);
    a.LogScreen("GameplayScreenActive");
    a.LogTiming("GameplayActive", 42, "Timing", "GamePlay");
    // The file is read only after this wait, as a hit may not be on disk yet when the logging call
    // returns.
    ASSERT_TRUE(client->WaitWritten(std::chrono::seconds(5)));

    auto lines = Lines(dir.File(AnalyticsClient::kFileName));
    ASSERT_EQ(lines.size(), 3u);
    json e = json::parse(lines[0]), s = json::parse(lines[1]), t = json::parse(lines[2]);
    // Stamped with the device's local time (whatever the zone, the same moment).
    auto stamped = eng::LocalDateTime::Parse(e.value("time", ""));
    ASSERT_TRUE(stamped);
    EXPECT_EQ(stamped->ToText(), eng::DeviceFacts::Current().Now().ToText());
    // This is 10:00:00 UTC on the fixed day, so a stamp that shifted the moment along with the
    // zone would fail.
    EXPECT_EQ(stamped->unixSeconds, 1714557600);
    // With the time taken out, the whole object can be compared, so an extra or missing field
    // fails too.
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
    EXPECT_NE(traced[0].find("\"category\":\"PlayButtonPressed\""), std::string::npos);
    EXPECT_NE(traced[1].find("\"name\":\"GameplayScreenActive\""), std::string::npos);
    EXPECT_NE(traced[2].find("\"interval\":42"), std::string::npos);
}

TEST(AnalyticsClient, KeepsItsClientIdInItsOwnFile) {
    test::TempDir dir, other;
    AnalyticsWorld w;
    AnalyticsConfig config;
    config.dataFolder = dir.Path();
    // Each call is a full run of the client: start, one hit, read the id, shut down. The config is
    // captured by reference, so changing dataFolder below moves the next run to another folder.
    auto idAfterAHit = [&] {
        auto client = w.Start(config);
        eng::Analytics::Current().LogScreen("x");
        std::string id = client->ClientId();
        // Dropped before Stop, or this reference would keep the old client alive into the next
        // run.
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
    // The second run is a new client, so the same id can only have come from the file.
    EXPECT_EQ(idAfterAHit(), id);
    // The id must not leak into the player's settings.
    EXPECT_TRUE(eng::SettingsStore::Current().All().empty());
    config.dataFolder = other.Path();
    EXPECT_NE(idAfterAHit(), id);

    // A damaged id file is kept aside and a new id made.
    std::ofstream(dir.File(AnalyticsClient::kClientIdName)) << "not-an-id";
    eng::LogCapture log;
    config.dataFolder = dir.Path();
    const std::string fresh = idAfterAHit();
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_NE(fresh, id);
    EXPECT_TRUE(log.Contains("Analytics::LoadClientId()"));
    EXPECT_EQ(Lines(dir.File(std::string(AnalyticsClient::kClientIdName) + ".bad")),
              std::vector<std::string>{"not-an-id"});
}

TEST(AnalyticsClient, PostsBatchesToTheCollector) {
    test::TempDir dir;
    Collector collector;
    AnalyticsWorld w;
    AnalyticsConfig config = CollectorConfig(dir.Path(), collector.server.Url("/collect"));
    // Five hits at two a post need at least three posts, 2 + 2 + 1. There may be more, since a
    // post can leave before the next hit has been logged.
    config.batchMax = 2;
    auto client = w.Start(config);
    for (int i = 0; i < 5; ++i)
        eng::Analytics::Current().LogEvent("c", "a", "l", i);
    ASSERT_TRUE(test::WaitFor([&] { return collector.HitCount() == 5; }, [] {}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(collector.hits[i]["value"], i);
    EXPECT_GE(collector.posts.load(), 3);  // no more than two hits a post
    for (const auto& id : collector.ids)
        EXPECT_EQ(id, client->ClientId());
    // The collector records the hits before its answer reaches the client, so the queue may empty
    // a moment later and needs a wait of its own.
    EXPECT_TRUE(test::WaitFor([&] { return client->Queued() == 0; }, [] {}));
    EXPECT_TRUE(Lines(dir.File(AnalyticsClient::kQueueName)).empty());
}

TEST(AnalyticsClient, QueueOutlivesARestartWhileTheCollectorIsDown) {
    test::TempDir dir;
    AnalyticsWorld w;
    {
        eng::LogCapture log;
        auto client = w.Start(CollectorConfig(dir.Path(), DeadUrl()));
        for (int i = 0; i < 4; ++i)
            eng::Analytics::Current().LogEvent("offline", "a", "l", i);
        // Succeeds with the collector down: it waits for hits to be written, not for them to be
        // delivered.
        ASSERT_TRUE(client->WaitWritten(std::chrono::seconds(5)));
        EXPECT_EQ(client->Queued(), 4u);
        // Poll is run while waiting for a log line; the waits on counts elsewhere pass an empty
        // function.
        EXPECT_TRUE(test::WaitFor([&] { return log.Contains("collector unreachable"); },
                                  [&] { client->Poll(); }));
        client.reset();
        w.Stop();
    }
    EXPECT_EQ(Lines(dir.File(AnalyticsClient::kQueueName)).size(), 4u);

    Collector collector;
    // A new client on the same folder. The four stored hits must go out before the new one, in
    // their old order, which makes five in all.
    auto client = w.Start(CollectorConfig(dir.Path(), collector.server.Url("/collect")));
    eng::Analytics::Current().LogEvent("online", "a", "l", 9);
    ASSERT_TRUE(test::WaitFor([&] { return collector.HitCount() == 5; }, [] {}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(collector.hits[i]["category"], "offline");
        EXPECT_EQ(collector.hits[i]["value"], i);
    }
    EXPECT_EQ(collector.hits[4]["category"], "online");
    EXPECT_TRUE(test::WaitFor([&] { return client->Queued() == 0; }, [] {}));
}

TEST(AnalyticsClient, QueueIsBoundedAndDropsTheOldest) {
    test::TempDir dir;
    AnalyticsWorld w;
    AnalyticsConfig config = CollectorConfig(dir.Path(), DeadUrl());
    // Of hits 0 to 4, the two oldest are dropped, leaving 2, 3 and 4. The first line of the queue
    // file therefore holds value 2.
    config.queueMax = 3;
    eng::LogCapture log;
    auto client = w.Start(config);
    for (int i = 0; i < 5; ++i)
        eng::Analytics::Current().LogEvent("c", "a", "l", i);
    ASSERT_TRUE(client->WaitWritten(std::chrono::seconds(5)));
    EXPECT_EQ(client->Queued(), 3u);
    auto queued = Lines(dir.File(AnalyticsClient::kQueueName));
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(json::parse(queued[0])["value"], 2);
    EXPECT_TRUE(test::WaitFor([&] { return log.Contains("queue full"); }, [&] { client->Poll(); }));
}

TEST(AnalyticsClient, RetriesServerErrorsAndDropsRefusals) {
    test::TempDir dir;
    // Two failures, then success: delivered once, after back-off.
    {
        // Posts 0 and 1 get 503 and post 2 gets 200: three posts, but the hit is recorded once,
        // since the collector keeps hits only from posts it accepts.
        Collector collector([](int n) { return n < 2 ? 503 : 200; });
        // Declared after the collector, so the client is gone before the server it posts to.
        AnalyticsWorld w;
        auto client = w.Start(CollectorConfig(dir.Path(), collector.server.Url("/c")));
        eng::Analytics::Current().LogScreen("GameplayScreenActive");
        ASSERT_TRUE(test::WaitFor([&] { return collector.HitCount() == 1; }, [] {}));
        // The collector has the hit before the client has its answer.
        EXPECT_TRUE(test::WaitFor([&] { return client->Delivered() == 1; }, [] {}));
        EXPECT_EQ(collector.posts.load(), 3);
    }
    // A 400 means the collector will never take these hits: dropped, not retried.
    {
        Collector collector([](int) { return 400; });
        AnalyticsWorld w;
        eng::LogCapture log;
        auto client = w.Start(CollectorConfig(dir.Path(), collector.server.Url("/c")));
        eng::Analytics::Current().LogScreen("GameplayScreenActive");
        ASSERT_TRUE(
            test::WaitFor([&] { return log.Contains("refused"); }, [&] { client->Poll(); }));
        EXPECT_TRUE(test::WaitFor([&] { return client->Queued() == 0; }, [] {}));
        // Read after the queue has emptied: one post shows that the hit was dropped and not sent
        // again.
        EXPECT_EQ(collector.posts.load(), 1);
    }
}

TEST(AnalyticsClient, RefusesAnUnsafeCollectorAddressWithoutNamingIt) {
    test::TempDir dir;
    AnalyticsWorld w;
    eng::LogCapture log;
    auto client = w.Start(CollectorConfig(dir.Path(), "http://collector.example/k=s3cret"));
    EXPECT_TRUE(log.Contains("collector address refused"));
    // The log has to report the refusal without repeating any of the address, which may carry a
    // key.
    EXPECT_FALSE(log.Contains("s3cret"));
    eng::Analytics::Current().LogScreen("x");
    ASSERT_TRUE(client->WaitWritten(std::chrono::seconds(5)));
    // With no usable collector nothing is queued, so hits do not pile up for an address that will
    // never be used.
    EXPECT_EQ(client->Queued(), 0u);
    EXPECT_EQ(Lines(dir.File(AnalyticsClient::kFileName)).size(), 1u);  // the file still works
}

// Two running copies of the game on one folder: they settle on one client id, both append to
// the file, and only the copy that owns the folder keeps the disk queue (the other one's hits
// wait in memory), so neither drops nor doubles the other's queued hits.
TEST(AnalyticsClient, TwoCopiesOnOneFolderShareTheIdAndKeepOneQueue) {
    test::TempDir dir;
    const std::string url = DeadUrl();
    // Made before the processes are started, so both copies and the test itself share them.
    test::Gate firstStarted, secondStarted, firstSent, ids;
    auto copy = [&](const char* name, bool first) {
        // Name and role are captured by value, as they differ between the copies; the folder,
        // address and gates are shared. The returned number becomes the exit code, with 1 for a
        // write that timed out.
        return test::Spawn([&, name, first] {
            // The first starts first (and owns the folder); both have started, and found no
            // id, before either makes one.
            if (!first) firstStarted.Wait();
            AnalyticsWorld w;
            auto client = w.Start(CollectorConfig(dir.Path(), url));
            if (first) {
                firstStarted.Open();
                secondStarted.Wait();
            } else {
                secondStarted.Open();
                // The second copy logs only once the first copy's hits are written, so by then the
                // folder has an id for it to take over.
                firstSent.Wait();
            }
            for (int i = 0; i < 3; ++i)
                eng::Analytics::Current().LogEvent(name, "a", "l", i);
            if (!client->WaitWritten(std::chrono::seconds(5))) return 1;
            if (first) firstSent.Open();
            // Both copies send their id through one gate, and the test reads 32 characters for
            // each. Which arrives first does not matter, as the two must be equal.
            ids.Open(client->ClientId());
            client.reset();
            w.Stop();
            return 0;
        });
    };
    const pid_t first = copy("first", true);
    const pid_t second = copy("second", false);
    const std::string id1 = ids.Wait(32), id2 = ids.Wait(32);
    EXPECT_EQ(test::ExitCode(first), 0);
    EXPECT_EQ(test::ExitCode(second), 0);
    EXPECT_EQ(id1.size(), 32u);
    EXPECT_EQ(id1, id2);
    EXPECT_EQ(Lines(dir.File(AnalyticsClient::kClientIdName)), std::vector<std::string>{id1});
    // Three hits from each copy make six lines in the shared file, while the queue file below
    // holds just the first copy's three.
    EXPECT_EQ(Lines(dir.File(AnalyticsClient::kFileName)).size(), 6u);
    auto queued = Lines(dir.File(AnalyticsClient::kQueueName));
    ASSERT_EQ(queued.size(), 3u);
    for (const auto& line : queued)
        EXPECT_EQ(json::parse(line)["category"], "first");
}

// A FIFO in the place of the hit file holds up neither the worker nor shutdown.
TEST(AnalyticsClient, AFifoInThePlaceOfTheFileBlocksNothing) {
    test::TempDir dir;
    // Opening a FIFO for writing normally blocks until someone reads from it, and here nobody
    // does.
    ASSERT_EQ(::mkfifo(dir.File(AnalyticsClient::kFileName).c_str(), 0600), 0);
    // Run in a process of its own, so a block cannot hang the test process itself. The exit code
    // names the step that failed: 1 for the wait, 2 for a log without the file's name.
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
            if (!log.Contains("Analytics: ") || !log.Contains(AnalyticsClient::kFileName)) return 2;
            // Shutdown happens before the 0 is returned, so a worker stuck on the FIFO would keep
            // the child from succeeding.
            client.reset();
            w.Stop();
            return 0;
        },
        20);
    EXPECT_EQ(test::ExitCode(child), 0);
}

}  // namespace
