// Frame cost of the renderer in a real window of 1280x720 under a virtual X server: the loadout
// and grinding screens drawn by the GL renderer, next to a bare clear and swap of the same
// window in the same run (the floor). Reports draw calls, buffer and texture uploads, the
// engine's heap allocations (the run fails when a steady frame makes one) and the whole
// process's, SDL's and the GL driver's included (reported only: the floor makes some itself).
//
// Run without a display it starts itself again under xvfb-run, with LP_NUM_THREADS fixed (4
// unless set; the software rasteriser's speed follows it). `--frames N --screen NAME` (NAME
// loadout, grinding or bare) draws N frames with no benchmark around them, for measuring the
// whole process from outside (bench/render_floor.sh counts its system calls that way).
//
// The screens are built here in the shape of the game's own (31 meshes, 60 images, 30 labels
// on the loadout) until the designer's scene builder can build them; each screen is one
// builder function below, so it switches over by calling that instead.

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
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SceneSystems.h"
#include "engine/render/Sprite.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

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

std::shared_ptr<eng::Sprite> Picture(const std::string& name, eng::Rgba color, int size) {
    auto tex = eng::Texture::Solid(name, size, size, color);
    // A lighter rim, so the picture is not a flat block.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (x < 3 || y < 3 || x >= size - 3 || y >= size - 3)
                std::memset(&tex->pixels[static_cast<size_t>(y * size + x) * 4], 230, 3);
    return eng::Sprite::Make(name, tex);
}

struct Screen {
    std::vector<eng::ui::Image*> bars;   // filled images that move every frame
    std::vector<eng::Transform*> spins;  // meshes that turn every frame
};

// The workshop both screens share: a camera and `meshes` lit meshes of a few kinds.
void Workshop(eng::Scene& scene, int meshes, Screen& s) {
    eng::GameObject* cam = scene.CreateObject("Main Camera");
    cam->tag = eng::Camera::kMainCameraTag;
    cam->transform().localPosition = {0, 1.5f, -9};
    cam->AddComponent<eng::Camera>()->clearColor = {0.16f, 0.13f, 0.11f, 1};
    const std::shared_ptr<eng::Mesh> kinds[] = {eng::Mesh::Box({1, 1, 1}), eng::Mesh::Sphere(0.5f),
                                                eng::Mesh::Cylinder(0.3f, 1.2f),
                                                eng::Mesh::Capsule(0.3f, 1.4f)};
    for (int i = 0; i < meshes; ++i) {
        eng::GameObject* go = scene.CreateObject("Part" + std::to_string(i));
        go->transform().localPosition = {static_cast<float>(i % 8) - 3.5f,
                                         static_cast<float>(i / 8) * 1.1f - 1, 2};
        auto* mr = go->AddComponent<eng::MeshRenderer>();
        mr->mesh = kinds[i % 4];
        float k = static_cast<float>(i) / static_cast<float>(meshes);
        mr->sharedMaterial = eng::Material::Make("Part", eng::Shader::kStandard,
                                                 {0.4f + 0.6f * k, 0.5f, 0.9f - k, 1});
        if (i % 3 == 0) s.spins.push_back(&go->transform());
    }
}

eng::ui::Canvas* MakeCanvas(eng::Scene& scene) {
    auto* canvas = scene.CreateObject("Canvas")->AddComponent<eng::ui::Canvas>();
    canvas->scaleMode = eng::ui::CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1920, 1080};
    return canvas;
}

eng::GameObject* Element(eng::Scene& scene, eng::Transform& parent, eng::Vec2 at, eng::Vec2 size) {
    eng::GameObject* go = scene.CreateObject("Element", &parent);
    eng::ui::RectLayout::Of(*go).Set({0, 0}, {0, 0}, {0, 0}, at, size);
    return go;
}

eng::ui::Text* Label(eng::Scene& scene, eng::Transform& parent, eng::Vec2 at, eng::Vec2 size,
                     const std::string& text, float fontSize) {
    auto* t = Element(scene, parent, at, size)->AddComponent<eng::ui::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = eng::ui::TextAnchor::MiddleCenter;
    return t;
}

// Carousels of gear with their arrows, labels and ratings: 31 meshes, 60 images, 30 labels.
void BuildLoadoutScreen(eng::Engine& engine, Screen& s) {
    eng::Scene& scene = engine.scene();
    eng::BuildScope build(scene);
    Workshop(scene, 31, s);
    eng::ui::Canvas* canvas = MakeCanvas(scene);
    eng::Transform& root = canvas->transform();
    std::vector<std::shared_ptr<eng::Sprite>> pictures;
    for (int i = 0; i < 12; ++i)
        pictures.push_back(Picture("Item" + std::to_string(i),
                                   {0.2f + 0.06f * static_cast<float>(i), 0.5f, 0.7f, 1}, 96));
    auto arrow = Picture("Arrow", {0.9f, 0.8f, 0.2f, 1}, 48);
    const char* categories[] = {"Apron", "Gloves", "Face protection", "Disc", "Object",
                                "Speed", "Grip"};
    int images = 0, labels = 0;
    for (int c = 0; c < 7; ++c) {
        float y = 960 - static_cast<float>(c) * 130;
        Element(scene, root, {40, y}, {560, 110})->AddComponent<eng::ui::Image>()->color = {0, 0, 0,
                                                                                            0.35f};
        Element(scene, root, {50, y + 30}, {50, 50})->AddComponent<eng::ui::Image>()->sprite =
            arrow;
        Element(scene, root, {540, y + 30}, {50, 50})->AddComponent<eng::ui::Image>()->sprite =
            arrow;
        for (int k = 0; k < 3; ++k)
            Element(scene, root, {120 + static_cast<float>(k) * 140, y + 8}, {96, 96})
                ->AddComponent<eng::ui::Image>()
                ->sprite = pictures[static_cast<size_t>(c + k) % pictures.size()];
        images += 6;
        Label(scene, root, {620, y + 60}, {300, 40}, categories[c], 30);
        Label(scene, root, {620, y + 10}, {300, 40},
              std::string("<b>Rating</b> ") + std::to_string(3 + c % 3) + " of 5", 24);
        Label(scene, root, {940, y + 30}, {260, 50}, "<color=#F0C040>Safe</color> choice", 26);
        labels += 3;
    }
    // Progress of the loadout and the confirm button.
    for (int i = 0; i < 9; ++i) {
        auto* bar = Element(scene, root, {1260, 980 - static_cast<float>(i) * 60}, {600, 24})
                        ->AddComponent<eng::ui::Image>();
        bar->filled = true;
        s.bars.push_back(bar);
        Label(scene, root, {1260, 1008 - static_cast<float>(i) * 60}, {600, 26},
              "Step " + std::to_string(i + 1) + " checked", 20);
        ++images;
        ++labels;
    }
    for (; images < 60; ++images)
        Element(scene, root,
                {1300 + static_cast<float>(images % 6) * 100,
                 120 + static_cast<float>(images / 6) * 10},
                {80, 80})
            ->AddComponent<eng::ui::Image>()
            ->sprite = pictures[static_cast<size_t>(images) % pictures.size()];
    for (; labels < 30; ++labels)
        Label(scene, root, {1300, 60 + static_cast<float>(labels) * 2}, {500, 40},
              "Confirm your gear before you grind", 22);
}

// The grinding view: the workshop, sparks, the held countdown bar and a few labels.
void BuildGrindingScreen(eng::Engine& engine, Screen& s) {
    eng::Scene& scene = engine.scene();
    eng::BuildScope build(scene);
    Workshop(scene, 31, s);
    auto* sparks = scene.CreateObject("Sparks")->AddComponent<eng::ParticleEmitter>();
    sparks->transform().localPosition = {0, 0.5f, 1};
    sparks->rate = 600;
    eng::ui::Canvas* canvas = MakeCanvas(scene);
    eng::Transform& root = canvas->transform();
    auto* bar = Element(scene, root, {560, 80}, {800, 30})->AddComponent<eng::ui::Image>();
    bar->filled = true;
    s.bars.push_back(bar);
    Element(scene, root, {550, 70}, {820, 50})->AddComponent<eng::ui::Image>()->color = {0, 0, 0,
                                                                                         0.4f};
    Label(scene, root, {560, 130}, {800, 50}, "Hold to grind", 34);
    Label(scene, root, {40, 1000}, {600, 50}, "<b>Disc</b> 125 mm, 11000 rpm", 24);
    Label(scene, root, {40, 950}, {600, 50}, "Keep both hands on the grinder", 24);
}

using Builder = void (*)(eng::Engine&, Screen&);

// A world with the engine's systems, a screen and the renderer drawing into the window.
struct World {
    eng::Engine engine;
    std::unique_ptr<eng::GlRenderer> renderer;
    Screen screen;
    eng::InputFrame input;
    int frame = 0;

    explicit World(Builder build) {
        engine.SetScreenSize(kWidth, kHeight);
        eng::InstallSceneSystems(engine);
        eng::ui::InstallUiSystem(engine);
        build(engine, screen);
        std::string error;
        renderer = eng::GlRenderer::Create({}, error);
        if (!renderer) std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        engine.AddHook(eng::FramePhase::Render,
                       [this] { renderer->Render(engine, kWidth, kHeight); });
        input.screenWidth = kWidth;
        input.screenHeight = kHeight;
    }
    // What moves on a steady screen: bars fill, some parts turn.
    void Animate() {
        ++frame;
        float f = static_cast<float>(frame % 240) / 240.0f;
        for (eng::ui::Image* b : screen.bars)
            b->SetFillAmount(f);
        for (eng::Transform* t : screen.spins)
            t->SetLocalEulerAngles({0, static_cast<float>(frame), 0});
    }
    void Frame() {
        Pump();
        Animate();
        engine.Frame(1.0f / 60, input);
        SDL_GL_SwapWindow(gWindow->window);
    }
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

void ScreenFrame(benchmark::State& state, Builder build) {
    World w(build);
    if (!w.renderer) {
        state.SkipWithError("no renderer");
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
    ScreenFrame(state, &BuildLoadoutScreen);
}
void BM_GrindingScreenFrame(benchmark::State& state) {
    ScreenFrame(state, &BuildGrindingScreen);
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
    Builder build = screen == "grinding" ? &BuildGrindingScreen : &BuildLoadoutScreen;
    World w(build);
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
