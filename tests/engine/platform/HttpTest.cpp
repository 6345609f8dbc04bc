/*
 * Sends requests through the curl client to servers on this machine and checks what the caller
 * gets back, then does the same for the scripted and offline clients without a network. HttpWorld
 * joins a client to a test world as the engine's HTTP service; a request only starts in the call,
 * and its answer arrives while the world is stepped, so Fetch and Send both start one and then
 * step until it is done. Refused addresses take that same path and fail later, never inside the
 * call. Plain http goes to a LoopbackHttpServer, and TLS goes to a forked openssl process whose
 * port must be known before an address can be built.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>

#include "LoopbackHttpServer.h"
#include "TestWorld.h"
#include "TraceCapture.h"
#include "engine/backend/curl/CurlHttpClient.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/platform/ScriptedHttpClient.h"
#include "engine/platform/Services.h"

namespace {

using eng::HttpConfig;
using eng::HttpResponse;
using test::LoopbackHttpServer;

// Adds nothing of its own; a sequence has to be started on a behaviour, and this one serves for
// that.
class Host : public eng::Behaviour {};

// A test world with the real client, stepped until a request completes.
struct HttpWorld {
    explicit HttpWorld(const HttpConfig& config = {}) {
        // The client has to be the engine's service before a sequence runs, because Http::Get is
        // not told which client to use.
        client = std::make_shared<eng::CurlHttpClient>(config);
        eng::ProvideService<eng::HttpClient>(world.engine(), client);
        host = world.Create("host")->Add<Host>();
    }

    // Runs `co_await Http::Get(url)` in a sequence; returns the response and the frame the
    // sequence resumed on (the request finished between two frames before it).
    HttpResponse Fetch(const std::string& url, int64_t* resumedFrame = nullptr) {
        HttpResponse out;
        bool done = false;
        // Stays -1 if the sequence never resumes.
        int64_t frame = -1;
        // The lambda captures nothing and takes what it needs as parameters, because a coroutine
        // keeps its parameters but not the closure it was started from. The address is copied into
        // it; the three references point at locals of Fetch and are valid only while Fetch runs.
        auto seq = [](std::string u, HttpResponse& o, bool& d, int64_t& f) -> eng::Sequence {
            o = co_await eng::Http::Get(u);
            f = eng::Time::frameCount();
            d = true;
        };
        host->StartSequence("fetch", seq(url, out, done, frame));
        EXPECT_FALSE(done);  // never inside the starting call
        // The 15 s limit is longer than the client's default total timeout of 10 s, so a stalled
        // request ends with the client's own error before the wait gives up.
        EXPECT_TRUE(test::WaitFor([&] { return done; }, [&] { world.Step(); }, 15.0)) << url;
        if (resumedFrame) *resumedFrame = frame;
        return out;
    }

    // Posts `body` and steps until its answer is delivered.
    HttpResponse Send(const std::string& url, const std::string& body,
                      const std::string& type = "application/json") {
        HttpResponse out;
        bool done = false;
        // Uses the callback form directly, with no sequence; the callback writes to locals of
        // Send, which therefore steps until it has run.
        client->Post(url, body, type, [&](const HttpResponse& r) {
            out = r;
            done = true;
        });
        EXPECT_FALSE(done);  // never inside the call
        EXPECT_TRUE(test::WaitFor([&] { return done; }, [&] { world.Step(); }, 15.0)) << url;
        return out;
    }

    // Declared first, so it exists before the constructor hands the client to its engine, and is
    // destroyed after the other members.
    test::TestWorld world;
    std::shared_ptr<eng::CurlHttpClient> client;
    // Set by Add and never deleted here.
    Host* host = nullptr;
};

TEST(Http, AnswersFromALoopbackServer) {
    // 64 * 1024 is 65536 bytes, exactly the default cap: "/limit" sends this much and passes, and
    // "/over" sends 65537 and fails.
    const std::string big(size_t{64} * 1024, 'x');
    // A path without a branch, such as "/empty", gets the default reply, which the table expects
    // to be status 200 with an empty body.
    LoopbackHttpServer server([&](const LoopbackHttpServer::Request& r) {
        LoopbackHttpServer::Reply reply;
        if (r.path == "/one") reply.body = "1";
        if (r.path == "/zero") reply.body = "0";
        if (r.path == "/newline") reply.body = "1\n";
        if (r.path == "/limit") reply.body = big;
        if (r.path == "/over") reply.body = big + "x";
        if (r.path == "/error") {
            reply.status = 500;
            reply.body = "1";
        }
        if (r.path == "/missing") reply.status = 404;
        if (r.path == "/moved") {
            reply.status = 302;
            reply.body = "1";
        }
        return reply;
    });
    // Port 0 means the server is not listening, and no address below would work.
    ASSERT_NE(server.Port(), 0);

    struct Case {
        const char* path;
        bool ok;
        long status;
        std::optional<std::string> body;
    };
    // "/over" keeps status 200 although it fails, so a status alone does not show success.
    // "/error" and "/moved" do send a body, and the caller must not see it.
    const Case cases[] = {
        {"/one", true, 200, "1"},
        {"/zero", true, 200, "0"},
        {"/newline", true, 200, "1\n"},
        {"/empty", true, 200, ""},  // a body that is there and empty
        {"/limit", true, 200, big},
        {"/over", false, 200, std::nullopt},
        {"/error", false, 500, std::nullopt},
        {"/missing", false, 404, std::nullopt},
        {"/moved", false, 302, std::nullopt},  // redirects are not followed
    };
    // One client serves the whole table, so a request left behind by any row would show in the
    // count at the end.
    HttpWorld w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpResponse r = w.Fetch(server.Url(c.path));
        EXPECT_EQ(r.ok, c.ok) << r.error;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        // The error text is empty exactly when the request succeeded.
        EXPECT_EQ(r.error.empty(), c.ok);
    }
    EXPECT_EQ(w.client->InFlight(), 0u);
}

TEST(Http, ServerThatNeverAnswersTimesOut) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Reply r;
        // The server takes the request and sends no reply.
        r.hang = true;
        return r;
    });
    HttpConfig config;
    config.totalTimeoutMs = 300;  // the default 10 s is too long for a test
    HttpWorld w(config);
    HttpResponse r = w.Fetch(server.Url("/ad.php"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.body, std::nullopt);
    // Looks for part of the message only, since the rest is the transport's wording.
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
}

TEST(Http, DefaultsAreTheSafeOnes) {
    HttpConfig c;
    // Other tests here rest on these values: the bodies built at 64 KiB sit exactly on the cap,
    // and the 15 s waits outlast the 10 s total.
    EXPECT_EQ(c.connectTimeoutMs, 5000);
    EXPECT_EQ(c.totalTimeoutMs, 10000);
    EXPECT_EQ(c.maxBodyBytes, 64u * 1024u);
    EXPECT_TRUE(c.caBundle.empty());
}

TEST(Http, RefusesAddressesOutsideThePolicy) {
    // "127.0.0.1.example.com" begins like a loopback address but names another host. The entry
    // with "\r\n" would start a header line of its own if it reached the wire.
    const char* urls[] = {
        "http://example.com/ad.php",  // plain http off loopback
        "http://10.0.0.1/ad.php",
        "http://127.0.0.1.example.com/",
        "ftp://127.0.0.1/x",
        "file:///etc/passwd",
        "gopher://127.0.0.1/",
        "https://example.com/a b",
        "https://example.com/\r\nHost: evil",
        "not a url",
        "",
    };
    HttpWorld w;
    for (const char* url : urls) {
        SCOPED_TRACE(url);
        // A new capture for each address, so a refusal logged for an earlier one cannot satisfy
        // the check.
        eng::LogCapture log;
        HttpResponse r = w.Fetch(url);
        EXPECT_FALSE(r.ok);
        // Status 0, because no server was asked.
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.body, std::nullopt);
        EXPECT_TRUE(log.Contains("CurlHttpClient::Get(): refused"));
    }
    std::string why;
    // These calls only judge the text, so nothing has to listen at the addresses.
    EXPECT_TRUE(eng::HttpPolicy::Check("http://127.0.0.1:8080/x", why));
    EXPECT_TRUE(eng::HttpPolicy::Check("http://[::1]:8080/x", why));
    EXPECT_TRUE(eng::HttpPolicy::Check("http://localhost/x", why));
    EXPECT_TRUE(eng::HttpPolicy::Check("https://games.example/gameservices/ad.php", why));
}

TEST(Http, ResumesOnTheFirstFrameAfterCompletion) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Reply r;
        r.body = "1";
        return r;
    });
    HttpWorld w;
    // The answer is handed over in a frame's Poll phase and the sequence resumes in that
    // frame's resume step: the frame it resumed in is the frame after the last one that saw
    // the request in flight.
    int64_t lastInFlight = 0;
    eng::LogCapture log;
    // EndFrame comes after the frame's Poll and resume steps, so a request still counted here was
    // not answered in this frame. If frame 7 is the last one recorded, the answer is handed over
    // in frame 8 and the sequence must have resumed in 8.
    int hook = w.world.engine().AddHook(eng::FramePhase::EndFrame, [&] {
        if (w.client->InFlight() > 0) lastInFlight = eng::Time::frameCount();
    });
    int64_t resumed = -1;
    HttpResponse r = w.Fetch(server.Url("/"), &resumed);
    // The hook writes to a local that is destroyed before the world, so it has to go first.
    w.world.engine().RemoveHook(hook);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(resumed, lastInFlight + 1);
}

TEST(Http, StoppedSequenceDropsItsRequest) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Reply r;
        r.hang = true;
        return r;
    });
    HttpWorld w;
    bool resumed = false;
    auto seq = [](std::string url, bool& flag) -> eng::Sequence {
        co_await eng::Http::Get(url);
        flag = true;
    };
    w.host->StartSequence("check", seq(server.Url("/ad.php"), resumed));
    // Waits until the server has seen the request; hiding the object earlier could stop the
    // sequence before anything was sent, and the test would then prove nothing about dropping.
    ASSERT_TRUE(test::WaitFor([&] { return !server.Requests().empty(); }, [&] { w.world.Step(); }));
    w.host->sceneObject().SetShown(false);  // hiding stops its sequences
    // The server stays silent, so no answer can bring the count down.
    EXPECT_TRUE(test::WaitFor([&] { return w.client->InFlight() == 0; }, [&] { w.world.Step(); }));
    // A few more frames give a late resumption the chance to show itself.
    w.world.Step(5);
    EXPECT_FALSE(resumed);
}

TEST(Http, RedactsSecretsForTheTrace) {
    // User, password, query and fragment go, while port and path stay.
    EXPECT_EQ(eng::HttpPolicy::Redact("https://user:pw@h.example:8443/p/a?key=s3cret#f"),
              "https://h.example:8443/p/a");
    // An '@' after the first slash of the path belongs to the path and does not end a user name.
    EXPECT_EQ(eng::HttpPolicy::Redact("https://h.example/a@b?x"), "https://h.example/a@b");
    LoopbackHttpServer server(
        [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Reply{}; });
    HttpWorld w;
    test::TraceCapture trace;
    w.Fetch(server.Url("/collect?token=s3cret"));
    auto lines = trace.OfKind("http");
    // One request leaves two trace lines. The count is checked first because the loop below would
    // pass on an empty list.
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& l : lines)
        EXPECT_EQ(l.find("s3cret"), std::string::npos) << l;
}

TEST(Http, PostsToALoopbackServerUnderTheSameRules) {
    const std::string big(size_t{64} * 1024, 'x');
    LoopbackHttpServer server([&](const LoopbackHttpServer::Request& r) {
        LoopbackHttpServer::Reply reply;
        if (r.path == "/collect") reply.body = "taken";
        if (r.path == "/error") reply.status = 500;
        if (r.path == "/refused") reply.status = 400;
        if (r.path == "/moved") reply.status = 302;
        if (r.path == "/over") reply.body = big + "x";
        return reply;
    });
    ASSERT_NE(server.Port(), 0);
    struct Case {
        const char* path;
        std::string body;
        bool ok;
        long status;
        std::optional<std::string> answer;
    };
    // The second body is 2 MiB, far over the 64 KiB cap, and still goes out: the cap limits the
    // answer and not what is posted. An empty body is a valid post too.
    const Case cases[] = {
        {"/collect", R"({"hits":[1]})", true, 200, "taken"},
        {"/collect", std::string(size_t{2} << 20, 'h'), true, 200,
         "taken"},  // curl would ask to go on
        {"/collect", "", true, 200, "taken"},
        {"/error", "{}", false, 500, std::nullopt},
        {"/refused", "{}", false, 400, std::nullopt},
        {"/moved", "{}", false, 302, std::nullopt},  // redirects are not followed
        {"/over", "{}", false, 200, std::nullopt},   // the answer's cap holds for posts too
    };
    HttpWorld w;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.body.size()));
        // The server keeps its requests across the rows, so each row compares against the count
        // before it. Exactly one more means that neither a followed redirect nor a second try
        // reached the server.
        const size_t before = server.Requests().size();
        HttpResponse r = w.Send(server.Url(c.path), c.body);
        EXPECT_EQ(r.ok, c.ok) << r.error;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.answer);
        auto requests = server.Requests();
        ASSERT_EQ(requests.size(), before + 1);
        const auto& sent = requests.back();
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.body, c.body);
        // The leading line break ties the match to the start of a header line, so a longer header
        // name that merely ends in "Content-Type" would not pass.
        EXPECT_NE(sent.headers.find("\r\nContent-Type: application/json"), std::string::npos)
            << sent.headers;
        // Nothing waits for a "100 Continue" the collector may never send.
        EXPECT_EQ(sent.headers.find("Expect:"), std::string::npos) << sent.headers;
    }
    EXPECT_EQ(w.client->InFlight(), 0u);
}

TEST(Http, RefusesPostsOutsideThePolicyAndTracesThemRedacted) {
    LoopbackHttpServer server(
        [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Reply{}; });
    HttpWorld w;
    struct Case {
        std::string url, type, line;
    };
    // The first row is refused for its address. The second has an address that passes, but its
    // content type would add a header line of its own. Both messages show the address without its
    // query.
    const Case cases[] = {
        {"http://collector.example/c?key=s3cret", "application/json",
         "CurlHttpClient::Post(): refused 'http://collector.example/c': plain http is only allowed "
         "to a "
         "loopback address"},
        {server.Url("/c?key=s3cret"), "application/json\r\nX-Extra: 1",
         "CurlHttpClient::Post(): refused '" + server.Url("/c") +
             "': control character in the content type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Both captures have to exist before Send, and new ones for each row keep the counts of
        // one and two exact.
        eng::LogCapture log;
        test::TraceCapture trace;
        HttpResponse r = w.Send(c.url, "{}", c.type);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(log.Count(c.line), 1u);
        auto lines = trace.OfKind("http");
        ASSERT_EQ(lines.size(), 2u);
        // The post is traced even though it is refused, with the size of "{}", which is 2 bytes.
        EXPECT_NE(lines[0].find("\"event\":\"post\""), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("\"bytes\":2"), std::string::npos) << lines[0];
        for (const auto& l : lines)
            EXPECT_EQ(l.find("s3cret"), std::string::npos) << l;
    }
    // The second row was aimed at this server, so an empty list shows that the refusal came before
    // anything was sent.
    EXPECT_TRUE(server.Requests().empty());

    std::string why;
    // Allows gives the verdict without sending anything, so a caller can ask before it posts.
    EXPECT_TRUE(w.client->Allows("https://collector.example/c?key=1", why));
    EXPECT_TRUE(w.client->Allows(server.Url("/c"), why));
    EXPECT_FALSE(w.client->Allows("http://collector.example/c?key=s3cret", why));
    EXPECT_EQ(why, "plain http is only allowed to a loopback address");
}

// ---- TLS against `openssl s_server` -------------------------------------------------------

class TlsServer {
  public:
    // Makes a certificate, starts openssl in a child process and reads from its output which port
    // it got. If any of this fails, the port stays 0, so a test has to check Port() before it uses
    // Url().
    explicit TlsServer(const test::TempDir& dir) {
        // The certificate is signed by its own key and names the host localhost only, which the
        // two TLS tests depend on. The key is left without a passphrase, so the server can start
        // unattended.
        const std::string gen =
            "cd '" + dir.Path() +
            "' && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
            "-subj /CN=localhost -addext subjectAltName=DNS:localhost -days 2 "
            "-keyout key.pem -out cert.pem >/dev/null 2>&1";
        if (std::system(gen.c_str()) != 0) return;
        // With -HTTP the server sends the file as it is, so the file must hold the status line and
        // headers as well as the one-byte body.
        std::ofstream(dir.File("ad.php"), std::ios::binary)
            << "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1\r\n\r\n1";
        int out[2];
        if (::pipe(out) != 0) return;
        // The child ends through _exit on failure, so it never returns into the test run or runs
        // the parent's exit handlers.
        pid_ = ::fork();
        if (pid_ == 0) {
            // The certificate, the key and the served file are named relative to this folder.
            if (::chdir(dir.Path().c_str()) != 0) ::_exit(127);
            ::dup2(out[1], 1);
            // Only standard output goes to the pipe; the other two streams are cut off from those
            // of the test run.
            int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 2);
            ::execlp("openssl", "openssl", "s_server", "-accept", "127.0.0.1:0", "-cert",
                     "cert.pem", "-key", "key.pem", "-HTTP", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // It prints "ACCEPT 127.0.0.1:PORT" once it listens.
        std::string text;
        char buf[256];
        // Up to 100 waits of 50 ms, so about 5 s if the server prints nothing; a read uses up one
        // of the tries as well.
        for (int tries = 0; tries < 100 && port_ == 0; ++tries) {
            pollfd p{out[0], POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            ssize_t n = ::read(out[0], buf, sizeof buf);
            // The pipe ends when the child exits, which shows here only because the parent closed
            // its own copy of the write end.
            if (n <= 0) break;
            text.append(buf, static_cast<size_t>(n));
            size_t at = text.find("ACCEPT 127.0.0.1:");
            size_t nl = at == std::string::npos ? at : text.find('\n', at);
            if (nl != std::string::npos) port_ = std::atoi(text.c_str() + at + 17);
        }
        ::close(out[0]);
        cert_ = dir.File("cert.pem");
    }
    ~TlsServer() {
        // The check matters beyond tidiness: pid_ is -1 when no child was started, and kill with
        // -1 signals every process the user may signal. Waiting after the kill keeps the child
        // from staying behind as a zombie.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    int Port() const { return port_; }
    const std::string& Cert() const { return cert_; }
    std::string Url(const char* host) const {
        return "https://" + std::string(host) + ":" + std::to_string(port_) + "/ad.php";
    }

  private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string cert_;
};

TEST(Http, SelfSignedCertificateIsRefused) {
    // The folder is declared before the server, so it outlives the process that serves from it.
    test::TempDir dir;
    TlsServer server(dir);
    ASSERT_NE(server.Port(), 0) << "openssl s_server did not start";
    // The default config names no CA bundle, so nothing vouches for a certificate that signed
    // itself.
    HttpWorld w;
    HttpResponse r = w.Fetch(server.Url("localhost"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.body, std::nullopt);
    EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
}

TEST(Http, CaBundleSettingTrustsTheTestCertificateForItsHostOnly) {
    test::TempDir dir;
    TlsServer server(dir);
    ASSERT_NE(server.Port(), 0) << "openssl s_server did not start";
    HttpConfig config;
    // The path is known only after the server has started, and the client takes its config when it
    // is built, so the order is server, config, world.
    config.caBundle = server.Cert();
    HttpWorld w(config);
    HttpResponse r = w.Fetch(server.Url("localhost"));
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "1");
    // The certificate names localhost only: the same server by address fails the host check.
    HttpResponse other = w.Fetch(server.Url("127.0.0.1"));
    EXPECT_FALSE(other.ok);
    EXPECT_EQ(other.body, std::nullopt);
    // The error must be about the name: the bundle still vouches for the certificate, and only the
    // host differs.
    EXPECT_NE(other.error.find("name"), std::string::npos) << other.error;
}

// ---- the scripted client that game tests use ----------------------------------------------

TEST(ScriptedHttpClient, AnswersInTheNextFrame) {
    test::TestWorld world;
    auto client = std::make_shared<eng::ScriptedHttpClient>();
    // AnswerBody scripts a success from its body alone, while Answer takes a full response. The
    // body set on the 500 below does not reach the caller.
    client->AnswerBody("https://games.example/ad.php", "1");
    HttpResponse failed;
    failed.status = 500;
    failed.body = "1";
    client->Answer("https://games.example/down", failed);
    eng::ProvideService<eng::HttpClient>(world.engine(), client);

    std::vector<HttpResponse> got;
    auto& http = eng::HttpClient::Current();
    for (const char* url :
         {"https://games.example/ad.php", "https://games.example/down", "https://other/"})
        http.Get(url, [&](const HttpResponse& r) { got.push_back(r); });
    // Even a scripted answer waits for a step, so code tested with this client meets the same
    // timing as with the real one.
    EXPECT_TRUE(got.empty());
    world.Step();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].body, "1");
    EXPECT_EQ(got[1].body, std::nullopt);  // only a success carries a body
    // An address with no script fails instead of being ignored, so its callback still runs.
    EXPECT_FALSE(got[2].ok);
    EXPECT_EQ(client->Requests().size(), 3u);
}

TEST(ScriptedHttpClient, AnswersPostsFromWhatTheySent) {
    test::TestWorld world;
    auto client = std::make_shared<eng::ScriptedHttpClient>();
    // The answer is worked out from the posted body when the request is made, instead of being
    // fixed in advance.
    client->Handle("https://c.example/echo", [](const std::string& body) {
        HttpResponse r;
        r.ok = true;
        r.status = 200;
        r.body = "got " + body;
        return r;
    });
    // A refusal works in two places: Allows returns false with this text, and a post sent anyway
    // fails with the same text and status 0.
    client->Refuse("https://c.example/no", "not allowed here");
    eng::ProvideService<eng::HttpClient>(world.engine(), client);

    std::vector<HttpResponse> got;
    auto keep = [&](const HttpResponse& r) { got.push_back(r); };
    auto& http = eng::HttpClient::Current();
    http.Post("https://c.example/echo", "x", "text/plain", keep);
    http.Post("https://c.example/no", "y", "text/plain", keep);
    http.Post("https://c.example/other", "z", "application/json", keep);
    http.Get("https://c.example/echo", keep);
    EXPECT_TRUE(got.empty());
    world.Step();
    // The answers arrive in the order of the calls, which the indexes below rely on.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].body, "got x");
    EXPECT_FALSE(got[1].ok);
    EXPECT_EQ(got[1].status, 0);
    EXPECT_EQ(got[1].error, "not allowed here");
    EXPECT_EQ(got[2].error, "unreachable");
    EXPECT_EQ(got[3].body, "got ");  // a GET sends nothing
    // Posts also records the refused and the unscripted one, but not the GET; Requests counts that
    // too and reaches four.
    ASSERT_EQ(client->Posts().size(), 3u);
    EXPECT_EQ(client->Posts()[1].body, "y");
    EXPECT_EQ(client->Posts()[2].contentType, "application/json");
    EXPECT_EQ(client->Requests().size(), 4u);
    std::string why;
    EXPECT_TRUE(http.Allows("https://c.example/echo", why));
    EXPECT_FALSE(http.Allows("https://c.example/no", why));
    EXPECT_EQ(why, "not allowed here");
}

TEST(OfflineHttpClient, FailsPostsLikeEverythingElse) {
    test::TestWorld world;  // no client provided: the offline one
    std::vector<HttpResponse> got;
    auto& http = eng::HttpClient::Current();
    http.Post("https://c.example/collect", "{}", "application/json",
              [&](const HttpResponse& r) { got.push_back(r); });
    // Being offline does not shorten the path: the failure is delivered by a step, with the same
    // text the scripted client gives for an unknown address.
    world.Step();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].ok);
    EXPECT_EQ(got[0].error, "unreachable");
}

}  // namespace
