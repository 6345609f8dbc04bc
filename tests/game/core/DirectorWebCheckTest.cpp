// The ad check against a loopback server: which answers show the interstitial, a service that
// cannot be reached or never answers, no host set, and grinding that starts before the ad.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DirectorScene.h"
#include "LoopbackHttpServer.h"
#include "engine/backend/curl/CurlHttpClient.h"
#include "engine/core/Log.h"
#include "engine/platform/Config.h"
#include "engine/platform/Services.h"

using directortest::DirectorScene;
using directortest::Journal;
using test::LoopbackHttpServer;

namespace {

// The director's scene with the real HTTP client and the web service host set.
struct WebScene : DirectorScene {
    // Config and client are both provided before the first Step, so that frame already runs with
    // them in place.
    explicit WebScene(const std::string& host, eng::HttpConfig http = {}) {
        eng::Config config;
        config.Set(std::string(eng::ConfigKey::kWebServiceHost), host);
        world.engine().Provide<eng::Config>(std::make_shared<eng::Config>(config));
        client = std::make_shared<eng::CurlHttpClient>(http);
        eng::ProvideService<eng::HttpClient>(world.engine(), client);
        Step();
    }
    // Steps while `waiting` holds (real I/O: bounded in wall time); false when it still does.
    bool StepWhile(const std::function<bool()>& waiting, double seconds = 10.0) {
        // WaitFor waits for its condition to become true, hence the negation. The reply crosses a
        // real socket and takes an unknown number of frames, which is why the tests count from the
        // frame of the answer.
        return test::WaitFor([&] { return !waiting(); }, [&] { Step(); }, seconds);
    }
    std::shared_ptr<eng::CurlHttpClient> client;
};

// With hang set the client gets no reply at all, so status and body then have no effect.
LoopbackHttpServer::Reply Answer(int status, std::string body, bool hang = false) {
    LoopbackHttpServer::Reply r;
    r.status = status;
    r.body = std::move(body);
    r.hang = hang;
    return r;
}

// ---- the service's answers ----------------------------------------------------------------

TEST(DirectorWebCheck, OnlyABodyOfExactlyOneShowsTheInterstitial) {
    // Nine bytes that each need their own look come first, then 300 x. The cut at 200 counts bytes
    // before escaping, so 200 - 9 = 191 x remain in front of the dots, although the logged text is
    // longer than 200. The two bytes \xc3\xa9 are escaped one by one, not as a single character.
    const std::string longBody = "a\tb\r\x01\x7f\xc3\xa9\\" + std::string(300, 'x');
    struct Case {
        const char* what;
        LoopbackHttpServer::Reply reply;
        // nullopt and an empty output differ: a 500 or 404 writes no line, while a 200 with
        // nothing in it still writes the bare prefix.
        std::optional<std::string> line;  // the "OUTPUT>>>> " line, if any
        bool interstitial;
    };
    const Case cases[] = {
        {"1", Answer(200, "1"), "OUTPUT>>>> 1", true},
        {"0", Answer(200, "0"), "OUTPUT>>>> 0", false},
        {"1 and a line break", Answer(200, "1\n"), "OUTPUT>>>> 1\\n", false},
        {"a space and 1", Answer(200, " 1"), "OUTPUT>>>>  1", false},
        {"nothing", Answer(200, ""), "OUTPUT>>>> ", false},
        {"500 with a body of 1: no body", Answer(500, "1"), std::nullopt, false},
        {"404", Answer(404, ""), std::nullopt, false},
        {"a long body with control bytes: escaped and cut", Answer(200, longBody),
         "OUTPUT>>>> a\\tb\\r\\x01\\x7F\\xC3\\xA9\\\\" + std::string(200 - 9, 'x') + "...", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh server for each case keeps the request count at one. It is declared before the
        // scene, so the scene and its client are torn down first.
        LoopbackHttpServer server([&](const LoopbackHttpServer::Request&) { return c.reply; });
        ASSERT_NE(server.Port(), 0);
        WebScene s(server.Url(""));
        eng::LogCapture log;
        s.director->ShowShowLoadoutButtonItem();
        // The answer is in once the check has logged it, shown the preloader or ended.
        ASSERT_TRUE(s.StepWhile(
            [&] { return s.director->SequenceCount() > 0 && !s.preloader->IsShown(); }));
        // Frame zero for the journal below. The 2 s wait ends at frame 32, which makes a frame
        // 1/16 s, so the 40 steps cover 2.5 s and leave room for the check to finish.
        const int64_t answered = s.Frame();
        s.Step(40);

        const std::vector<LoopbackHttpServer::Request> requests = server.Requests();
        // One request even after a 500 or 404: a failed check is not repeated.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "GET");
        EXPECT_EQ(requests[0].path, "/gameservices/rizurivovide/ad.php");
        std::vector<std::string> output;
        // rfind with position 0 is a prefix test; other log lines are ignored here.
        for (const std::string& l : log.Lines())
            if (l.rfind("OUTPUT>>>> ", 0) == 0) output.push_back(l);
        EXPECT_EQ(output, c.line ? std::vector<std::string>{*c.line} : std::vector<std::string>{});
        if (c.interstitial) {
            // The preloader at the answer; 2 s later the interstitial.
            EXPECT_EQ(s.Since(answered, {"preloader", "ShowInterstitial"}),
                      (Journal{{0, "+preloader"}, {32, "ShowInterstitial"}}));
            ASSERT_TRUE(s.ads.callback);
            // The test plays the ad service's part and reports the opening itself through the
            // callback left with the show request.
            s.ads.callback(InterstitialEvent::OPENED);
            EXPECT_TRUE(log.Contains("Interstitial Shown"));
        } else {
            // Counted from frame 0, so a preloader that flashed up before the answer would fail
            // this too.
            EXPECT_EQ(s.Since(0, {"preloader", "ShowInterstitial"}), Journal{});
        }
        // Whichever way the answer went, no sequence may be left running after the 40 steps.
        EXPECT_EQ(s.director->SequenceCount(), 0u);
    }
}

TEST(DirectorWebCheck, AnUnreachableOrSilentServiceShowsNothingAndTheGameCarriesOn) {
    struct Case {
        const char* what;
        bool hang;
        // Only the silent server depends on this. Its 300 ms end the request well within the 10 s
        // that StepWhile allows, while a closed loopback port is normally refused at once.
        long timeoutMs;
    };
    for (Case c : {Case{"unreachable", false, 10000}, Case{"never answers", true, 300}}) {
        SCOPED_TRACE(c.what);
        auto server = std::make_unique<LoopbackHttpServer>(
            [&](const LoopbackHttpServer::Request&) { return Answer(200, "1", c.hang); });
        // The address is copied out first, because the unreachable case destroys the server on the
        // next line.
        const std::string url = server->Url("");
        if (!c.hang) server.reset();  // nobody listens there any more
        eng::HttpConfig http;
        http.totalTimeoutMs = c.timeoutMs;
        WebScene s(url, http);
        eng::LogCapture log;
        s.director->ShowShowLoadoutButtonItem();
        // Meanwhile the player plays on.
        s.director->OnLoadoutSelected();
        // Two things must both come about: the sequences run out, and grinding has begun. Waiting
        // for the sequences alone would not show that the game carried on.
        EXPECT_TRUE(s.StepWhile(
            [&] { return s.director->SequenceCount() > 0 || !s.director->isGrinding; }));
        for (const std::string& l : log.Lines())
            EXPECT_NE(l.rfind("OUTPUT>>>> ", 0), 0u) << l;
        EXPECT_EQ(s.Since(0, {"preloader", "ShowInterstitial"}), Journal{});
    }
}

TEST(DirectorWebCheck, NoHostMeansNoRequestAndOneLogLinePerRun) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) { return Answer(200, "1"); });
    WebScene s("");
    eng::LogCapture log;
    // Three arrivals, one expected line: the message is held back after the first. As the whole
    // log is compared, nothing else may be written either.
    for (int i = 0; i < 3; ++i) {
        s.director->ShowShowLoadoutButtonItem();
        s.Step(40);
    }
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "Director::WebResponse(): no web.host setting; no ad check this run"}));
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(s.Since(0, {"preloader", "ShowInterstitial"}), Journal{});
}

// ---- grinding before the ad ----------------------------------------------------------------

TEST(DirectorWebCheck, NoInterstitialOnceGrindingHasStartedWhenTheAdWouldShow) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) { return Answer(200, "1"); });
    WebScene s(server.Url(""));
    eng::LogCapture log;
    s.director->ShowShowLoadoutButtonItem();
    // The preloader appears when the answer is in, so this stops at the start of the 2 s wait.
    ASSERT_TRUE(s.StepWhile([&] { return !s.preloader->IsShown(); }));
    const int64_t answered = s.Frame();
    s.director->OnLoadoutSelected();  // 0.7 s to the grinding view: within the 2 s
    s.Step(40);
    // At 1/16 s a frame, 0.7 s is 11.2 frames, so grinding starts at 12. The check still waits out
    // its 2 s and looks at the state only then: at 32 it takes the preloader down where the ad
    // would have come. ShowInterstitial stays in the filter so that its absence is tested.
    EXPECT_EQ(s.Since(answered, {"preloader", "ShowInterstitial", "+grinding"}),
              (Journal{{0, "+preloader"}, {12, "+grinding"}, {32, "-preloader"}}));
    EXPECT_TRUE(log.Contains("Director::WebResponse(): grinding has started; no interstitial"));
}

TEST(DirectorWebCheck, EachArrivalStartsItsOwnCheck) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) { return Answer(200, "1"); });
    WebScene s(server.Url(""));
    // Both calls fall in the same frame. The second neither cancels nor replaces the first, so
    // requests and interstitials both come to two once every sequence has ended.
    s.director->ShowShowLoadoutButtonItem();
    s.director->ShowShowLoadoutButtonItem();
    ASSERT_TRUE(s.StepWhile([&] { return s.director->SequenceCount() > 0; }));
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(s.Count("ShowInterstitial"), 2u);
}

}  // namespace
