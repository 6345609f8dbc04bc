// Random sessions: plays many headless sessions of the whole game with random taps (on shown
// buttons and anywhere), drags, key presses, holds and waits, under random seeds, screens,
// platforms, start times and ad fill, and reports what went wrong: crashes (each session runs
// in its own process), log lines that show a fault, sequences still waiting after the game was
// left alone, and heap growth between two idle points of a session. Every second session plays
// with purpose most of the time (Play, the intro, the seven choices with a turn of a carousel
// now and then, Confirm, a hold long enough to be judged, the warning answered either way, the
// outcome's buttons), so grinding, accidents and the end of attempts are soaked too; the report
// says how many sessions reached each screen.
//
//   soak [--sessions N] [--seconds S] [--seed N] [--jobs J] [--assets DIR] [--verbose]
//        [--min-outcomes SHARE]
//
// The assets default to the build's own folder (the one next to tools/).
//
// Exit code 0 when no session crashed, logged a fault or left a sequence stuck, and (with
// --min-outcomes) at least SHARE of the sessions reached an outcome; 1 otherwise.
// Run it on the sanitizer build (make sanitize builds build-sanitize/tools/soak) so that memory
// errors and leaks end a session with a report too.

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "app/Script.h"
#include "app/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/sched/Scheduler.h"
#include "engine/ui/Control.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"

namespace {

struct Settings {
    int sessions = 200;
    double seconds = 90;  // game time of random play per session
    uint64_t seed = 1;
    int jobs = 8;
    bool verbose = false;
    std::string assets;
    double minOutcomes = 0;  // share of sessions that must reach an outcome
};

// The screen that shows an attempt's outcome, safe or not.
constexpr const char* kOutcomeScreen = "AccidentScreen";

// What a session sends back to the runner, one line each: "log TEXT", "stuck TEXT",
// "heap BEFORE AFTER", "frames N", "quit CODE".
struct Report {
    std::vector<std::string> logs, stuck, screens;
    long long heapBefore = -1, heapAfter = -1;
    long long frames = 0;
    int quitCode = -1;
};

// Log lines that are the game's running commentary, its answers to odd input (a random tap at
// the wrong moment) or the test machine having no network; everything else counts as a fault.
bool Expected(std::string_view line) {
    // The game's own running commentary: the judgement, the item confirmed, the ad check.
    static const char* const kCommentary[] = {"NONE",      "GRIPBREAK", "DISCBREAK",
                                              "FACEBREAK", "HANDBREAK", "BODYBREAK"};
    for (const char* c : kCommentary)
        if (line == c) return true;
    for (const char* prefix : {"Type: [", "index", "OUTPUT>>>> ", "Interstitial "})
        if (line.starts_with(prefix)) return true;
    static const char* const kExpected[] = {
        "takes no input on the",  // a screen's control pressed while another screen shows
        "; ignored",              // a call that means nothing at this point
        "(): ignored on the",     // likewise, naming the screen
        "still on its way",       // Done again while the choice flies
        "nothing confirmed",      // Done with nothing in front
        "cannot connect",
        "Couldn't connect",
        "could not connect",
        "Connection refused",
        "no fill",
        "Analytics",            // hits queued while the collector is unreachable
        "using a placeholder",  // art not made yet: a build matter, counted apart
    };
    for (const char* e : kExpected)
        if (line.find(e) != std::string_view::npos) return true;
    return false;
}

long long HeapInUse() {
    struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
}

// ---- one session ----------------------------------------------------------------------------

class Session {
  public:
    Session(uint64_t seed, bool purposeful, const Settings& s, FILE* out)
        : rng_(seed), purposeful_(purposeful), seconds_(s.seconds), assets_(s.assets), out_(out) {}

    int Run() {
        app::Options o = RandomOptions();
        eng::LogRouter::SetStderr(false);
        // Lines of the scene's building are about the build (missing art), not the session.
        int sink = eng::LogRouter::AddSink(
            [this](std::string_view l) { Send(playing_ ? "log" : "start-log", l); });
        // The screens shown, from the trace: what purposeful play acts on and what the report
        // counts.
        eng::Trace::Open([this](std::string_view line) { SeeTrace(line); });
        {
            eng::Engine engine(eng::EngineConfig{o.platform});
            engine.SetScreenSize(o.screenWidth, o.screenHeight);
            app::InstallServices(engine, o);
            app::BuildScene(engine, o);
            engine.CheckServices();
            ctx_.engine = &engine;
            ctx_.dt = o.dt;
            ctx_.screenWidth = o.screenWidth;
            ctx_.screenHeight = o.screenHeight;
            ctx_.pointer = {o.screenWidth * 0.5f, o.screenHeight * 0.5f};
            engine_ = &engine;
            playing_ = true;

            // Two halves of random play, each left alone for 20 s after it (whatever the player
            // started must come to rest). The heap is compared at the two rests: what the first
            // half built once (carousels, screens, caches) is there at both; what grows with
            // play shows as the difference.
            Idle(5);  // the splash
            while (!Quit() && engine.time().time < 5 + seconds_ / 2)
                Act();
            ReleaseAll();
            Idle(20);
            Send("heap-before", std::to_string(HeapInUse()));
            const double second = engine.time().time;
            while (!Quit() && engine.time().time < second + seconds_ / 2)
                Act();
            ReleaseAll();
            Idle(20);
            Send("heap-after", std::to_string(HeapInUse()));
            if (!Quit()) ReportStuck();
            Send("frames", std::to_string(engine.time().frameCount));
            if (Quit()) Send("quit", std::to_string(engine.ExitCode()));
            engine_ = nullptr;
        }
        eng::Trace::Close();
        eng::LogRouter::RemoveSink(sink);
        return 0;
    }

  private:
    app::Options RandomOptions() {
        app::Options o;
        o.headless = true;
        o.assetsDir = assets_;
        static const std::pair<int, int> kScreens[] = {{1920, 1080}, {1280, 720}, {1024, 768},
                                                       {800, 600},   {720, 1280}, {2560, 1080},
                                                       {640, 480},   {1080, 2340}};
        auto [w, h] = kScreens[Pick(std::size(kScreens))];
        o.screenWidth = w;
        o.screenHeight = h;
        o.screenGiven = true;
        o.seed = rng_();
        o.platform = Chance(0.3) ? eng::PlatformKind::Android : eng::PlatformKind::Desktop;
        static const float kSteps[] = {1.0f / 60, 1.0f / 30, 1.0f / 144, 0.05f};
        o.dt = kSteps[Pick(std::size(kSteps))];
        static const char* const kFill[] = {"always", "never", "alternate", "random"};
        o.settings.push_back(std::string("ads.fill=") + kFill[Pick(std::size(kFill))]);
        o.settings.push_back("ads.latency=" + std::to_string(Pick(4)));
        // Nothing listens there: the web check and analytics meet a closed port at once.
        o.settings.push_back("web.host=http://127.0.0.1:9");
        o.settings.push_back("analytics.file=off");
        o.settings.push_back("partner.url=https://partner.invalid/");
        static const char* const kLanguages[] = {"",        "English", "German",  "French",
                                                 "Spanish", "Serbian", "Klingon", "Croatian"};
        o.systemLanguage = kLanguages[Pick(std::size(kLanguages))];
        char now[64];
        std::snprintf(now, sizeof now, "20%02d-%02d-%02dT%02d:%02d:00",
                      20 + static_cast<int>(Pick(20)), 1 + static_cast<int>(Pick(12)),
                      1 + static_cast<int>(Pick(28)), static_cast<int>(Pick(24)),
                      static_cast<int>(Pick(60)));
        o.now = now;
        return o;
    }

    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    bool Quit() const { return engine_->QuitRequested(); }

    void Send(const char* kind, std::string_view text) {
        std::string line = std::string(kind) + " ";
        for (char c : text)
            line += c == '\n' ? ' ' : c;
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), out_);
        std::fflush(out_);
    }

    void Frame(const eng::InputFrame& f) {
        if (Quit()) return;
        engine_->Frame(ctx_.dt, f);
    }
    void Idle(double seconds) {
        for (double t = 0; t < seconds && !Quit(); t += ctx_.dt)
            Frame(ctx_.BaseFrame());
    }
    void ReleaseAll() {
        if (ctx_.held) Frame(ctx_.ReleaseFrame());
        while (!ctx_.keysHeld.empty() && !Quit())
            Frame(ctx_.KeyUpFrame(ctx_.keysHeld.back()));
    }

    eng::Vec2 RandomPoint() {
        return {Uniform(0, static_cast<float>(ctx_.screenWidth)),
                Uniform(0, static_cast<float>(ctx_.screenHeight))};
    }
    // The centre of a random shown, interactable widget (so that sessions get somewhere).
    bool RandomWidget(eng::Vec2& at) {
        eng::ui::UiSystem* ui = eng::ui::UiSystem::Of(*engine_);
        if (!ui) return false;
        std::vector<eng::ui::Control*> widgets;
        ui->FocusOrder(widgets);
        if (widgets.empty()) return false;
        at = widgets[Pick(widgets.size())]->Layout().ScreenCenter();
        return true;
    }

    void Tap(eng::Vec2 at) {
        Frame(ctx_.PressFrame(at));
        Frame(ctx_.ReleaseFrame());
    }

    void RandomAction() {
        static const eng::Key kKeys[] = {eng::Key::Tab,  eng::Key::Enter,  eng::Key::Space,
                                         eng::Key::Left, eng::Key::Right,  eng::Key::Up,
                                         eng::Key::Down, eng::Key::Escape, eng::Key::Shift};
        double r = Uniform(0, 1);
        eng::Vec2 at;
        if (r < 0.35) {
            if (!RandomWidget(at)) at = RandomPoint();
            Tap(at);
        } else if (r < 0.45) {
            Tap(RandomPoint());
        } else if (r < 0.55) {  // a drag, as on a carousel or the model
            Frame(ctx_.PressFrame(RandomPoint()));
            eng::Vec2 p = ctx_.pointer, step{Uniform(-40, 40), Uniform(-10, 10)};
            for (int i = 0, n = 2 + static_cast<int>(Pick(30)); i < n && !Quit(); ++i) {
                p = p + step;
                Frame(ctx_.MoveFrame(p));
            }
            Frame(ctx_.ReleaseFrame());
        } else if (r < 0.65) {  // a hold, as when grinding
            Frame(ctx_.PressFrame(Chance(0.5) ? RandomPoint() : ctx_.pointer));
            Idle(Uniform(0.05f, 7));
            Frame(ctx_.ReleaseFrame());
        } else if (r < 0.85) {
            // Enter a third of the time: as Done and on the 3D button it moves the game on, so
            // sessions reach the grinding and the outcomes, not only the first screens.
            eng::Key k = Chance(0.35) ? eng::Key::Enter : kKeys[Pick(std::size(kKeys))];
            if (k == eng::Key::Escape && Chance(0.7)) k = eng::Key::Tab;  // rarer
            if (ctx_.KeyHeld(k)) {
                Frame(ctx_.KeyUpFrame(k));
            } else {
                Frame(ctx_.KeyDownFrame(k));
                Idle(k == eng::Key::Space ? Uniform(0.05f, 7) : Uniform(0, 0.2f));
                if (!Chance(0.1)) Frame(ctx_.KeyUpFrame(k));  // sometimes left held a while
            }
        } else {
            Idle(Uniform(0, 3));
        }
    }

    // ---- play with purpose ----------------------------------------------------------------

    void SeeTrace(std::string_view line) {
        if (line.find("\"kind\":\"screen\"") == std::string_view::npos) return;
        const auto e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) return;
        const std::string name = e["name"].get<std::string>();
        if (e.value("shown", false)) {
            shown_.insert(name);
            if (reached_.insert(name).second) Send("screen", name);
        } else {
            shown_.erase(name);
        }
    }
    bool Showing(const char* screen) const { return shown_.count(screen) > 0; }

    // Taps the shown, interactable control of that name; false when there is none.
    bool TapControl(std::string_view name) {
        eng::ui::UiSystem* ui = eng::ui::UiSystem::Of(*engine_);
        if (!ui) return false;
        std::vector<eng::ui::Control*> widgets;
        ui->FocusOrder(widgets);
        for (eng::ui::Control* w : widgets)
            if (w->sceneObject().name == name) {
                Tap(w->Layout().ScreenCenter());
                return true;
            }
        return false;
    }
    void TapOrWait(std::string_view name, float wait) {
        if (!TapControl(name)) Idle(0.2);
        Idle(wait);
    }
    void Key(eng::Key k) {
        Frame(ctx_.KeyDownFrame(k));
        Frame(ctx_.KeyUpFrame(k));
    }

    // What a player who means to finish an attempt does on the screen shown: front dialogs
    // first, then the screen under them.
    void PurposefulAction() {
        if (Showing("QuitPrompt")) return TapOrWait("StayButton", 0.3f);
        if (Showing("WarningPopup"))
            return TapOrWait(Chance(0.5) ? "ChangeGearButton" : "ContinueButton", 0.5f);
        if (Showing("IntroPopup")) return TapOrWait("OkButton", 0.5f);
        if (Showing(kOutcomeScreen)) {
            Idle(Uniform(0.5f, 2));
            return TapOrWait(Chance(0.7) ? "RetryButton" : "MenuButton", 1.5f);
        }
        if (Showing("SimulationHUD")) {
            // Held past the countdown, away from the HUD's buttons.
            Frame(ctx_.PressFrame({ctx_.screenWidth * 0.5f, ctx_.screenHeight * 0.45f}));
            Idle(Uniform(4.5f, 6.5f));
            Frame(ctx_.ReleaseFrame());
            return Idle(0.3);
        }
        if (Showing("ModelView")) return TapOrWait("ConfirmButton", 0.5f);
        if (Showing("LoadoutScreen")) {
            // Now and then another item, so both safe and unsafe gear get judged.
            if (Chance(0.3) && TapControl(Chance(0.5) ? "LeftArrow" : "RightArrow"))
                return Idle(0.6);
            return TapOrWait("DoneButton", Uniform(0.6f, 2.5f));
        }
        if (Showing("StartScreen")) return TapOrWait("PlayButton", 1.5f);
        // The loadout view before its 3D button is pressed, or an ad over everything: Enter
        // presses the button, and an interstitial closes by itself.
        Key(eng::Key::Enter);
        Idle(0.4);
    }

    void Act() {
        if (purposeful_ && !Chance(0.15))
            PurposefulAction();
        else
            RandomAction();
    }

    // Sequences still waiting on the next frame or on another sequence after 20 s alone are
    // loops that never end; timed waits and outside waits (HTTP) are not counted.
    void ReportStuck() {
        for (const eng::RunningSequence& s : engine_->scheduler().List()) {
            using W = eng::RunningSequence::Wait;
            if (s.wait == W::Seconds || s.wait == W::External) continue;
            // Loops by design: the play-time counter runs every frame while an attempt is open,
            // a pulsing overlay fades out and in for as long as it shows.
            if (s.name == "CountTime" || s.name == "FadeOut" || s.name == "FadeIn") continue;
            Send("sequence",
                 s.host + ": " + s.name + " (" + eng::RunningSequence::WaitName(s.wait) + ")");
        }
    }

    std::mt19937_64 rng_;
    bool purposeful_;
    std::set<std::string> shown_, reached_;
    double seconds_;
    std::string assets_;
    FILE* out_;
    app::ScriptContext ctx_;
    eng::Engine* engine_ = nullptr;
    bool playing_ = false;
};

// ---- the runner ---------------------------------------------------------------------------

struct Child {
    pid_t pid = -1;
    int session = 0;
    bool purposeful = false;
    uint64_t seed = 0;
    std::string path;  // the session's report file
};

bool ParseArgs(int argc, char** argv, Settings& s) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto num = [&](auto& out) {
            if (i + 1 >= argc) return false;
            std::string_view v = argv[++i];
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
            return ec == std::errc() && p == v.data() + v.size();
        };
        bool ok = true;
        if (a == "--sessions")
            ok = num(s.sessions) && s.sessions > 0;
        else if (a == "--seconds")
            ok = num(s.seconds) && s.seconds > 0;
        else if (a == "--seed")
            ok = num(s.seed);
        else if (a == "--jobs")
            ok = num(s.jobs) && s.jobs > 0;
        else if (a == "--assets" && i + 1 < argc)
            s.assets = argv[++i];
        else if (a == "--verbose")
            s.verbose = true;
        else if (a == "--min-outcomes")
            ok = num(s.minOutcomes) && s.minOutcomes >= 0 && s.minOutcomes <= 1;
        else
            ok = false;
        if (!ok) {
            std::fprintf(
                stderr,
                "soak: bad argument '%s'\nusage: soak [--sessions N] [--seconds S] "
                "[--seed N] [--jobs J] [--assets DIR] [--verbose] [--min-outcomes SHARE]\n",
                argv[i]);
            return false;
        }
    }
    return true;
}

std::string Normalized(std::string s) {
    // Numbers vary from session to session; the fault does not.
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(s[i]))) {
            while (i + 1 < s.size() &&
                   (std::isdigit(static_cast<unsigned char>(s[i + 1])) || s[i + 1] == '.'))
                ++i;
            out += '#';
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!ParseArgs(argc, argv, settings)) return 2;
    if (settings.assets.empty()) {
        char exe[4096];
        ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        std::string dir = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string(".");
        dir = dir.substr(0, dir.rfind('/'));  // build/tools
        settings.assets = dir.substr(0, dir.rfind('/')) + "/assets";
    }
    char dirTemplate[] = "/tmp/gs-soak-XXXXXX";
    if (!mkdtemp(dirTemplate)) {
        std::perror("soak: mkdtemp");
        return 2;
    }
    const std::string dir = dirTemplate;
    std::mt19937_64 master(settings.seed);

    int crashes = 0, faultySessions = 0, stuckSessions = 0, quits = 0, judged = 0;
    long long frames = 0, worstGrowth = 0;
    std::vector<long long> growths;
    bool measured = false;
    std::map<std::string, int> faults, expected, stuck, crashKinds, startup;
    // Per screen: the sessions that showed it (first seen first in the report).
    struct ReachedScreen {
        int order = 0, sessions = 0, purposeful = 0;
    };
    std::map<std::string, ReachedScreen> reached;
    std::vector<Child> running;
    int next = 0, done = 0;

    auto collect = [&](const Child& c, int status) {
        ++done;
        FILE* f = std::fopen(c.path.c_str(), "r");
        Report r;
        char buf[8192];
        while (f && std::fgets(buf, sizeof buf, f)) {
            std::string line(buf);
            if (!line.empty() && line.back() == '\n') line.pop_back();
            size_t sp = line.find(' ');
            std::string kind = line.substr(0, sp),
                        text = sp == std::string::npos ? "" : line.substr(sp + 1);
            if (kind == "log")
                r.logs.push_back(text);
            else if (kind == "start-log")
                ++startup[Normalized(text)];
            else if (kind == "sequence")
                r.stuck.push_back(text);
            else if (kind == "screen")
                r.screens.push_back(text);
            else if (kind == "heap-before")
                r.heapBefore = std::atoll(text.c_str());
            else if (kind == "heap-after")
                r.heapAfter = std::atoll(text.c_str());
            else if (kind == "frames")
                r.frames = std::atoll(text.c_str());
            else if (kind == "quit")
                r.quitCode = std::atoi(text.c_str());
        }
        if (f) std::fclose(f);
        frames += r.frames;
        for (const std::string& l : r.logs)
            if (l.starts_with("Type: [")) {
                ++judged;
                break;
            }
        if (r.quitCode >= 0) ++quits;
        for (const std::string& screen : r.screens) {
            auto [it, added] = reached.emplace(screen, ReachedScreen{});
            if (added) it->second.order = static_cast<int>(reached.size());
            ++it->second.sessions;
            if (c.purposeful) ++it->second.purposeful;
        }
        bool crashed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        if (crashed) {
            ++crashes;
            std::string why = WIFSIGNALED(status)
                                  ? std::string("signal ") + strsignal(WTERMSIG(status))
                                  : "exit code " + std::to_string(WEXITSTATUS(status));
            ++crashKinds[why];
            std::printf("session %d (seed %llu): %s; its output is in %s\n", c.session,
                        static_cast<unsigned long long>(c.seed), why.c_str(),
                        (c.path + ".err").c_str());
        }
        bool faulty = false;
        for (const std::string& l : r.logs) {
            if (Expected(l)) {
                ++expected[Normalized(l)];
                continue;
            }
            faulty = true;
            if (++faults[Normalized(l)] == 1 || settings.verbose)
                std::printf("session %d (seed %llu) logged: %s\n", c.session,
                            static_cast<unsigned long long>(c.seed), l.c_str());
        }
        faultySessions += faulty;
        for (const std::string& s : r.stuck)
            ++stuck[s];
        stuckSessions += !r.stuck.empty();
        measured = measured || r.heapBefore > 0;
        if (r.heapBefore >= 0 && r.heapAfter >= 0) {
            worstGrowth = std::max(worstGrowth, r.heapAfter - r.heapBefore);
            growths.push_back(r.heapAfter - r.heapBefore);
        }
        if (!crashed) {
            std::remove(c.path.c_str());
            std::remove((c.path + ".err").c_str());
        }
    };

    while (done < settings.sessions) {
        while (next < settings.sessions && static_cast<int>(running.size()) < settings.jobs) {
            Child c;
            c.session = next++;
            c.purposeful = c.session % 2 == 1;
            c.seed = master();
            c.path = dir + "/session-" + std::to_string(c.session);
            std::fflush(stdout);
            pid_t pid = fork();
            if (pid < 0) {
                std::perror("soak: fork");
                return 2;
            }
            if (pid == 0) {
                FILE* out = std::fopen(c.path.c_str(), "w");
                // Sanitizer reports and anything else on stderr stay with the session.
                if (!out || !std::freopen((c.path + ".err").c_str(), "w", stderr)) _exit(3);
                int code = Session(c.seed, c.purposeful, settings, out).Run();
                std::fclose(out);
                std::fflush(stderr);
                std::exit(code);
            }
            c.pid = pid;
            running.push_back(c);
        }
        int status = 0;
        pid_t pid = wait(&status);
        if (pid < 0) break;
        auto it = std::find_if(running.begin(), running.end(),
                               [pid](const Child& c) { return c.pid == pid; });
        if (it == running.end()) continue;
        Child c = *it;
        running.erase(it);
        collect(c, status);
    }

    std::printf(
        "\n%d sessions of %.0f s of random play (+45 s idle), %lld frames; %d ended by "
        "the quit prompt\n",
        settings.sessions, settings.seconds, frames, quits);
    std::printf("sessions that ground to a judgement: %d\n", judged);
    const int purposefulSessions = settings.sessions / 2;
    std::printf("sessions that reached each screen (of them with purpose, of %d):\n",
                purposefulSessions);
    std::vector<std::pair<std::string, ReachedScreen>> screens(reached.begin(), reached.end());
    std::sort(screens.begin(), screens.end(),
              [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
    for (const auto& [name, n] : screens)
        std::printf("  %4d  %-20s (%d)\n", n.sessions, name.c_str(), n.purposeful);
    const int outcomes = reached.count(kOutcomeScreen) ? reached[kOutcomeScreen].sessions : 0;
    std::printf("sessions that reached an outcome: %d of %d (%.0f %%)\n", outcomes,
                settings.sessions, 100.0 * outcomes / settings.sessions);
    const bool fewOutcomes = outcomes < settings.minOutcomes * settings.sessions;
    if (fewOutcomes)
        std::printf("fewer than %.0f %% of the sessions reached an outcome\n",
                    100.0 * settings.minOutcomes);
    std::printf("crashes: %d\n", crashes);
    for (const auto& [why, n] : crashKinds)
        std::printf("  %4d  %s\n", n, why.c_str());
    std::printf("sessions with fault log lines: %d\n", faultySessions);
    for (const auto& [line, n] : faults)
        std::printf("  %4d  %s\n", n, line.c_str());
    std::printf("sessions with sequences left waiting after 20 s alone: %d\n", stuckSessions);
    for (const auto& [s, n] : stuck)
        std::printf("  %4d  %s\n", n, s.c_str());
    if (measured && !growths.empty()) {
        std::sort(growths.begin(), growths.end());
        std::printf(
            "heap growth from the first rest to the second: median %lld bytes, largest "
            "%lld bytes\n",
            growths[growths.size() / 2], worstGrowth);
    }
    if (!measured)
        std::printf(
            "heap growth: not measured (the sanitizer's allocator; LeakSanitizer checks "
            "each session's end instead)\n");
    std::printf("lines while building the scene: %zu kinds\n", startup.size());
    for (const auto& [line, n] : startup)
        std::printf("  %4d  %s\n", n, line.c_str());
    std::printf("expected log lines (answers to odd input, no network): %zu kinds\n",
                expected.size());
    if (settings.verbose)
        for (const auto& [line, n] : expected)
            std::printf("  %4d  %s\n", n, line.c_str());
    if (crashes == 0) rmdir(dir.c_str());
    return crashes || faultySessions || stuckSessions || fewOutcomes ? 1 : 0;
}
