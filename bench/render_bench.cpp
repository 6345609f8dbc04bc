// Frame cost of the renderer in a real window of 1280x720 under a virtual X server: the loadout
// and grinding screens drawn by the GL renderer, next to a bare clear and swap of the same
// window in the same run (the floor). Reports draw calls, buffer and texture uploads, the
// engine's heap allocations (the run fails when a steady frame makes one) and the whole
// process's, SDL's and the GL driver's included (reported only: the floor makes some itself).
// Under the software rasteriser what a screen makes above the floor is the driver's own: about
// one block for each draw call's transformed vertices (one per 1024 indices), 64 KiB blocks of
// binned triangles freed after every frame, and one for the frame's single vertex upload.
//
// Run without a display it starts itself again under xvfb-run, with LP_NUM_THREADS fixed (4
// unless set; the software rasteriser's speed follows it). `--frames N --screen NAME` (NAME
// loadout, grinding or bare) draws N frames with no benchmark around them, for measuring the
// whole process from outside (bench/render_floor.sh counts its system calls that way).
//
// The screens are the game's own: its scene is built as the game builds it and driven there
// with the play-through scripts' commands (the loadout with the apron carousel open; the
// grinding view held down, sparks flying).

#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AllocCounter.h"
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
constexpr const char* kToLoadout = R"(frames 245
tap Canvas/StartScreen/TitleCard/PlayButton
wait 1.4
tap Workshop/LoadoutButton
wait 0.3
tap DialogCanvas/IntroPopup/Frame/OkButton
wait 0.8
)";
// A safe loadout through every category and the confirmation, into the grinding view.
constexpr const char* kToConfirmation = R"(frames 245
tap Canvas/StartScreen/TitleCard/PlayButton
wait 1.4
tap Workshop/LoadoutButton
wait 0.3
tap DialogCanvas/IntroPopup/Frame/OkButton
wait 0.5
tap Canvas/LoadoutScreen/Column/Inner/DoneButton
wait 2.2
tap Canvas/LoadoutScreen/Column/Inner/DoneButton
wait 2.2
tap Canvas/LoadoutScreen/Column/Inner/DoneButton
wait 2.2
tap Canvas/LoadoutScreen/Column/Inner/DoneButton
wait 2.2
tap Canvas/LoadoutScreen/Column/Inner/DoneButton
wait 2.2
tap Canvas/LoadoutScreen/Column/Inner/DoneButton
wait 0.5
tap Canvas/LoadoutScreen/Column/Inner/DoneButton
wait 2.5
tap Canvas/LoadoutScreen/ModelView/Controls/ConfirmButton
wait 1.0
)";
// Held down over the workshop until the sparks fly.
constexpr const char* kHoldToGrind = R"(press 640 330
wait 1.5
)";

enum class ScreenKind { Loadout, Grinding };

// The game on the engine, the renderer drawing into the window, the script's pointer kept.
struct World {
    eng::Engine engine;
    std::unique_ptr<eng::GlRenderer> renderer;
    app::ScriptContext ctx;
    bool ready = false;

    explicit World(ScreenKind kind) {
        app::Options options;
        options.headless = true;  // no settings read or written, nothing handed to a browser
        options.screenWidth = kWidth;
        options.screenHeight = kHeight;
        options.screenGiven = true;
        options.seed = 1;
        options.now = "2026-03-02T10:00:00";
        options.systemLanguage = "en";
        // The build copies the game's assets beside the game, one folder up from here.
        options.assetsDir =
            (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "assets")
                .string();
        engine.SetScreenSize(kWidth, kHeight);
        app::InstallServices(engine, options);
        app::BuildScene(engine, options);
        std::string error;
        eng::GlRendererConfig config;
        config.fonts = std::make_shared<eng::SdlTtfFont>("");  // the labels, as the window draws
        renderer = eng::GlRenderer::Create(config, error);
        if (!renderer) {
            std::fprintf(stderr, "render_bench: %s\n", error.c_str());
            return;
        }
        ctx.engine = &engine;
        ctx.screenWidth = kWidth;
        ctx.screenHeight = kHeight;
        ctx.pointer = {kWidth * 0.5f, kHeight * 0.5f};
        // The countdown outlasts the measurement, so every measured frame is grinding.
        Director* director = Director::SharedDirector.Get();
        if (!director) {
            std::fprintf(stderr, "render_bench: the scene has no director\n");
            return;
        }
        director->timeToAccident = 1e6f;
        if (!Run(kind == ScreenKind::Loadout ? kToLoadout : kToConfirmation)) return;
        if (kind == ScreenKind::Grinding) {
            if (!Run(kHoldToGrind)) return;
            if (!director->isGrinding) {
                std::fprintf(stderr, "render_bench: not grinding after the hold\n");
                return;
            }
        }
        // Drawn from here on only: the way there is played headless, which is quicker.
        engine.AddHook(eng::FramePhase::Render,
                       [this] { renderer->Render(engine, kWidth, kHeight); });
        engine.AddHook(eng::FramePhase::EndFrame, [] {
            Pump();
            SDL_GL_SwapWindow(gWindow->window);
        });
        ready = true;
    }
    bool Run(const char* text) {
        app::ParsedScript script;
        std::string error;
        if (!app::ParseScript(text, script, error) || app::RunScript(script, ctx, -1, error) != 0) {
            std::fprintf(stderr, "render_bench: reaching the screen: %s\n", error.c_str());
            return false;
        }
        return true;
    }
    // A steady frame: the pointer as the script left it (held while grinding).
    void Frame() { engine.Frame(ctx.dt, ctx.BaseFrame()); }
};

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

void BM_BareClearAndSwap(benchmark::State& state) {
    for (int i = 0; i < 10; ++i)
        BareFrame();
    uint64_t process = gProcessAllocs.load();
    for (auto _ : state)
        BareFrame();
    glFinish();
    PerFrame(state, "process_allocs/frame", static_cast<double>(gProcessAllocs.load() - process));
}

void ScreenFrame(benchmark::State& state, ScreenKind kind) {
    World w(kind);
    if (!w.ready) {
        state.SkipWithError("the screen was not reached");
        return;
    }
    for (int i = 0; i < 30; ++i)  // atlas, layouts, buffers and the lists' capacity settle
        w.Frame();
    benchsupport::AllocMeter allocs;
    uint64_t process = gProcessAllocs.load();
    double draws = 0, buffers = 0, textures = 0, batches = 0;
    for (auto _ : state) {
        allocs.Begin();
        w.Frame();
        allocs.End();
        const auto& f = w.renderer->LastFrame();
        draws += f.drawCalls;
        buffers += f.bufferUploads;
        textures += f.textureUploads;
        batches += static_cast<double>(w.renderer->LastList().batches.size());
    }
    glFinish();
    PerFrame(state, "process_allocs/frame", static_cast<double>(gProcessAllocs.load() - process));
    PerFrame(state, "draw_calls", draws);
    PerFrame(state, "buffer_uploads", buffers);
    PerFrame(state, "texture_uploads", textures);
    PerFrame(state, "batches", batches);
    PerFrame(state, "engine_alloc_bytes", static_cast<double>(allocs.Made().bytes));
    benchsupport::ExpectNoAllocations(state, allocs.Made(), "render frame");
}

void BM_LoadoutScreenFrame(benchmark::State& state) {
    ScreenFrame(state, ScreenKind::Loadout);
}
void BM_GrindingScreenFrame(benchmark::State& state) {
    ScreenFrame(state, ScreenKind::Grinding);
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

int PlainFrames(int frames, const std::string& screen) {
    if (screen == "bare") {
        for (int i = 0; i < frames; ++i)
            BareFrame();
        return 0;
    }
    World w(screen == "grinding" ? ScreenKind::Grinding : ScreenKind::Loadout);
    if (!w.ready) return 1;
    for (int i = 0; i < frames; ++i)
        w.Frame();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // llvmpipe uses as many threads as the machine has cores unless told; fixed, runs compare.
    setenv("LP_NUM_THREADS", "4", 0);
    if (!std::getenv(kChildEnv) && !std::getenv("DISPLAY")) return UnderXvfb(argc, argv);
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
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0) {
            std::string screen = "loadout";
            for (int j = 1; j + 1 < argc; ++j)
                if (std::strcmp(argv[j], "--screen") == 0) screen = argv[j + 1];
            return PlainFrames(std::atoi(argv[i + 1]), screen);
        }
    benchmark::RegisterBenchmark("BM_BareClearAndSwap", BM_BareClearAndSwap)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_LoadoutScreenFrame", BM_LoadoutScreenFrame)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_GrindingScreenFrame", BM_GrindingScreenFrame)
        ->Unit(benchmark::kMicrosecond);
    return benchsupport::RunBenchmarks(
        argc, argv,
        {{"loadout frame / bare clear and swap", "BM_LoadoutScreenFrame", "BM_BareClearAndSwap",
          2.0, ""},
         {"grinding frame / bare clear and swap", "BM_GrindingScreenFrame", "BM_BareClearAndSwap",
          2.0, ""},
         {"loadout process allocations / bare", "BM_LoadoutScreenFrame", "BM_BareClearAndSwap", 1.0,
          "process_allocs/frame"}});
}
