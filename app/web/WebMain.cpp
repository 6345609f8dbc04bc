// The browser front end: the same services, scene and renderer as the window, driven one
// frame per animation frame of the page (emscripten_set_main_loop) instead of a loop of its
// own, so main returns and the browser stays responsive. The data folder is /data, kept in
// the browser's storage (library.js mounts and saves it); options come from the page's
// address as the desktop's come from its command line.

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/ScreenshotCommand.h"
#include "app/Script.h"
#include "app/Setup.h"
#include "app/TraceSession.h"
#include "app/UiScriptCommands.h"
#include "app/web/Cmi5Web.h"
#include "app/web/PageBridge.h"
#include "app/web/TrainingBridge.h"
#include "app/window/GlScreenshot.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/backend/sdl_mixer/SdlMixerDevice.h"
#include "engine/backend/sdl_ttf/SdlTtfFont.h"
#include "engine/platform/Application.h"
#include "engine/platform/Persistence.h"
#include "engine/platform/Services.h"
#include "engine/render/FontTextMeasurer.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/training/XapiDelivery.h"

// From library.js: a save of the data folder to the browser's storage, coalesced.
extern "C" void gs_web_persist_soon();

namespace {

constexpr float kMaxFrameTime = 0.1f;  // a hidden tab's long gap does not jump the game

struct WebRun {
    app::Options options;
    SDL_Window* window = nullptr;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::FrameRenderer> renderer;
    eng::sdl::InputTranslator events;
    app::ParsedScript script;
    app::ScriptContext ctx;
    std::unique_ptr<app::ScriptRunner> runner;
    app::TraceSession trace;
    std::unique_ptr<app::web::PageBridge> page;
    long framesRun = 0;
    std::vector<std::string> shots;  // asked for by the script, saved when drawn
    bool shotsSaved = true;
    int width = 0, height = 0;
    double last = 0;
    bool over = false;
};

void End(WebRun& run, int code) {
    run.over = true;
    app::CloseTrainingRecord(*run.engine);
    app::web::EndCmi5();
    // The frames stop here: the live statements still waiting go to the data folder's queue
    // (kept in the browser's storage) and are sent at the next visit.
    if (auto* xapi = run.engine->Service<XapiDelivery>())
        xapi->WaitWritten(std::chrono::milliseconds(0));
    gs_web_persist_soon();
    emscripten_cancel_main_loop();
    // The page shows that the run is over; the browser keeps the tab.
    EM_ASM(
        {
            if (Module.onGameOver) Module.onGameOver($0);
        },
        code);
}

// An upright phone: the page asks to turn it, and the game waits (after its first frame, which
// chooses the language the page asks in). What is pressed meanwhile is dropped.
bool HeldByThePage(WebRun& run) {
    if (run.framesRun == 0 || !run.page->HoldsTheGame()) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    run.last = emscripten_get_now() / 1000.0;
    return true;
}

void Frame(void* arg) {
    WebRun& run = *static_cast<WebRun*>(arg);
    if (run.over) return;
    int ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(run.window, &run.width, &run.height);
    SDL_GetWindowSize(run.window, &ww, &wh);
    run.engine->SetScreenSize(run.width, run.height);
    if (run.runner) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        run.ctx.screenWidth = run.width;
        run.ctx.screenHeight = run.height;
        run.page->AfterFrame(*run.engine);
        if (!run.runner->Step()) {
            if (!run.runner->Error().empty())
                std::fprintf(stderr, "grinder-safety: %s\n", run.runner->Error().c_str());
            End(run, run.shotsSaved ? run.runner->ExitCode() : 1);
        }
        return;
    }
    if (HeldByThePage(run)) return;
    run.events.SetScreen(run.width, run.height, ww, wh);
    run.events.BeginFrame();
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e))
        open = run.events.Feed(e) && open;
    const double now = emscripten_get_now() / 1000.0;
    const float dt = std::clamp(static_cast<float>(now - run.last), 1.0f / 240.0f, kMaxFrameTime);
    run.last = now;
    run.engine->Frame(dt, run.events.EndFrame());
    ++run.framesRun;
    run.page->AfterFrame(*run.engine);
    if (!open || run.engine->QuitRequested()) End(run, run.engine->ExitCode());
}

bool LoadScript(WebRun& run) {
    app::ScriptCommands::RegisterBuiltins();
    app::RegisterUiScriptCommands();
    app::RegisterScreenshotCommand();
    std::ifstream in(run.options.script, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    if (!in || !app::ParseScript(ss.str(), run.script, error)) {
        std::fprintf(stderr, "grinder-safety: %s: %s\n", run.options.script.c_str(),
                     in ? error.c_str() : "cannot read the script");
        return false;
    }
    return true;
}

// After the frame is drawn: the pictures the script asked for, into the page's file system
// (where a test reads them back).
void SaveShots(WebRun& run) {
    for (const std::string& shot : run.shots) {
        std::error_code ec;
        const std::filesystem::path dir = std::filesystem::path(shot).parent_path();
        if (!dir.empty()) std::filesystem::create_directories(dir, ec);
        run.shotsSaved = app::SaveGlScreenshot(shot, run.width, run.height) && run.shotsSaved;
    }
    run.shots.clear();
}

}  // namespace

int main(int argc, char** argv) {
    auto* run = new WebRun();  // lives as long as the page
    std::string error;
    if (!app::ParseOptions(argc, argv, run->options, error)) {
        std::fprintf(stderr, "grinder-safety: %s\n", error.c_str());
        return 2;
    }
    app::Options& options = run->options;
    if (options.dataDir.empty()) options.dataDir = "/data";
    if (options.assetsDir.empty()) options.assetsDir = "/assets";
    if (options.fontDir.empty()) options.fontDir = "/fonts";
    if (!options.script.empty() && !LoadScript(*run)) return 2;
    if (!run->trace.Open(options.trace, error)) {
        std::fprintf(stderr, "grinder-safety: %s\n", error.c_str());
        return 2;
    }
    // Every durable write of the data folder is saved to the browser's storage soon after.
    eng::Persistence::SetHook([](const std::string&) { gs_web_persist_soon(); });

    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "grinder-safety: SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    int w = 1280, h = 720;
    emscripten_get_canvas_element_size("#canvas", &w, &h);
    if (options.screenGiven) {
        w = options.screenWidth;
        h = options.screenHeight;
    }
    run->window = SDL_CreateWindow(
        "Grinder Safety", 0, 0, w, h,
        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!run->window || !SDL_GL_CreateContext(run->window)) {
        std::fprintf(stderr, "grinder-safety: no WebGL2 context: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_GetDrawableSize(run->window, &run->width, &run->height);

    run->engine = std::make_unique<eng::Engine>(eng::EngineConfig{options.platform});
    eng::Engine& engine = *run->engine;
    engine.SetScreenSize(run->width, run->height);
    bool sound = true;
    app::web::ApplyCmi5Preferences(options, sound);
    if (auto device = sound ? eng::SdlMixerDevice::Open() : nullptr)
        engine.Provide<eng::AudioDevice>(std::shared_ptr<eng::AudioDevice>(std::move(device)));
    app::InstallServices(engine, options);
    app::web::StartCmi5(engine);  // before the scene: "initialized" comes first
    app::web::ConnectTrainingBridge(engine);
    // New tabs come from the page, inside the press that asked for them.
    eng::ProvideService<eng::Application>(
        engine, std::make_shared<eng::DesktopApplication>(&app::web::PageBridge::OpenTab));
    // A player's page makes the art a few jobs a frame behind the splash's bar; a scripted
    // page makes it first, as the headless runner does.
    // (No art cache: the data folder goes to IndexedDB whole after each save.)
    app::SceneArt art;
    art.behindSplash = options.script.empty();
    app::BuildScene(engine, options, art);

    auto fonts = std::make_shared<eng::SdlTtfFont>(options.fontDir);
    eng::GlRendererConfig glConfig;
    glConfig.fonts = fonts;
    run->renderer = eng::GlRenderer::Create(glConfig, error);
    if (!run->renderer) {
        std::fprintf(stderr, "grinder-safety: renderer: %s\n", error.c_str());
        return 1;
    }
    eng::ProvideService<eng::ui::TextMeasurer>(engine,
                                               std::make_shared<eng::FontTextMeasurer>(fonts));
    engine.AddHook(eng::FramePhase::Render, [run] {
        run->renderer->Render(*run->engine, run->width, run->height);
        SaveShots(*run);
    });

    if (!options.script.empty()) {
        app::SetScreenshotSink([run](const std::string& path) { run->shots.push_back(path); });
        run->ctx.engine = &engine;
        run->ctx.dt = options.dt;
        run->ctx.screenWidth = run->width;
        run->ctx.screenHeight = run->height;
        run->ctx.pointer = {run->width * 0.5f, run->height * 0.5f};
        run->runner = std::make_unique<app::ScriptRunner>(run->script, run->ctx,
                                                          options.frames ? *options.frames : -1);
    }
    // A press is played at once, inside the browser's event; scripted runs keep their frames.
    run->page = std::make_unique<app::web::PageBridge>(engine, [run] {
        if (!run->runner && !run->over) Frame(run);
    });
    run->page->Listen();
    run->last = emscripten_get_now() / 1000.0;
    std::printf("grinder-safety: running in the browser at %dx%d\n", run->width, run->height);
    emscripten_set_main_loop_arg(Frame, run, 0, false);
    return 0;
}
