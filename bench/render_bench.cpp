// Frame cost of the renderer in a real window of 1280x720 under a virtual X server: every screen
// of the game (start, the loadout with its carousel turning, the confirmation, grinding with
// sparks, the warning, the accident outcome, the quit prompt) drawn by the GL renderer, next to a
// bare clear and swap of the same window in the same run (the floor). Per screen it reports the
// pixels its frames shade in screens' worth (GlRenderer::LastCost: the area every draw covers,
// a reused backdrop behind a dialog as one screen), draw calls, buffer and
// texture uploads, the engine's heap allocations (the run fails when a still screen's frame makes
// one), the whole process's, SDL's and the GL driver's included (reported only: the floor makes
// some itself), and the memory the screen's process holds above the bare program's (each
// measured in a process of its own, started with --memory). Under the software rasteriser what
// a screen makes above the floor is the driver's own: about one block for each draw call's
// transformed vertices (one per 1024 indices), 64 KiB blocks of binned triangles freed after
// every frame, and one for the frame's single vertex upload.
//
// Run without a display it starts itself again under xvfb-run, with LP_NUM_THREADS fixed (4
// unless set; the software rasteriser's speed follows it). `--frames N --screen NAME` (NAME one
// of the screens below, or bare) draws N frames with no benchmark around them, for measuring the
// whole process from outside (bench/render_floor.sh counts its system calls that way); with
// `--memory` it then prints the process's resident memory as "rss_kib N", with `--costs` every
// draw of the last frame and the pixels it covers.
//
// The screens are the game's own: its scene is built as the game builds it and driven there
// with the play-through scripts' commands.

#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "BenchGame.h"
#include "app/Options.h"
#include "app/Script.h"
#include "app/Setup.h"
#include "app/UiScriptCommands.h"
#include "engine/backend/sdl_ttf/SdlTtfFont.h"
#include "engine/core/Engine.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/core/Director.h"

// ---- whole-process heap counter ---------------------------------------------------------------
// Every malloc of the process, the libraries' included, goes through here.

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
std::atomic<uint64_t> gProcessAllocs{0};
}

extern "C" {
void* malloc(size_t n) {
    gProcessAllocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void* calloc(size_t k, size_t n) {
    gProcessAllocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(k, n);
}
void* realloc(void* p, size_t n) {
    gProcessAllocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
void free(void* p) {
    __libc_free(p);
}
void* memalign(size_t a, size_t n) {
    gProcessAllocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(a, n);
}
void* aligned_alloc(size_t a, size_t n) {
    gProcessAllocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(a, n);
}
int posix_memalign(void** out, size_t a, size_t n) {
    gProcessAllocs.fetch_add(1, std::memory_order_relaxed);
    void* p = __libc_memalign(a, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr const char* kChildEnv = "GS_RENDER_BENCH_CHILD";

// ---- window -------------------------------------------------------------------------------

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool Open() {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
        // The game's own context attributes and window flags.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow(
            "render bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
            SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
        if (!window) return false;
        context = SDL_GL_CreateContext(window);
        if (!context) return false;
        SDL_GL_SetSwapInterval(0);  // measure the work, not the display's pace
        return true;
    }
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};
Window* gWindow = nullptr;

void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
}

// ---- the screens --------------------------------------------------------------------------

// The game's own scene, driven by the play-through scripts' steps to each screen.
constexpr const char* kToStart = "frames 245\n";
constexpr const char* kToQuitPrompt = "frames 245\nkey back\nwait 0.2\n";
constexpr const char* kToLoadout = R"(frames 245
tap Canvas/StartScreen/TitleCard/PlayButton
wait 1.4
tap Workshop/LoadoutButton
wait 0.3
tap DialogCanvas/IntroPopup/Frame/OkButton
wait 0.8
)";
// Held down over the workshop until the sparks fly.
constexpr const char* kHoldToGrind = R"(press 640 330
wait 1.5
)";
// Held through the countdown with the one-handed grip: the warning names the grip.
constexpr const char* kToWarning = R"(press 640 330
wait 4.5
release
wait 0.3
)";
// Carried on past the warning into the accident, and its outcome screen once the interstitial
// that follows it has closed by itself.
constexpr const char* kToOutcome = R"(tap DialogCanvas/WarningPopup/Frame/ContinueButton
wait 0.2
press 640 330
wait 4.2
release
wait 6.2
wait 4.0
)";

enum class ScreenKind { Start, Loadout, Confirmation, Grinding, Warning, Outcome, QuitPrompt };

struct ScreenInfo {
    ScreenKind kind;
    const char* name;  // for --screen and the benchmark's name
    bool still;        // nothing moves: a frame that allocates fails the run
    bool modal;        // a dialog over the scene
};
constexpr ScreenInfo kScreens[] = {
    {ScreenKind::Start, "start", true, false},
    {ScreenKind::Loadout, "loadout", false, false},
    {ScreenKind::Confirmation, "confirmation", true, false},
    {ScreenKind::Grinding, "grinding", true, false},
    {ScreenKind::Warning, "warning", true, true},
    {ScreenKind::Outcome, "outcome", true, false},
    {ScreenKind::QuitPrompt, "quit", true, true},
};

// The game on the engine, the renderer drawing into the window, the script's pointer kept.
struct World {
    eng::Engine engine;
    std::unique_ptr<eng::GlRenderer> renderer;
    app::ScriptContext ctx;
    ScreenKind kind;
    bool keepStill = false;  // no arrow keys on the loadout: its carousel stands
    bool ready = false;
    // The loadout's carousel turns one item a second, right then left, by the arrow keys.
    int64_t frames = 0;
    eng::InputFrame still, rightDown, rightUp, leftDown, leftUp;

    explicit World(ScreenKind k) : kind(k) {
        const app::Options options = benchgame::Options(kWidth, kHeight);
        engine.SetScreenSize(kWidth, kHeight);
        app::InstallServices(engine, options);
        app::BuildScene(engine, options);
        std::string error;
        eng::GlRendererConfig config;
        config.fonts = std::make_shared<eng::SdlTtfFont>("");  // the labels, as the window draws
        config.freeUploadedArt = true;                         // as the window does
        renderer = eng::GlRenderer::Create(config, error);
        if (!renderer) {
            std::fprintf(stderr, "render_bench: %s\n", error.c_str());
            return;
        }
        ctx.engine = &engine;
        ctx.screenWidth = kWidth;
        ctx.screenHeight = kHeight;
        ctx.pointer = {kWidth * 0.5f, kHeight * 0.5f};
        Director* director = Director::SharedDirector.Get();
        if (!director) {
            std::fprintf(stderr, "render_bench: the scene has no director\n");
            return;
        }
        if (!Reach()) return;
        if (kind == ScreenKind::Grinding && !director->isGrinding) {
            std::fprintf(stderr, "render_bench: not grinding after the hold\n");
            return;
        }
        still = ctx.BaseFrame();
        rightDown = ctx.KeyDownFrame(eng::Key::Right);
        rightUp = ctx.KeyUpFrame(eng::Key::Right);
        leftDown = ctx.KeyDownFrame(eng::Key::Left);
        leftUp = ctx.KeyUpFrame(eng::Key::Left);
        ctx.keysHeld.clear();
        // Drawn from here on only: the way there is played headless, which is quicker.
        engine.AddHook(eng::FramePhase::Render,
                       [this] { renderer->Render(engine, kWidth, kHeight); });
        engine.AddHook(eng::FramePhase::EndFrame, [this] {
            Pump();
            if (renderer->Drew()) SDL_GL_SwapWindow(gWindow->window);
        });
        ready = true;
    }
    bool Reach() {
        Director* director = Director::SharedDirector.Get();
        switch (kind) {
            case ScreenKind::Start:
                return Run(kToStart);
            case ScreenKind::QuitPrompt:
                return Run(kToQuitPrompt);
            case ScreenKind::Loadout:
                return Run(kToLoadout);
            case ScreenKind::Confirmation:
                return Run(benchgame::ToConfirmation(false));
            case ScreenKind::Grinding:
                // The countdown outlasts the measurement, so every measured frame is grinding.
                director->timeToAccident = 1e6f;
                return Run(benchgame::ToConfirmation(false)) && Run(benchgame::kIntoGrinding) &&
                       Run(kHoldToGrind);
            case ScreenKind::Warning:
                return Run(benchgame::ToConfirmation(true)) && Run(benchgame::kIntoGrinding) &&
                       Run(kToWarning);
            case ScreenKind::Outcome:
                return Run(benchgame::ToConfirmation(true)) && Run(benchgame::kIntoGrinding) &&
                       Run(kToWarning) && Run(kToOutcome);
        }
        return false;
    }
    bool Run(const std::string& text) {
        app::ParsedScript script;
        std::string error;
        if (!app::ParseScript(text, script, error) || app::RunScript(script, ctx, -1, error) != 0) {
            std::fprintf(stderr, "render_bench: reaching the screen: %s\n", error.c_str());
            return false;
        }
        return true;
    }
    // The frame's input: the pointer as the script left it (held while grinding); on the loadout
    // an arrow key now and then.
    const eng::InputFrame& Input() {
        if (kind != ScreenKind::Loadout || keepStill) return still;
        switch (frames % 120) {
            case 0:
                return rightDown;
            case 1:
                return rightUp;
            case 60:
                return leftDown;
            case 61:
                return leftUp;
            default:
                return still;
        }
    }
    void Frame() {
        engine.Frame(ctx.dt, Input());
        ++frames;
    }
};

const ScreenInfo* FindScreen(const std::string& name) {
    for (const ScreenInfo& s : kScreens)
        if (name == s.name) return &s;
    return nullptr;
}

// The process's resident memory, in KiB (0 when unknown).
long ResidentKib() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1) break;
    std::fclose(f);
    return kib;
}

// The resident memory of this program run on its own for `screen` (a fresh process: what one
// screen's run holds, the window and driver included); 0 when it could not be measured.
long MeasuredKib(const std::string& screen) {
    static std::map<std::string, long> measured;
    if (auto it = measured.find(screen); it != measured.end()) return it->second;
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string cmd = "'" + self + "' --frames 60 --memory --screen " + screen + " 2>/dev/null";
    long kib = 0;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, p))
            std::sscanf(line, "rss_kib %ld", &kib);
        pclose(p);
    }
    return measured[screen] = kib;
}

void BareFrame() {
    Pump();
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.16f, 0.13f, 0.11f, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(gWindow->window);
}

// ---- benchmarks ---------------------------------------------------------------------------

void PerFrame(benchmark::State& state, const char* name, double total) {
    state.counters[name] = total / static_cast<double>(state.iterations());
}

// CPU seconds of the whole process so far, the driver's threads included.
double ProcessCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_BareClearAndSwap(benchmark::State& state) {
    for (int i = 0; i < 10; ++i)
        BareFrame();
    uint64_t process = gProcessAllocs.load();
    const double cpu = ProcessCpu();
    for (auto _ : state)
        BareFrame();
    glFinish();
    PerFrame(state, "process_allocs/frame", static_cast<double>(gProcessAllocs.load() - process));
    PerFrame(state, "process_cpu_us", (ProcessCpu() - cpu) * 1e6);
}

// A still screen as the player's window runs it: the frame's logic every frame, the drawing
// only when the picture changes (here: once), no swap while nothing is drawn. Its process CPU a
// frame against the bare clear and swap's is the CPU a second at the display's rate.
void StillScreen(benchmark::State& state, const ScreenInfo& screen) {
    World w(screen.kind);
    if (!w.ready) {
        state.SkipWithError("the screen was not reached");
        return;
    }
    w.keepStill = true;
    w.renderer->SetSkipUnchanged(true);
    for (int i = 0; i < 30; ++i)
        w.Frame();
    int drawn = 0;
    const double cpu = ProcessCpu();
    for (auto _ : state) {
        w.engine.Frame(w.ctx.dt, w.still);
        drawn += w.renderer->Drew() ? 1 : 0;
    }
    glFinish();
    PerFrame(state, "process_cpu_us", (ProcessCpu() - cpu) * 1e6);
    PerFrame(state, "frames_drawn", drawn);
}

void ScreenFrame(benchmark::State& state, const ScreenInfo& screen) {
    World w(screen.kind);
    if (!w.ready) {
        state.SkipWithError("the screen was not reached");
        return;
    }
    for (int i = 0; i < 30; ++i)  // atlas, layouts, buffers and the lists' capacity settle
        w.Frame();
    benchsupport::AllocMeter allocs;
    uint64_t process = gProcessAllocs.load();
    const double cpu = ProcessCpu();
    double draws = 0, buffers = 0, textures = 0, textureBytes = 0, batches = 0;
    for (auto _ : state) {
        allocs.Begin();
        w.Frame();
        allocs.End();
        const auto& f = w.renderer->LastFrame();
        draws += f.drawCalls;
        buffers += f.bufferUploads;
        textures += f.textureUploads;
        textureBytes += static_cast<double>(f.textureUploadBytes);
        batches += static_cast<double>(w.renderer->LastList().batches.size());
    }
    glFinish();
    // Every thread's CPU, the rasteriser's included: less swayed by a busy machine than the time.
    PerFrame(state, "process_cpu_us", (ProcessCpu() - cpu) * 1e6);
    PerFrame(state, "process_allocs/frame", static_cast<double>(gProcessAllocs.load() - process));
    PerFrame(state, "draw_calls", draws);
    PerFrame(state, "buffer_uploads", buffers);
    PerFrame(state, "texture_uploads", textures);
    PerFrame(state, "texture_upload_bytes", textureBytes);
    PerFrame(state, "batches", batches);
    PerFrame(state, "engine_alloc_bytes", static_cast<double>(allocs.Made().bytes));
    // The pixels shaded, from the draw lists of two seconds of frames after the timed ones (the
    // count is not free; the loadout's turns come into it), and the most draws among them.
    constexpr int kCounted = 120;
    double screens = 0, covered = 0, mostDraws = 0;
    for (int i = 0; i < kCounted; ++i) {
        w.Frame();
        screens += w.renderer->LastCost().Screens(kWidth, kHeight);
        covered += w.renderer->LastCovered().Screens(kWidth, kHeight);
        mostDraws = std::max(mostDraws, static_cast<double>(w.renderer->LastFrame().drawCalls));
    }
    state.counters["screens_shaded"] = screens / kCounted;
    state.counters["screens_covered"] = covered / kCounted;
    state.counters["most_draw_calls"] = mostDraws;
    const long bare = MeasuredKib("bare"), own = MeasuredKib(screen.name);
    if (bare > 0 && own > 0)
        state.counters["mib_above_bare"] = static_cast<double>(own - bare) / 1024.0;
    state.counters["rss_mib"] = static_cast<double>(ResidentKib()) / 1024.0;
    if (screen.still) benchsupport::ExpectNoAllocations(state, allocs.Made(), "render frame");
}

// ---- start-up -----------------------------------------------------------------------------

// Starts this program again under a virtual X server; returns its exit code.
int UnderXvfb(int argc, char** argv) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
        std::fprintf(stderr, "render_bench: no display and no xvfb-run; nothing measured\n");
        return 1;
    }
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string cmd =
        std::string(kChildEnv) + "=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 " +
        std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24' '" + self + "'";
    for (int i = 1; i < argc; ++i)
        cmd += std::string(" '") + argv[i] + "'";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// Every draw of the last frame's list with the pixels it shades (a mesh: what the depth test
// leaves of it), in screens' worth, the costliest first: where a screen's budget goes.
void PrintCosts(const eng::GlRenderer& renderer) {
    const eng::DrawList& list = renderer.LastList();
    struct Row {
        double screens;
        std::string what;
    };
    std::vector<Row> rows;
    const double screen = static_cast<double>(list.width) * list.height;
    // A mesh's own: what the depth test leaves of it after the ones drawn before it.
    eng::DrawList one = list;
    one.batches.clear();
    one.vertices.clear();
    one.meshes.clear();
    std::vector<float> depth;
    double before = 0;
    for (const eng::DrawList::MeshDraw& d : list.meshes) {
        one.meshes.push_back(d);
        const double upTo = eng::MeasureShaded(one, depth).Pixels();
        rows.push_back(
            {(upTo - before) / screen, "mesh " + (d.mesh ? d.mesh->name : std::string("?"))});
        before = upTo;
    }
    one = list;
    one.meshes.clear();
    for (const eng::DrawList::Batch& b : list.batches) {
        one.batches.assign(1, b);
        const bool world = b.space == eng::DrawList::Space::World;
        rows.push_back({eng::MeasureQuadsFrom(one, 0).Pixels() / screen,
                        std::string(world ? "world" : "screen") + " quads " +
                            std::to_string(b.firstQuad) + "+" + std::to_string(b.quadCount) + " " +
                            (b.texture ? b.texture->name : std::string("white"))});
    }
    std::sort(rows.begin(), rows.end(),
              [](const Row& a, const Row& b) { return a.screens > b.screens; });
    const eng::DrawListCost cost = renderer.LastCost();
    std::printf("shaded %.3f screens (covered %.3f) in %zu draws (backdrop quads %u of %zu)\n",
                cost.Screens(list.width, list.height),
                renderer.LastCovered().Screens(list.width, list.height), cost.draws,
                list.backdropQuads, list.QuadCount());
    for (const Row& r : rows)
        std::printf("  %6.3f  %s\n", r.screens, r.what.c_str());
}

int PlainFrames(int frames, const std::string& screen, bool memory, bool costs) {
    if (screen == "bare") {
        for (int i = 0; i < frames; ++i)
            BareFrame();
    } else {
        const ScreenInfo* info = FindScreen(screen);
        if (!info) {
            std::fprintf(stderr, "render_bench: no screen '%s'\n", screen.c_str());
            return 2;
        }
        // Kept alive while the memory is read: the screen's run as it is.
        auto w = std::make_unique<World>(info->kind);
        if (!w->ready) return 1;
        for (int i = 0; i < frames; ++i)
            w->Frame();
        glFinish();
        if (costs) PrintCosts(*w->renderer);
        if (memory) std::printf("rss_kib %ld\n", ResidentKib());
        return 0;
    }
    glFinish();
    if (memory) std::printf("rss_kib %ld\n", ResidentKib());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // llvmpipe uses as many threads as the machine has cores unless told; fixed, runs compare.
    setenv("LP_NUM_THREADS", "4", 0);
    if (!std::getenv(kChildEnv) && !std::getenv("DISPLAY")) return UnderXvfb(argc, argv);
    bool plain = false, memory = false, costs = false;
    int frames = 0;
    std::string screen = "loadout";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--memory") == 0) memory = true;
        if (std::strcmp(argv[i], "--costs") == 0) costs = true;
        if (i + 1 < argc && std::strcmp(argv[i], "--frames") == 0) {
            plain = true;
            frames = std::atoi(argv[i + 1]);
        }
        if (i + 1 < argc && std::strcmp(argv[i], "--screen") == 0) screen = argv[i + 1];
    }
    if (!plain)
        std::printf("render_bench: %ld cores, LP_NUM_THREADS=%s\n", sysconf(_SC_NPROCESSORS_ONLN),
                    std::getenv("LP_NUM_THREADS"));
    Window window;
    if (!window.Open()) {
        std::fprintf(stderr, "render_bench: no GL ES 3 window: %s\n", SDL_GetError());
        return 1;
    }
    gWindow = &window;
    app::ScriptCommands::RegisterBuiltins();
    app::RegisterUiScriptCommands();
    if (plain) return PlainFrames(frames, screen, memory, costs);
    benchmark::RegisterBenchmark("BM_BareClearAndSwap", BM_BareClearAndSwap)
        ->Unit(benchmark::kMicrosecond);
    std::vector<benchsupport::Ratio> ratios;
    std::vector<benchsupport::Figure> figures;
    for (const ScreenInfo& s : kScreens) {
        const std::string bench = std::string("BM_Screen/") + s.name;
        benchmark::RegisterBenchmark(bench.c_str(), ScreenFrame, s)->Unit(benchmark::kMicrosecond);
        const std::string n = s.name;
        // The loadout and grinding frames kept their earlier, tighter goal.
        const bool tight = s.kind == ScreenKind::Loadout || s.kind == ScreenKind::Grinding;
        ratios.push_back({n + " frame / bare clear and swap", bench, "BM_BareClearAndSwap",
                          tight ? 2.0 : 3.0, ""});
        figures.push_back(
            {n + " pixels shaded, screens", bench, "screens_shaded", s.modal ? 1.3 : 2.0});
        figures.push_back({n + " draw calls, most in a frame", bench, "most_draw_calls", 40});
        figures.push_back({n + " memory above the bare program, MiB", bench, "mib_above_bare", 40});
    }
    for (const char* name : {"start", "loadout"}) {
        const ScreenInfo* s = FindScreen(name);
        const std::string bench = std::string("BM_StillScreen/") + name;
        benchmark::RegisterBenchmark(bench.c_str(), StillScreen, *s)->Unit(benchmark::kMicrosecond);
        ratios.push_back({std::string("still ") + name + " CPU / bare clear and swap", bench,
                          "BM_BareClearAndSwap", 1.2, "process_cpu_us"});
    }
    ratios.push_back({"loadout process allocations / bare", "BM_Screen/loadout",
                      "BM_BareClearAndSwap", 1.0, "process_allocs/frame"});
    return benchsupport::RunBenchmarks(argc, argv, ratios, figures);
}
