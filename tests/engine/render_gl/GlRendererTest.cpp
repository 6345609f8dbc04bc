// Draws small scenes with the GL renderer into an offscreen framebuffer and reads the pixels
// back. Each test runs itself again under xvfb-run, so it needs no display of its own.

#include <GLES3/gl3.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl_ttf/SdlTtfFont.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/sdk/SimulatedAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace {

using eng::Rgba;
using eng::Vec2;
using eng::Vec3;

// Window, framebuffer storage, world screen and readback share this one size, so a screen
// coordinate in a test is exactly one pixel read back.
constexpr int kW = 160, kH = 120;
constexpr const char* kChildEnv = "GS_GL_TEST_CHILD";

// Only the presence of the variable counts; its value is not looked at.
bool InChild() {
    return std::getenv(kChildEnv) != nullptr;
}

// Runs the current test in a child under a virtual X server; true when this is the parent.
bool RanUnderXvfb() {
    // The child gets false and goes on into its test body. Without this check it would start a
    // child of its own, and so on without end.
    if (InChild()) return false;
    EXPECT_EQ(std::system("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is not installed";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Resolved here because in the shell that popen starts, /proc/self would name that other
    // process.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // Leaks inside the GL driver and D-Bus are not ours; sanitizer builds ignore them here.
    std::string cmd = std::string(kChildEnv) +
                      "=1 ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 320x240x24' '" +
                      self + "' --gtest_filter=" + info->test_suite_name() + "." + info->name() +
                      " 2>&1";
    // popen hands the line to a shell, which sets the variables for this one command. Sending
    // stderr to stdout brings SDL and sanitizer messages into the captured output too.
    FILE* p = popen(cmd.c_str(), "r");
    EXPECT_NE(p, nullptr);
    if (!p) return true;
    std::string out;
    char buf[512];
    // Reads until the child closes its end. Closing the pipe earlier could cut the child off while
    // it is still writing.
    while (fgets(buf, sizeof buf, p))
        out += buf;
    // pclose returns a wait status, not an exit code, so WIFEXITED has to hold before WEXITSTATUS
    // means anything.
    int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd << "\n" << out;
    // A filter that matched nothing would pass silently.
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
    // True even after a failed expectation: in the parent SetUp has built no world or renderer, so
    // the test body must not run on.
    return true;
}

// Channels run from 0 to 255, so a colour component of 0.5 reads back as about 128.
struct Px {
    int r, g, b, a;
};

// A hidden window with a GLES 3 context, an offscreen target, and a stepped world with UI.
class GlScene : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!InChild()) return;
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window_ = SDL_CreateWindow("gl test", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        context_ = SDL_GL_CreateContext(window_);
        ASSERT_NE(context_, nullptr) << SDL_GetError();
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(2, rb_);
        glBindRenderbuffer(GL_RENDERBUFFER, rb_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
        glBindRenderbuffer(GL_RENDERBUFFER, rb_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kW, kH);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb_[1]);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        std::string error;
        eng::GlRendererConfig config;
        config.fonts = std::make_shared<eng::SdlTtfFont>("");
        renderer_ = eng::GlRenderer::Create(config, error);
        ASSERT_NE(renderer_, nullptr) << error;
        world_ = std::make_unique<test::TestWorld>();
        eng::ui::InstallUiSystem(world_->engine());
        world_->SetScreen(kW, kH);
    }
    void TearDown() override {
        world_.reset();
        renderer_.reset();
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (rb_[0]) glDeleteRenderbuffers(2, rb_);
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (InChild()) SDL_Quit();
    }

    eng::Camera* MakeCamera(Vec3 at, eng::Quat rot = eng::Quat::Identity()) {
        eng::SceneObject* go = world_->Create("Camera");
        go->tag = eng::Camera::kMainCameraTag;
        go->transform().localPosition = at;
        go->transform().localRotation = rot;
        auto* cam = go->Add<eng::Camera>();
        cam->clearColor = {0, 0, 1, 1};
        return cam;
    }
    eng::MeshRenderer* MakeMesh(std::shared_ptr<eng::Mesh> mesh, Vec3 at, Rgba color) {
        eng::SceneObject* go = world_->Create("Mesh");
        go->transform().localPosition = at;
        auto* mr = go->Add<eng::MeshRenderer>();
        mr->mesh = std::move(mesh);
        mr->sharedMaterial = eng::Material::Make("m", eng::Shader::kStandard, color);
        return mr;
    }
    eng::ui::Canvas* MakeCanvas() { return world_->Create("Canvas")->Add<eng::ui::Canvas>(); }
    // An element with its lower-left corner at `min` (screen pixels) of `size`.
    eng::SceneObject* Element(eng::ui::Canvas* canvas, Vec2 min, Vec2 size) {
        eng::SceneObject* go = world_->Create("Element", &canvas->transform());
        eng::ui::RectLayout::Of(*go).Set({0, 0}, {0, 0}, {0, 0}, min, size);
        return go;
    }

    // Steps the world before each render, so changes a test has just made are in the picture. Only
    // the last frame is read back; a larger count serves to let caches age or events arrive.
    void Draw(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world_->Step();
            renderer_->Render(world_->engine(), kW, kH);
        }
        pixels_.assign(static_cast<size_t>(kW) * kH * 4, 0);
        // Rows follow each other without padding, 640 bytes apiece, as the index in At expects.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        // GL keeps an error until it is asked for, so this also catches one raised by the renderer
        // in an earlier frame of this call.
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    // Screen pixels, origin bottom-left.
    Px At(int x, int y) const {
        // Row 0 is the bottom one, as glReadPixels delivers it. At(5, 5) starts at byte (5 * 160 +
        // 5) * 4 = 3220. There is no range check: x must be below kW and y below kH.
        const uint8_t* p = &pixels_[(static_cast<size_t>(y) * kW + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Allows a deviation of 7 in each channel. It means something only in scenes with a camera
    // from MakeCamera, and a pure blue object would count as background too.
    bool IsBackground(int x, int y) const {
        Px p = At(x, y);
        return p.r < 8 && p.g < 8 && p.b > 247;
    }
    // Pixels of a region that are not the blue background.
    int Ink(int x0, int y0, int x1, int y1) const {
        // The upper bounds are excluded, so a single row y is asked for as y to y + 1.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += IsBackground(x, y) ? 0 : 1;
        return n;
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    // Zero is GL's name for no object, which is what TearDown tests for.
    GLuint fbo_ = 0, rb_[2] = {0, 0};
    std::unique_ptr<eng::GlRenderer> renderer_;
    std::unique_ptr<test::TestWorld> world_;
    // The last picture drawn, four bytes a pixel. Each Draw overwrites it, so a test that compares
    // two pictures must copy the first.
    std::vector<uint8_t> pixels_;
};

TEST_F(GlScene, LitBoxUiImageAndLabel) {
    if (RanUnderXvfb()) return;
    MakeCamera({0, 0, -5});
    MakeMesh(eng::Mesh::Box({2, 2, 2}), {0, 0, 0}, {1, 0, 0, 1});
    eng::ui::Canvas* canvas = MakeCanvas();
    Element(canvas, {0, 0}, {20, 20})->Add<eng::ui::Image>();
    auto* label = Element(canvas, {4, 84}, {70, 32})->Add<eng::ui::Text>();
    label->text = "Hi <b>there</b>";
    label->fontSize = 16;
    Draw();

    // The face towards the camera is lit by the key light and the ambient.
    Px c = At(80, 60);
    EXPECT_GT(c.r, 150);
    EXPECT_LT(c.r, 235);
    EXPECT_LT(c.g, 40);
    EXPECT_LT(c.b, 40);
    Px corner = At(5, 5);
    EXPECT_GT(corner.r, 250);
    EXPECT_GT(corner.g, 250);
    EXPECT_GT(corner.b, 250);
    EXPECT_TRUE(IsBackground(150, 20));
    EXPECT_TRUE(IsBackground(80, 110));
    // The label sits in its rectangle and nowhere else.
    EXPECT_GT(Ink(4, 84, 74, 116), 40);
    EXPECT_EQ(Ink(110, 84, 160, 120), 0);
}

TEST_F(GlScene, MaterialTexturesAndUnlitShaders) {
    if (RanUnderXvfb()) return;
    MakeCamera({0, 0, -5});
    eng::MeshRenderer* lit =
        MakeMesh(eng::Mesh::Box({1.5f, 1.5f, 1.5f}), {-1.5f, 0, 0}, {1, 1, 1, 1});
    // Texture and material colour are multiplied: white times green stays green, and the light
    // then darkens it.
    lit->sharedMaterial->mainTexture = eng::Texture::Solid("green", 2, 2, {0, 1, 0, 1});
    eng::MeshRenderer* unlit =
        MakeMesh(eng::Mesh::Box({1.5f, 1.5f, 1.5f}), {1.5f, 0, 0}, {1, 1, 0, 1});
    // The tint {1, 1, 0} times the texture {1, 0.5, 1} gives {1, 0.5, 0}, read back below as 255,
    // 128 and 0 because no light is applied.
    unlit->sharedMaterial = eng::Material::Make("u", eng::Shader::kUnlitTexture, {1, 1, 0, 1});
    unlit->sharedMaterial->mainTexture = eng::Texture::Solid("half", 2, 2, {1, 0.5f, 1, 1});
    Draw();
    Px a = At(45, 60);
    EXPECT_LT(a.r, 20);
    EXPECT_GT(a.g, 150);
    EXPECT_LT(a.g, 235);  // lit, not full
    Px b = At(115, 60);
    EXPECT_GT(b.r, 250);
    EXPECT_NEAR(b.g, 128, 3);
    EXPECT_LT(b.b, 5);
}

// Art still being made behind the splash is drawn plain without a line, and its pixels are
// taken as soon as they come with a new revision; a texture that is simply broken is named.
TEST_F(GlScene, APendingTextureIsTakenOnceItsPixelsCome) {
    if (RanUnderXvfb()) return;
    MakeCamera({0, 0, -5});
    eng::MeshRenderer* box = MakeMesh(eng::Mesh::Box({1.5f, 1.5f, 1.5f}), {0, 0, 0}, {1, 1, 1, 1});
    box->sharedMaterial = eng::Material::Make("u", eng::Shader::kUnlitTexture, {1, 1, 1, 1});
    auto later = std::make_shared<eng::Texture>();
    later->name = "later";
    later->width = later->height = 2;
    later->pending = true;
    box->sharedMaterial->mainTexture = later;
    eng::LogCapture log;
    Draw();
    EXPECT_GT(At(80, 60).g, 250);  // plain white meanwhile
    EXPECT_FALSE(log.Contains("later"));
    auto green = eng::Texture::Solid("green", 2, 2, {0, 1, 0, 1});
    later->pixels = green->pixels;
    later->pending = false;
    ++later->revision;
    Draw();
    EXPECT_LT(At(80, 60).r, 5);
    EXPECT_GT(At(80, 60).g, 250);

    auto broken = std::make_shared<eng::Texture>();
    broken->name = "broken";
    broken->width = broken->height = 2;
    box->sharedMaterial->mainTexture = broken;
    Draw(2);
    EXPECT_EQ(
        log.Count("GlRenderer::TextureFor(): texture 'broken' has no valid pixels; drawn white"),
        1u);
    // Mended later, it is drawn too.
    broken->pixels = green->pixels;
    ++broken->revision;
    Draw();
    EXPECT_LT(At(80, 60).r, 5);
}

// Under an opaque panel over the whole screen (the splash) the first frame draws no mesh, the
// second draws everything once (the driver makes its programs ready while the splash shows),
// later ones none again; the picture is the panel's in every one.
TEST_F(GlScene, ACoveredSceneIsDrawnOnceBehindTheCover) {
    if (RanUnderXvfb()) return;
    MakeCamera({0, 0, -5});
    MakeMesh(eng::Mesh::Box({2, 2, 2}), {0, 0, 0}, {1, 0, 0, 1});
    eng::ui::Canvas* canvas = MakeCanvas();
    Element(canvas, {0, 0}, {kW, kH})->Add<eng::ui::Image>()->color = {0, 1, 0, 1};
    std::vector<size_t> meshes;
    std::vector<std::vector<uint8_t>> pictures;
    for (int frame = 0; frame < 4; ++frame) {
        Draw();
        meshes.push_back(renderer_->MeshesDrawn());
        pictures.push_back(pixels_);
        EXPECT_EQ(renderer_->LastCost().meshPixels > 1.0, frame == 1) << frame;
    }
    EXPECT_EQ(meshes, (std::vector<size_t>{0, 1, 0, 0}));
    for (const auto& p : pictures)
        EXPECT_EQ(p, pictures[0]);
    EXPECT_GT(At(80, 60).g, 250);
    EXPECT_LT(At(80, 60).r, 5);
}

TEST_F(GlScene, ASceneLightReplacesTheDefaultOne) {
    if (RanUnderXvfb()) return;
    MakeCamera({0, 0, -5});
    MakeMesh(eng::Mesh::Box({2, 2, 2}), {0, 0, 0}, {1, 1, 1, 1});
    eng::SceneObject* go = world_->Create("Light");
    auto* light = go->Add<eng::Light>();
    light->color = {1, 0, 0, 1};
    light->ambient = {0, 0, 0.2f, 1};
    struct Case {
        const char* name;
        eng::Quat turn;  // the light shines along its forward
        Px want;
    };
    const Case cases[] = {
        {"straight onto the face", eng::Quat::Identity(), {255, 0, 51, 255}},
        {"from behind the box", eng::Quat::AngleAxis(180, {0, 1, 0}), {0, 0, 51, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        go->transform().localRotation = c.turn;
        Draw();
        Px p = At(80, 60);
        EXPECT_NEAR(p.r, c.want.r, 3);
        EXPECT_NEAR(p.g, c.want.g, 3);
        EXPECT_NEAR(p.b, c.want.b, 3);
    }
    // Without it the warm default light is back: the white face is lit, not red.
    light->SetEnabled(false);
    Draw();
    EXPECT_GT(At(80, 60).g, 150);
}

TEST_F(GlScene, SeeThroughMaterialsBlendOverOpaqueOnes) {
    if (RanUnderXvfb()) return;
    MakeCamera({0, 0, -5});
    // Made first, drawn after the opaque ones anyway.
    eng::MeshRenderer* glass = MakeMesh(eng::Mesh::Box({3, 3, 0.2f}), {0, 0, 0}, {});
    glass->sharedMaterial = eng::Material::Make("glass", eng::Shader::kUnlitColor, {0, 0, 1, 0.5f});
    eng::MeshRenderer* wall = MakeMesh(eng::Mesh::Box({14, 14, 0.2f}), {0, 0, 2}, {});
    wall->sharedMaterial = eng::Material::Make("wall", eng::Shader::kUnlitColor, {1, 0, 0, 1});
    // An opaque block in front of the glass hides it.
    eng::MeshRenderer* block = MakeMesh(eng::Mesh::Box({0.5f, 0.5f, 0.2f}), {-1, 0, -1}, {});
    block->sharedMaterial = eng::Material::Make("block", eng::Shader::kUnlitColor, {0, 1, 0, 1});
    Draw();
    // Half blue over full red gives 128, 0, 128. Had the glass been drawn first, the wall behind
    // it could not show through like this.
    Px through = At(100, 60);
    EXPECT_NEAR(through.r, 128, 3);
    EXPECT_LT(through.g, 3);
    EXPECT_NEAR(through.b, 128, 3);
    // The glass is drawn after the block and still must not tint it, so see-through drawing has to
    // respect the depth the block wrote.
    Px covered = At(56, 60);
    EXPECT_LT(covered.r, 3);
    EXPECT_GT(covered.g, 252);
    EXPECT_LT(covered.b, 3);
    Px beside = At(140, 60);  // the wall alone
    EXPECT_GT(beside.r, 252);
    EXPECT_LT(beside.b, 3);
}

TEST_F(GlScene, ProjectionsAndBackFaces) {
    if (RanUnderXvfb()) return;
    struct Case {
        const char* what;
        Vec3 camAt;
        Vec3 forward;
        bool ortho;
        bool seen;
    };
    // A plane facing up, looked at from above, from below (culled) and from behind the camera.
    const Case cases[] = {
        {"from above", {0, 5, 0}, {0, -1, 0}, false, true},
        {"from below", {0, -5, 0}, {0, 1, 0}, false, false},
        {"ortho from above", {0, 5, 0}, {0, -1, 0}, true, true},
        {"behind the camera", {0, 5, 0}, {0, 1, 0}, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        world_.reset();  // the old engine stops being the current one as it goes
        world_ = std::make_unique<test::TestWorld>();
        eng::ui::InstallUiSystem(world_->engine());
        world_->SetScreen(kW, kH);
        eng::Camera* cam = MakeCamera(k.camAt, eng::Quat::LookAlong(k.forward, {0, 0, 1}));
        if (k.ortho) {
            cam->projection = eng::CameraProjection::Orthographic;
            cam->orthoHalfHeight = 2;
        }
        MakeMesh(eng::Mesh::Plane(2, 2), {0, 0, 0}, {0, 1, 0, 1});
        Draw();
        ASSERT_EQ(eng::Camera::Main(), cam);
        EXPECT_EQ(!IsBackground(80, 60), k.seen);
        if (k.ortho) {
            // Two units tall of four: the middle half of the screen's height.
            EXPECT_FALSE(IsBackground(80, 33));
            EXPECT_TRUE(IsBackground(80, 27));
        }
    }
}

TEST_F(GlScene, SpritesBlendBackToFrontOverMeshes) {
    if (RanUnderXvfb()) return;
    MakeCamera({0, 0, -5});
    MakeMesh(eng::Mesh::Box({4, 4, 0.1f}), {0, 0, 2}, {1, 1, 1, 1});
    auto tex = eng::Texture::Solid("white", 4, 4, Rgba::White());
    auto sprite = eng::Sprite::Make("s", tex, 4);  // one unit square
    auto add = [&](Vec3 at, Rgba color) {
        eng::SceneObject* go = world_->Create("Sprite");
        go->transform().localPosition = at;
        auto* sr = go->Add<eng::SpriteRenderer>();
        sr->sprite = sprite;
        sr->color = color;
    };
    // Made near first: the far one must still be drawn first.
    add({0, 0, -1}, {0, 1, 0, 0.5f});
    add({0, 0, 0}, {1, 0, 0, 1});
    Draw();
    Px c = At(80, 60);
    EXPECT_NEAR(c.r, 128, 12);
    EXPECT_NEAR(c.g, 128, 12);
    EXPECT_LT(c.b, 12);
}

TEST_F(GlScene, FilledImageAndWrappedLabel) {
    if (RanUnderXvfb()) return;
    MakeCamera({0, 0, -5});
    eng::ui::Canvas* canvas = MakeCanvas();
    auto* bar = Element(canvas, {0, 0}, {100, 10})->Add<eng::ui::Image>();
    bar->filled = true;
    bar->SetFillAmount(0.5f);
    auto* wrapped = Element(canvas, {0, 30}, {60, 80})->Add<eng::ui::Text>();
    wrapped->text = "one two three four";
    wrapped->fontSize = 14;
    auto* single = Element(canvas, {80, 30}, {60, 80})->Add<eng::ui::Text>();
    single->text = wrapped->text;
    single->fontSize = 14;
    single->horizontalOverflow = eng::ui::HorizontalOverflow::Overflow;
    single->color = {1, 1, 0, 1};
    Draw();
    EXPECT_FALSE(IsBackground(45, 5));
    EXPECT_TRUE(IsBackground(55, 5));
    // Wrapped: ink well below the first line; overflowing: one line only.
    auto rowsWithInk = [&](int x0, int x1) {
        int rows = 0;
        for (int y = 30; y < 110; ++y)
            rows += Ink(x0, y, x1, y + 1) > 0 ? 1 : 0;
        return rows;
    };
    EXPECT_GT(rowsWithInk(0, 60), 30);
    int one = rowsWithInk(80, 160);
    EXPECT_GT(one, 5);
    EXPECT_LT(one, 20);
    // The overflowing line runs past its rectangle, in the label's colour.
    Px ink{0, 0, 0, 0};
    for (int y = 90; y < 110; ++y)
        for (int x = 80; x < 160; ++x)
            if (At(x, y).r > ink.r) ink = At(x, y);
    EXPECT_GT(ink.r, 200);
    EXPECT_GT(ink.g, 200);
    EXPECT_LT(ink.b, 60);
    EXPECT_GT(Ink(141, 30, 160, 110), 0);

    // Too short for a second line: truncating keeps one, overflowing lets it hang below.
    wrapped->Layout().sizeOffset = {60, 20};
    wrapped->Layout().SetAnchoredPosition({0, 90});
    single->Layout().sizeOffset = {60, 20};
    single->Layout().SetAnchoredPosition({80, 90});
    single->horizontalOverflow = eng::ui::HorizontalOverflow::Wrap;
    single->verticalOverflow = eng::ui::VerticalOverflow::Overflow;
    Draw();
    EXPECT_GT(Ink(0, 90, 60, 110), 0);
    EXPECT_EQ(Ink(0, 20, 60, 90), 0);
    EXPECT_GT(Ink(80, 60, 140, 90), 0);
}

TEST_F(GlScene, LabelsAlignColourRunsAndReuseTheirTextures) {
    if (RanUnderXvfb()) return;
    MakeCamera({0, 0, -5});
    eng::ui::Canvas* canvas = MakeCanvas();
    auto* label = Element(canvas, {0, 0}, {kW, kH})->Add<eng::ui::Text>();
    label->text = "<color=#FF0000>MW</color>";
    label->fontSize = 20;
    label->alignment = eng::ui::TextAlign::BottomRight;
    Draw();
    EXPECT_EQ(Ink(0, 0, kW, kH), Ink(kW / 2, 0, kW, kH / 2));
    EXPECT_GT(Ink(kW - 30, 0, kW, 25), 20);
    int red = 0;
    for (int y = 0; y < 25; ++y)
        for (int x = kW - 30; x < kW; ++x)
            red += At(x, y).r > 200 && At(x, y).g < 40 ? 1 : 0;
    EXPECT_GT(red, 10);
    EXPECT_EQ(renderer_->CachedTexts(), 1u);
    Draw(3);
    EXPECT_EQ(renderer_->CachedTexts(), 1u);
    label->alignment = eng::ui::TextAlign::TopLeft;
    label->text = "MW";
    Draw();
    EXPECT_EQ(renderer_->CachedTexts(), 1u);  // same text and style: same texture, now white
    EXPECT_EQ(Ink(0, 0, kW, kH), Ink(0, kH / 2, kW / 2, kH));
    label->text = "<b>MW</b>";
    Draw();
    EXPECT_EQ(renderer_->CachedTexts(), 2u);
}

TEST_F(GlScene, MeshesUploadOnceAndGoWhenDropped) {
    if (RanUnderXvfb()) return;
    MakeCamera({0, 0, -5});
    // Three renderers share this one mesh, so it must be uploaded once, not three times.
    auto box = eng::Mesh::Box();
    eng::MeshRenderer* a = MakeMesh(box, {-2, 0, 0}, {1, 0, 0, 1});
    eng::MeshRenderer* b = MakeMesh(box, {2, 0, 0}, {0, 1, 0, 1});
    eng::MeshRenderer* far = MakeMesh(box, {30, 0, 0}, {1, 1, 1, 1});  // out of view
    Draw(2);
    EXPECT_EQ(renderer_->CachedMeshes(), 1u);
    // The third renderer, at x = 30, is skipped because it is outside the view.
    EXPECT_EQ(renderer_->MeshesDrawn(), 2u);
    EXPECT_FALSE(IsBackground(34, 60));
    EXPECT_FALSE(IsBackground(126, 60));
    // These four statements drop each reference the test holds to the box. If one were left, the
    // box would still be in use and could rightly stay cached beside the sphere.
    a->mesh.reset();
    far->mesh.reset();
    b->mesh = eng::Mesh::Sphere();
    box.reset();
    Draw(130);  // past a sweep
    EXPECT_EQ(renderer_->CachedMeshes(), 1u);
    EXPECT_TRUE(IsBackground(34, 60));
    EXPECT_FALSE(IsBackground(126, 60));
}

TEST_F(GlScene, MergedPartsDrawThePixelsTheyDrawOnTheirOwn) {
    if (RanUnderXvfb()) return;
    MakeCamera({0, 1, -6}, eng::Quat::Euler(10, 0, 0));
    eng::SceneObject* root = world_->Create("Set");
    root->transform().localPosition = {0.3f, -0.2f, 0.5f};
    root->transform().localRotation = eng::Quat::Euler(0, 35, 0);
    root->transform().localScale = {1.2f, 0.9f, 1.1f};
    auto* batch = root->Add<eng::StaticBatch>();
    const Rgba colours[] = {{0.9f, 0.2f, 0.1f, 1}, {0.2f, 0.7f, 0.3f, 1}, {0.8f, 0.8f, 0.1f, 1}};
    for (int i = 0; i < 3; ++i) {
        eng::MeshRenderer* r =
            MakeMesh(i == 1 ? eng::Mesh::Sphere(0.7f) : eng::Mesh::Box({1, 1.4f, 0.8f}),
                     {-1.6f + 1.6f * static_cast<float>(i), 0, 0}, colours[i]);
        r->transform().SetParent(&root->transform());
        r->transform().localRotation = eng::Quat::Euler(0, 0, 20.0f * static_cast<float>(i));
    }
    MakeMesh(eng::Mesh::Box({4, 0.2f, 2}), {0, -1, 0}, {0.6f, 0.5f, 0.4f, 1})
        ->transform()
        .SetParent(&root->transform());
    eng::MeshRenderer* glow =
        MakeMesh(eng::Mesh::Box({0.5f, 0.5f, 0.5f}), {0, 1.2f, 0}, {1, 1, 1, 1});
    glow->sharedMaterial = eng::Material::Make("g", eng::Shader::kUnlitColor, {1, 0.9f, 0.6f, 1});
    glow->transform().SetParent(&root->transform());
    Draw();
    const std::vector<uint8_t> merged = pixels_;
    EXPECT_EQ(renderer_->MeshesDrawn(), 2u);  // lit, unlit
    EXPECT_GT(Ink(0, 0, kW, kH), kW * kH / 10);
    batch->SetEnabled(false);
    Draw();
    EXPECT_EQ(renderer_->MeshesDrawn(), 5u);
    int off = 0, worst = 0;
    for (size_t i = 0; i < pixels_.size(); ++i) {
        int d = std::abs(static_cast<int>(pixels_[i]) - static_cast<int>(merged[i]));
        off += d > 0;
        worst = std::max(worst, d);
    }
    // The same triangles, positions and normals rounded a little differently on the way.
    EXPECT_LE(worst, 2) << off;
    EXPECT_LT(off, kW * kH / 200);
}

TEST_F(GlScene, ParticlesAddLight) {
    if (RanUnderXvfb()) return;
    MakeCamera({0, 0, -5});
    eng::SceneObject* go = world_->Create("Sparks");
    auto* e = go->Add<eng::ParticleEmitter>();
    e->rate = 0;
    e->speedMin = e->speedMax = 0;
    e->gravity = {};
    e->lifetimeMin = e->lifetimeMax = 10;
    e->startSize = e->endSize = 2;
    e->startColor = e->endColor = {1, 0, 0, 1};
    e->Emit(1);
    Draw();
    Px c = At(80, 60);
    EXPECT_GT(c.r, 200);  // added onto the blue
    EXPECT_GT(c.b, 247);
}

TEST_F(GlScene, UnusedLabelTexturesAreLetGo) {
    if (RanUnderXvfb()) return;
    eng::ui::Canvas* canvas = MakeCanvas();
    auto* label = Element(canvas, {0, 0}, {kW, kH})->Add<eng::ui::Text>();
    label->text = "first";
    Draw();
    label->text = "second";
    Draw();
    EXPECT_EQ(renderer_->CachedTexts(), 2u);
    Draw(700);
    EXPECT_EQ(renderer_->CachedTexts(), 1u);
    // No camera: the screen shows the renderer's own colour under the UI.
    Px p = At(kW - 1, 0);
    EXPECT_EQ(p.r, 41);
    EXPECT_EQ(p.g, 33);
    EXPECT_EQ(p.b, 28);
}

TEST_F(GlScene, AdsDrawOverEverythingAndTheCloseControlClosesTheInterstitial) {
    if (RanUnderXvfb()) return;
    eng::SimulatedAdConfig config;
    config.latencySeconds = 0;
    auto ads = std::make_shared<eng::SimulatedAdNetwork>(config);
    eng::ProvideService<eng::AdNetwork>(world_->engine(), ads);
    // The game: a red screen with a button over its middle.
    eng::ui::Canvas* canvas = MakeCanvas();
    Element(canvas, {0, 0}, {kW, kH})->Add<eng::ui::Image>()->color = {1, 0, 0, 1};
    eng::SceneObject* middle = Element(canvas, {40, 40}, {80, 40});
    middle->Add<eng::ui::Image>()->color = {0, 1, 0, 1};
    int clicks = 0;
    middle->Add<eng::ui::Button>()->OnClick.Add([&] { ++clicks; });
    auto isRed = [&](int x, int y) {
        Px p = At(x, y);
        return p.r > 247 && p.g < 8 && p.b < 8;
    };
    auto isBannerYellow = [&](int x, int y) {
        Px p = At(x, y);
        return p.r > 230 && p.g > 200 && p.g < 230 && p.b > 60 && p.b < 95;
    };
    auto tap = [&](Vec2 at) {
        world_->Press(at);
        Draw();
        world_->Release();
        Draw();
    };

    auto banner = ads->CreateBanner("unit-b", eng::AdSize::Banner, eng::AdPosition::Bottom);
    banner->LoadAd({});
    banner->Show();
    Draw(2);
    const float strip = ads->BannerHeight(eng::AdSize::Banner, kW, kH);
    ASSERT_EQ(strip, 50);
    EXPECT_TRUE(isBannerYellow(100, 5));
    EXPECT_TRUE(isBannerYellow(100, 48));
    EXPECT_TRUE(isRed(5, 52)) << "the game above the strip";
    EXPECT_TRUE(isRed(5, 115));

    auto ad = ads->CreateInterstitial("unit-i");
    bool closed = false;
    ad->OnAdClosed.Add([&] { closed = true; });
    ad->LoadAd({});
    Draw(2);
    ad->Show();
    Draw(2);
    ASSERT_TRUE(ads->InterstitialShowing());
    // Everything is covered: a dark backdrop around a card, the close control top right.
    const eng::SimulatedAdLayout l = eng::SimulatedAdLayout::For(kW, kH);
    Px backdrop = At(4, 60);
    EXPECT_LT(backdrop.r + backdrop.g + backdrop.b, 60);
    EXPECT_TRUE(isBannerYellow(30, 30)) << "the card, over the banner strip too";
    const int cx = static_cast<int>(l.closeControl.x + l.closeControl.width / 2);
    const int cy = static_cast<int>(l.closeControl.y + l.closeControl.height / 2);
    Px cross = At(cx, cy);
    EXPECT_GT(cross.r + cross.g + cross.b, 700);
    Px closeCorner =
        At(static_cast<int>(l.closeControl.x) + 1, static_cast<int>(l.closeControl.y) + 1);
    EXPECT_LT(closeCorner.r, 90);

    // A tap on the card reaches neither the game's button nor the close control.
    tap({80, 60});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(ads->InterstitialShowing());
    // The close control closes it; the event follows, and the game is seen again.
    tap({static_cast<float>(cx), static_cast<float>(cy)});
    Draw();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(ads->InterstitialShowing());
    EXPECT_TRUE(isRed(5, 115));
    EXPECT_TRUE(isBannerYellow(100, 5));
    EXPECT_EQ(clicks, 0);
    tap({80, 60});
    EXPECT_EQ(clicks, 1) << "the game has its input back";
}

// What holds still (the box, the panel under the fading square) is drawn once into a texture
// and laid down again; the picture is the one a renderer drawing everything would make.
TEST_F(GlScene, WhatHoldsStillIsLaidDownAgainAsItWasDrawn) {
    if (RanUnderXvfb()) return;
    // A wall over the whole view and a box in front of it: more than a screen to shade.
    MakeCamera({0, 0, -5});
    MakeMesh(eng::Mesh::Box({30, 30, 1}), {0, 0, 4}, {0.3f, 0.4f, 0.5f, 1});
    MakeMesh(eng::Mesh::Box({2, 2, 2}), {0, 0, 0}, {1, 0, 0, 1});
    eng::ui::Canvas* canvas = MakeCanvas();
    Element(canvas, {10, 10}, {140, 60})->Add<eng::ui::Image>()->color = {0.1f, 0.1f, 0.1f, 0.6f};
    auto* fading = Element(canvas, {30, 30}, {40, 40})->Add<eng::ui::Image>();
    const auto step = [&](float alpha) {
        fading->color = {1, 1, 0, alpha};
        world_->Step();
        renderer_->Render(world_->engine(), kW, kH);
    };
    step(0.2f);
    const double everything = renderer_->LastCost().Screens(kW, kH);
    for (int i = 0; i < 4; ++i)
        step(0.3f + 0.1f * static_cast<float>(i));
    // One screen laid down, then the fading square alone.
    const eng::DrawListCost cost = renderer_->LastCost();
    EXPECT_NEAR(cost.Screens(kW, kH), 1.0 + 40.0 * 40.0 / (kW * kH), 1e-3);
    EXPECT_LT(cost.Screens(kW, kH), everything);
    EXPECT_EQ(renderer_->LastFrame().drawCalls, 2);
    Draw(0);
    const std::vector<uint8_t> reused = pixels_;
    std::string error;
    auto fresh = eng::GlRenderer::Create({}, error);
    ASSERT_NE(fresh, nullptr) << error;
    fresh->Render(world_->engine(), kW, kH);
    EXPECT_EQ(fresh->LastFrame().drawCalls, 3);
    Draw(0);
    // The colours; the texture holds none of the target's alpha.
    int differ = 0;
    for (size_t i = 0; i < pixels_.size(); ++i)
        differ += i % 4 != 3 && pixels_[i] != reused[i];
    EXPECT_EQ(differ, 0);
    // Once the square has held still for a while it joins the texture: one screen, one draw.
    for (int i = 0; i < eng::GlRenderer::kBackdropGrowFrames + 1; ++i)
        step(0.6f);
    EXPECT_NEAR(renderer_->LastCost().Screens(kW, kH), 1.0, 1e-9);
    EXPECT_EQ(renderer_->LastFrame().drawCalls, 1);
    Draw(0);
    const std::vector<uint8_t> whole = pixels_;
    fresh->Render(world_->engine(), kW, kH);
    Draw(0);
    differ = 0;
    for (size_t i = 0; i < pixels_.size(); ++i)
        differ += i % 4 != 3 && pixels_[i] != whole[i];
    EXPECT_EQ(differ, 0);
    // Something behind moving draws it all again.
    MakeMesh(eng::Mesh::Box({0.5f, 0.5f, 0.5f}), {1, 1, -1}, {0, 1, 0, 1});
    step(0.7f);
    EXPECT_EQ(renderer_->LastFrame().drawCalls, 4);
    EXPECT_NEAR(renderer_->LastCovered().Screens(kW, kH),
                eng::MeasureDrawList(renderer_->LastList()).Screens(kW, kH), 1e-9);
    std::vector<float> depth;
    EXPECT_NEAR(renderer_->LastCost().Screens(kW, kH),
                eng::MeasureShaded(renderer_->LastList(), depth).Screens(kW, kH), 1e-9);
}

// A room's floor and wall drawn late, after what stands in front of them, make the very picture
// drawing them first made, even where a part lies flush with them (the same depth) and the
// order alone decides: and the depth test spares the pixels the parts hide.
TEST_F(GlScene, EnclosingPartsDrawnLateLeaveThePictureAsItWas) {
    if (RanUnderXvfb()) return;
    MakeCamera({0.5f, 1.5f, -6}, eng::Quat::Euler(12, -5, 0));
    eng::SceneObject* root = world_->Create("Room");
    auto* batch = root->Add<eng::StaticBatch>();
    auto part = [&](std::shared_ptr<eng::Mesh> mesh, Vec3 at, Rgba colour) {
        MakeMesh(std::move(mesh), at, colour)->transform().SetParent(&root->transform());
    };
    part(eng::Mesh::Box({12, 0.2f, 12}), {0, -1.1f, 2}, {0.5f, 0.45f, 0.4f, 1});  // floor
    part(eng::Mesh::Box({12, 8, 0.2f}), {0, 2.8f, 3}, {0.7f, 0.7f, 0.75f, 1});    // wall
    // A board flush with the wall's face, a block standing on the floor, a crate in the room.
    part(eng::Mesh::Box({2, 1.5f, 0.2f}), {-1, 1.5f, 3}, {0.2f, 0.5f, 0.2f, 1});
    part(eng::Mesh::Box({1, 1, 1}), {1.5f, -0.5f, 1}, {0.8f, 0.3f, 0.1f, 1});
    part(eng::Mesh::Box({0.8f, 0.8f, 0.8f}), {-0.5f, -0.6f, 0}, {0.2f, 0.3f, 0.8f, 1});
    Draw();
    const std::vector<uint8_t> first = pixels_;
    std::vector<float> depth;
    const double before = eng::MeasureShaded(renderer_->LastList(), depth).Pixels();
    batch->enclosingShare = 0.5f;
    Draw();
    ASSERT_EQ(renderer_->LastList().meshes.size(), 2u);
    EXPECT_TRUE(renderer_->LastList().meshes[1].late);
    EXPECT_EQ(pixels_, first);
    EXPECT_LT(eng::MeasureShaded(renderer_->LastList(), depth).Pixels(), before);
}

}  // namespace

// With the game's house advertisement set, the ads show its pictures (the banner's in the
// ad's place, the card's keeping its 3:4 shape) and the label's dark tab at their top left.
TEST_F(GlScene, AHouseAdShowsItsPicturesAndItsLabelsTab) {
    if (RanUnderXvfb()) return;
    eng::SimulatedAdConfig config;
    config.latencySeconds = 0;
    auto ads = std::make_shared<eng::SimulatedAdNetwork>(config);
    eng::ProvideService<eng::AdNetwork>(world_->engine(), ads);
    ads->houseAd.banner = eng::Texture::Solid("TestBanner", 8, 2, {0, 0, 1, 1});
    ads->houseAd.card = eng::Texture::Solid("TestCard", 3, 4, {0, 1, 0, 1});
    eng::ui::Text* label = world_->Create("AdLabel")->Add<eng::ui::Text>();
    label->text = "Ad";
    ads->houseAd.label = label;
    MakeCanvas();
    auto isBlue = [&](int x, int y) {
        Px p = At(x, y);
        return p.b > 247 && p.r < 8 && p.g < 8;
    };
    auto isGreen = [&](int x, int y) {
        Px p = At(x, y);
        return p.g > 247 && p.r < 8 && p.b < 8;
    };
    auto isTab = [&](int x, int y) {
        Px p = At(x, y);
        return p.r < 40 && p.g < 40 && p.b < 64;  // over the blue picture
    };
    auto banner = ads->CreateBanner("unit-b", eng::AdSize::Banner, eng::AdPosition::Bottom);
    banner->LoadAd({});
    banner->Show();
    Draw(2);
    const eng::SimulatedAdLayout l = eng::SimulatedAdLayout::For(kW, kH);
    const int bx = static_cast<int>(l.banner.x), by = static_cast<int>(l.banner.y);
    const int bw = static_cast<int>(l.banner.width), bh = static_cast<int>(l.banner.height);
    EXPECT_TRUE(isBlue(bx + bw - 3, by + 3)) << "the banner's picture";
    // Left of the label's text, inside its tab.
    EXPECT_TRUE(isTab(bx + 4, by + bh - 6)) << "the label's tab, top left";
    EXPECT_FALSE(isTab(bx + 4, by + 6));
    EXPECT_TRUE(isBlue(bx + bw - 3, by + bh - 3));

    auto ad = ads->CreateInterstitial("unit-i");
    ad->LoadAd({});
    Draw(2);
    ad->Show();
    Draw(2);
    ASSERT_TRUE(ads->InterstitialShowing());
    EXPECT_TRUE(isGreen(kW / 2, kH / 2 - kH / 4)) << "the card's picture in the middle";
    Px backdrop = At(2, kH / 2);
    EXPECT_LT(backdrop.r + backdrop.g + backdrop.b, 60) << "the backdrop beside the card";
}
