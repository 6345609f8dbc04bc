/*
 * Turns command-line words into options, installs the matching services on a test world's engine,
 * and checks those services by what they do. Control runs from Parse through app::InstallServices,
 * and the tests then reach the services through their static Current() accessors, so a world must
 * be alive and set up before an accessor is used. Files and posts go to temporary folders and a
 * loopback server. The last test stops at parsing and looks only at the error text.
 */
#include "app/Setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "LoopbackHttpServer.h"
#include "TestWorld.h"
#include "TraceCapture.h"
#include "app/Options.h"
#include "engine/backend/curl/CurlHttpClient.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Config.h"
#include "engine/platform/DeviceFacts.h"
#include "engine/platform/FileSettingsStore.h"
#include "engine/platform/Resources.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/AnalyticsClient.h"

namespace {

// Builds an argv as main would get it, with the program name in front of the given words. The
// pointers in argv point into args, so args must not change after the loop. A caller that passes
// no error gets the options back without hearing of a failed parse.
app::Options Parse(std::vector<std::string> args, std::string* error = nullptr) {
    args.insert(args.begin(), "grinder-safety");
    std::vector<const char*> argv;
    for (auto& a : args)
        argv.push_back(a.c_str());
    app::Options o;
    std::string e;
    bool ok = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), o, e);
    // A good parse overwrites the caller's string with an empty one, so one variable can serve
    // several calls in a row.
    if (error) *error = ok ? "" : e;
    return o;
}

TEST(InstallServices, TakesEverythingFromTheOptions) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.File("assets"));
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // services look for it.
    std::ofstream(dir.File("assets/AllLanguageText.json")) << "{}";
    app::Options o =
        Parse({"--headless", "--data-dir", dir.File("data"), "--assets", dir.File("assets"),
               "--system-language", "German", "--now", "2024-05-01T10:00:00", "--seed", "7",
               "--set", "ads.fill=never", "--set", "ads.latency=0", "--set",
               "http.ca-bundle=/x/ca.pem", "--set", "web.host=https://games.example"});
    test::TestWorld world;
    eng::LogCapture log;
    app::InstallServices(world.engine(), o);
    // Settings and analytics share the run's hold on the data folder.
    EXPECT_FALSE(log.Contains("DataFolderLock::Acquire()"));

    auto& settings = eng::SettingsStore::Current();
    auto* file = dynamic_cast<eng::FileSettingsStore*>(&settings);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Path(), dir.File("data") + "/settings.json");
    EXPECT_TRUE(file->Persistent());
    // No save call follows: Set itself must have created the file by the time it returns.
    settings.Set("Language", "German");
    EXPECT_TRUE(std::filesystem::exists(dir.File("data/settings.json")));

    auto& device = eng::DeviceFacts::Current();
    EXPECT_EQ(device.SystemLanguage(), "German");
    // The first 19 characters run from the year to the seconds; whatever follows them is not
    // compared.
    EXPECT_EQ(device.Now().ToText().substr(0, 19), "2024-05-01T10:00:00");
    // The 61st frame puts the clock at 61/60 s, just past the full second, where 60 rounded steps
    // might add up to slightly less and still read 10:00:00.
    world.Step(61);  // a second of game time at 60 frames a second
    EXPECT_EQ(device.Now().ToText().substr(0, 19), "2024-05-01T10:00:01");

    EXPECT_EQ(eng::Resources::Current().LoadText("AllLanguageText"), "{}");
    EXPECT_EQ(eng::Config::Current().GetOr(eng::ConfigKey::kWebServiceHost, ""),
              "https://games.example");
    auto* http = dynamic_cast<eng::CurlHttpClient*>(&eng::HttpClient::Current());
    ASSERT_NE(http, nullptr);
    EXPECT_EQ(http->Config().caBundle, "/x/ca.pem");

    auto ad = eng::AdNetwork::Current().CreateInterstitial("unit");
    bool failed = false;
    // The handler is added before LoadAd so the failure cannot be missed. With ads.fill=never and
    // ads.latency=0, one frame must be enough to deliver it.
    ad->OnAdFailedToLoad.Add([&](const std::string&) { failed = true; });
    ad->LoadAd({});
    world.Step();
    EXPECT_TRUE(failed);

    test::TraceCapture trace;
    EXPECT_TRUE(eng::Application::Current().OpenURL("https://partner.example/"));
    EXPECT_TRUE(trace.Contains("\"browser\":false"));  // headless: recorded, not opened

    auto* analytics = dynamic_cast<eng::AnalyticsClient*>(&eng::Analytics::Current());
    ASSERT_NE(analytics, nullptr);
    analytics->LogScreen("GameplayScreenActive");
    // Waits for the write first, so the file check below does not race with it.
    ASSERT_TRUE(analytics->WaitWritten(std::chrono::seconds(5)));
    EXPECT_TRUE(std::filesystem::exists(dir.File("data/analytics.jsonl")));
}

// The collector's posts go out through the run's HTTP client (libcurl), under its rules.
TEST(InstallServices, AnalyticsPostsToTheCollectorThroughTheRunsHttpClient) {
    test::TempDir dir;
    test::LoopbackHttpServer server(
        [](const test::LoopbackHttpServer::Request&) { return test::LoopbackHttpServer::Reply{}; });
    ASSERT_NE(server.Port(), 0);
    app::Options o = Parse({"--headless", "--data-dir", dir.File("data"), "--set",
                            "analytics.collector=" + server.Url("/collect")});
    test::TestWorld world;
    test::TraceCapture trace;
    app::InstallServices(world.engine(), o);
    auto* analytics = dynamic_cast<eng::AnalyticsClient*>(&eng::Analytics::Current());
    ASSERT_NE(analytics, nullptr);
    analytics->LogScreen("GameplayScreenActive");
    // The second lambda keeps the world stepping while the test waits for the delivery.
    ASSERT_TRUE(
        test::WaitFor([&] { return analytics->Delivered() == 1; }, [&] { world.Step(); }, 15.0));
    auto requests = server.Requests();
    // Exactly one request also rules out a repeated post, and the ASSERT keeps requests[0] valid
    // below.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/collect");
    // With exceptions turned off, a body that is not JSON parses to a discarded value, which is no
    // object, so the next line fails and prints the raw body.
    auto body = nlohmann::json::parse(requests[0].body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << requests[0].body;
    EXPECT_EQ(body["clientId"], analytics->ClientId());
    EXPECT_EQ(body["hits"][0]["name"], "GameplayScreenActive");
    EXPECT_TRUE(trace.Contains("\"event\":\"post\""));
}

TEST(InstallServices, HeadlessWithoutADataFolderTouchesNoFiles) {
    test::TempDir home;
    const char* oldHome = std::getenv("HOME");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = oldHome ? oldHome : "";
    ::setenv("HOME", home.Path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", home.File("share").c_str(), 1);
    {
        // The inner block destroys the world before the folder is examined, so files written at
        // shutdown would be caught too.
        test::TestWorld world;
        app::InstallServices(world.engine(), Parse({"--headless"}));
        eng::SettingsStore::Current().Set("Language", "French");
        EXPECT_NE(dynamic_cast<eng::MemorySettingsStore*>(&eng::SettingsStore::Current()), nullptr);
        eng::Analytics::Current().LogScreen("x");
    }
    EXPECT_TRUE(std::filesystem::is_empty(home.Path()));
    ::setenv("HOME", saved.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
}

// What the front ends run the game with is what InstallServices provides: once their set-up
// is done, the start-up check finds nothing missing, in a world that would log it.
TEST(InstallServices, ProvidesEveryServiceTheStartUpCheckExpects) {
    test::WorldSystems systems;
    // Must be set before the world is built, because the constructor takes the systems.
    systems.offlineStandIns = false;
    test::TestWorld world({}, 1.0f / 60.0f, systems);
    eng::LogCapture log;
    app::InstallServices(world.engine(), Parse({"--headless"}));
    // Names instead of type indexes make a mismatch readable. The comparison fixes the order as
    // well as the set, so a newly expected service has to be added at its place in the list.
    std::vector<std::string> expected;
    for (std::type_index t : world.engine().ExpectedServices())
        expected.push_back(eng::Engine::TypeName(t));
    EXPECT_EQ(expected,
              (std::vector<std::string>{"eng::Config", "eng::SettingsStore", "eng::DeviceFacts",
                                        "eng::Resources", "eng::HttpClient", "eng::Application",
                                        "eng::AdNetwork", "eng::Analytics", "TrainingRecord"}));
    EXPECT_EQ(world.engine().CheckServices(), 0u);
    // The streamed part runs only when the check fails, and then the log holds at least one line,
    // so front() is valid.
    EXPECT_FALSE(log.Contains("was provided by the front end")) << log.Lines().front();
}

TEST(InstallServices, BadNowIsAnOptionError) {
    std::string error;
    // February 2024 has 29 days, so the 30th must be refused although it has the right form, while
    // the 29th below must pass.
    Parse({"--headless", "--now", "2024-02-30T10:00:00"}, &error);
    EXPECT_NE(error.find("--now"), std::string::npos);
    Parse({"--headless", "--now", "yesterday"}, &error);
    EXPECT_NE(error.find("--now"), std::string::npos);
    Parse({"--headless", "--now", "2024-02-29T10:00:00"}, &error);
    EXPECT_EQ(error, "");
}

}  // namespace
