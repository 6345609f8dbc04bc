#include "app/window/Windowed.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "app/Png.h"
#include "app/Recording.h"
#include "app/ScreenshotCommand.h"
#include "app/Script.h"
#include "app/Setup.h"
#include "app/TraceSession.h"
#include "app/UiScriptCommands.h"
#include "app/window/GlScreenshot.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/backend/sdl_mixer/SdlMixerDevice.h"
#include "engine/backend/sdl_ttf/SdlTtfFont.h"
#include "engine/core/Log.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/platform/Random.h"
#include "engine/platform/Services.h"
#include "engine/render/FontTextMeasurer.h"
#include "engine/render/gl/GlRenderer.h"

namespace app {

namespace {

constexpr float kMaxFrameTime = 0.1f;  // a stall does not jump the game further than this

// A recorded run fixes what a replay must repeat: the seed, the start time, the screen the
// scene is built for, and the interstitial staying open until the player closes it.
Options RecordedOptions(Options o, int drawableW, int drawableH) {
    if (!o.seed) o.seed = eng::Random::ClockSeed();
    if (o.now.empty())
        o.now = eng::LocalDateTime::FromUnix(static_cast<int64_t>(std::time(nullptr)))
                    .ToText()
                    .substr(0, 19);
    o.screenWidth = drawableW;
    o.screenHeight = drawableH;
    bool closeSet = std::any_of(o.settings.begin(), o.settings.end(), [](const std::string& s) {
        return s.starts_with("ads.close-after=");
    });
    if (!closeSet) o.settings.push_back("ads.close-after=-1");
    return o;
}

struct SdlSession {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~SdlSession() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// A scripted window run: the script's input at a fixed time step instead of the player's,
// every frame drawn, `screenshot FILE` saving the frame it asks for.
bool LoadWindowScript(const Options& options, ParsedScript& script) {
    ScriptCommands::RegisterBuiltins();
    RegisterUiScriptCommands();
    RegisterScreenshotCommand();
    RegisterRecordingCommands();  // a recorded session plays back in the window too
    std::ifstream in(options.script, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "grinder-safety: cannot read script '%s'\n", options.script.c_str());
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    if (!ParseScript(ss.str(), script, error)) {
        std::fprintf(stderr, "grinder-safety: %s: %s\n", options.script.c_str(), error.c_str());
        return false;
    }
    return true;
}

// F11 switches between the window and the whole screen.
bool IsFullscreenToggle(const SDL_Event& e) {
    return e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11;
}

// Events after which the window's picture must be drawn again though nothing in it changed.
bool LosesThePicture(const SDL_Event& e) {
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) return true;
    if (e.type != SDL_WINDOWEVENT) return false;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            return true;
        default:
            return false;
    }
}

// Seconds of one frame of the display the window is on (60 Hz when it does not say).
double DisplayFrame(SDL_Window* window) {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60.0;
}

int64_t MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int RunWindowed(const Options& given) {
    const int64_t begun = MonotonicNs();
    Options options = given;
    if (!options.record.empty() && !options.script.empty()) {
        // What a script plays is in the script already; a recording is of a player.
        std::fprintf(stderr, "grinder-safety: --record records a player, not a --script run\n");
        return 2;
    }
    ParsedScript script;
    if (!options.script.empty() && !LoadWindowScript(options, script)) return 2;
    TraceSession trace;
    std::string traceError;
    if (!trace.Open(options.trace, traceError)) {
        std::fprintf(stderr, "grinder-safety: %s\n", traceError.c_str());
        return 2;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SdlSession sdl;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "grinder-safety: SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    // With no display SDL can settle on a driver that shows nothing: say so rather than run
    // unseen (a driver named in SDL_VIDEODRIVER is the caller's own choice).
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver && !SDL_getenv("SDL_VIDEODRIVER") &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0)) {
        std::fprintf(stderr,
                     "grinder-safety: no display to open a window on (video driver '%s'); "
                     "--headless runs without one\n",
                     driver);
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    int w = options.screenGiven ? options.screenWidth : 1280;
    int h = options.screenGiven ? options.screenHeight : 720;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    // The player may resize it (the interface follows); a scripted run keeps its size.
    if (options.script.empty() && options.screenshot.empty()) flags |= SDL_WINDOW_RESIZABLE;
    sdl.window = SDL_CreateWindow("Grinder Safety", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  w, h, flags);
    if (!sdl.window) {
        std::fprintf(stderr, "grinder-safety: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    sdl.context = SDL_GL_CreateContext(sdl.window);
    if (!sdl.context) {
        std::fprintf(stderr, "grinder-safety: no OpenGL ES 3 context: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(options.screenshot.empty() ? 1 : 0);

    int dw0, dh0;
    SDL_GL_GetDrawableSize(sdl.window, &dw0, &dh0);
    InputRecorder recorder;
    if (!options.record.empty()) {
        options = RecordedOptions(options, dw0, dh0);
        std::string header = RecordingHeader(options);
        header +=
            "# settings: read from the data folder at the start; replay with --data-dir on "
            "a copy of it as it was then\n";
        std::string error;
        if (!recorder.Open(options.record, header, error)) {
            std::fprintf(stderr, "grinder-safety: %s\n", error.c_str());
            return 2;
        }
    }
    eng::Engine engine(eng::EngineConfig{options.platform});
    engine.SetScreenSize(dw0, dh0);
    // Without an output device the engine plays on its silent null device.
    if (auto device = eng::SdlMixerDevice::Open())
        engine.Provide<eng::AudioDevice>(std::shared_ptr<eng::AudioDevice>(std::move(device)));
    InstallServices(engine, options);
    // However the run ends (the player, the frame count, a script running out or failing),
    // the open training run is closed into the record.
    struct RecordCloser {
        eng::Engine& engine;
        ~RecordCloser() { CloseTrainingRecord(engine); }
    } closeRecord{engine};
    // A player's window shows the splash at once and makes the art behind its bar; a scripted
    // or screenshot run makes it all first, so its frames are the headless runner's. Both take
    // what they can from the art cache in the data folder.
    SceneArt art;
    art.behindSplash = options.script.empty() && options.screenshot.empty();
    art.cached = true;
    BuildScene(engine, options, art);

    eng::sdl::InputTranslator events;
    int dw = w, dh = h;
    int64_t screenshotFrame = options.screenshot.empty() ? -1 : options.frames.value_or(1);
    bool screenshotOk = true;
    std::string glError;
    // One font backend for the renderer and the measurer: boxes that grow with their text
    // measure with the fonts the window draws with.
    auto fonts = std::make_shared<eng::SdlTtfFont>(options.fontDir);
    eng::GlRendererConfig glConfig;
    glConfig.fonts = fonts;
    glConfig.freeUploadedArt = true;  // one renderer for the whole run
    std::unique_ptr<eng::GlRenderer> renderer = eng::GlRenderer::Create(glConfig, glError);
    if (!renderer) {
        // A window that cannot draw the game is a failure, not a blank success.
        std::fprintf(stderr, "grinder-safety: renderer: %s\n", glError.c_str());
        return 1;
    }
    eng::ProvideService<eng::ui::TextMeasurer>(engine,
                                               std::make_shared<eng::FontTextMeasurer>(fonts));
    // The set-up is done: whatever the window should have provided and did not is named.
    engine.ExpectService<eng::ui::TextMeasurer>();
    engine.CheckServices();
    std::vector<std::string> shots;  // asked for by the script, saved when drawn
    engine.AddHook(eng::FramePhase::Render, [&] {
        renderer->Render(engine, dw, dh);
        if (engine.time().frameCount == screenshotFrame)
            screenshotOk = SaveGlScreenshot(options.screenshot, dw, dh);
        for (const std::string& shot : shots)
            screenshotOk = SaveGlScreenshot(shot, dw, dh) && screenshotOk;
        shots.clear();
    });

    if (!options.script.empty()) {
        SetScreenshotSink([&](const std::string& path) { shots.push_back(path); });
        SDL_GL_GetDrawableSize(sdl.window, &dw, &dh);
        engine.AddHook(eng::FramePhase::EndFrame, [&] {
            SDL_PumpEvents();
            SDL_GL_SwapWindow(sdl.window);
        });
        ScriptContext ctx;
        ctx.engine = &engine;
        ctx.dt = options.dt;
        ctx.screenWidth = dw;
        ctx.screenHeight = dh;
        ctx.pointer = {dw * 0.5f, dh * 0.5f};
        std::string error;
        int code = RunScript(script, ctx, options.frames ? *options.frames : -1, error);
        SetScreenshotSink(nullptr);
        if (code == 2)
            std::fprintf(stderr, "grinder-safety: %s: %s\n", options.script.c_str(), error.c_str());
        if (!screenshotOk) return 1;
        return code;
    }

    // A player's window draws only when the picture changes: a still screen costs the frame's
    // logic and no drawing, paced to the display's rate without a swap to wait on. (A scripted
    // or screenshot run draws every frame, so its pictures are the frames it names.)
    const bool skipStill = options.screenshot.empty();
    renderer->SetSkipUnchanged(skipStill);
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    float dt = 1.0f / 60.0f;
    for (;;) {
        int ww, wh;
        SDL_GL_GetDrawableSize(sdl.window, &dw, &dh);
        SDL_GetWindowSize(sdl.window, &ww, &wh);
        events.SetScreen(dw, dh, ww, wh);
        events.BeginFrame();
        bool open = true;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (IsFullscreenToggle(e)) {
                bool full = (SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                SDL_SetWindowFullscreen(sdl.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                renderer->Invalidate();
                continue;
            }
            if (LosesThePicture(e)) renderer->Invalidate();
            open = events.Feed(e) && open;
        }
        if (!open) break;
        const eng::InputFrame& input = events.EndFrame();
        recorder.Frame(dt, input);
        const Uint64 start = SDL_GetPerformanceCounter();
        engine.Frame(dt, input);
        if (renderer->Drew()) {
            SDL_GL_SwapWindow(sdl.window);
            if (options.startTimes) {
                // Once: from the program's start to its first presented frame.
                std::printf("start_times begun_ns %lld first_frame_ns %lld\n",
                            static_cast<long long>(begun), static_cast<long long>(MonotonicNs()));
                std::fflush(stdout);
                options.startTimes = false;
            }
        } else {
            // Nothing to present: wait out the rest of a display frame instead of the swap.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                                 static_cast<double>(freq);
            const int rest = static_cast<int>((DisplayFrame(sdl.window) - spent) * 1000.0);
            if (rest > 0) SDL_Delay(static_cast<Uint32>(rest));
        }
        if (engine.QuitRequested()) break;
        if (options.frames && engine.time().frameCount >= *options.frames) break;
        Uint64 now = SDL_GetPerformanceCounter();
        dt = std::clamp(static_cast<float>(now - last) / static_cast<float>(freq), 0.0f,
                        kMaxFrameTime);
        last = now;
    }
    if (!screenshotOk) return 1;
    return engine.QuitRequested() ? engine.ExitCode() : 0;
}

}  // namespace app
