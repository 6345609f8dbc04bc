// Screenshots of the 3D models: a hidden window's GL context, an offscreen framebuffer, the
// game's GL renderer, and one small scene per shot.

#include "tools/art-preview/ModelShots.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Png.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneSystems.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/scene/art/Art.h"
#include "game/scene/art/GrinderModel.h"
#include "game/scene/art/GripRigs.h"
#include "game/scene/art/WorkerModel.h"
#include "game/scene/art/WorkshopModel.h"

namespace {

// Renders a list of small 3D scenes into an offscreen framebuffer and writes each one as a PNG.
// WriteModelShots opens the GL context, creates one renderer, fills the shot list and passes each
// shot to Take, which builds the scene in a new engine, steps and draws its frames, then calls
// Save to read the pixels back. The picture size is shared through kW and kH: Take must set them
// before Resize, the viewport, the renderer and Save use them, or the buffers and the saved image
// disagree.
int kW = 960, kH = 720;

// Owns SDL, the window, the context and the framebuffer. The null and zero defaults let the
// destructor run correctly after Open has stopped halfway.
struct Gl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint fbo = 0, rb[2] = {0, 0};
    bool Open() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "art-preview: %s\n", SDL_GetError());
            return false;
        }
        // SDL applies these attributes to windows and contexts created afterwards, so they must be
        // set before SDL_CreateWindow.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        // The window exists only to carry a context. Its 64 by 64 size does not limit the
        // pictures, which are drawn into the framebuffer's own storage.
        window =
            SDL_CreateWindow("art preview", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window || !(context = SDL_GL_CreateContext(window))) {
            std::fprintf(stderr, "art-preview: %s\n", SDL_GetError());
            return false;
        }
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(2, rb);
        return Resize();
    }
    // Gives the same two renderbuffers new storage of kW by kH, so it can run again for each shot.
    // It leaves fbo bound, ready for drawing and reading, and returns false when the framebuffer
    // is incomplete.
    bool Resize() {
        glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
        glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kW, kH);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // The order matters: GL objects are deleted while their context still exists, then the context
    // goes, then its window, and SDL shuts down last.
    ~Gl() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (rb[0]) glDeleteRenderbuffers(2, rb);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

bool Save(const std::string& path) {
    // The cast makes the whole product size_t arithmetic. At 960 by 720 it is 2,764,800 bytes.
    std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    app::Image img{kW, kH, {}};
    img.rgba.reserve(px.size());
    // glReadPixels returns the bottom row first, while the image wants the top row first, so rows
    // are copied from last to first. At 960 by 720 the first one copied is row 719, bytes
    // 2,760,960 up to 2,764,800.
    for (int y = kH - 1; y >= 0; --y)
        img.rgba.insert(img.rgba.end(), px.begin() + static_cast<long>(y) * kW * 4,
                        px.begin() + static_cast<long>(y + 1) * kW * 4);
    // Alpha is every fourth byte, starting at index 3. Forcing it to 255 keeps alpha values left
    // by drawing from making parts of the PNG see-through.
    for (size_t i = 3; i < img.rgba.size(); i += 4)
        img.rgba[i] = 255;
    std::string error;
    if (!app::WritePng(path, img, error)) {
        std::fprintf(stderr, "art-preview: %s\n", error.c_str());
        return false;
    }
    std::printf("wrote %s\n", path.c_str());
    return true;
}

// One shot: a fresh engine, the scene `build` makes, `frames` stepped frames, a picture.
struct Shot {
    std::string file;
    eng::Vec3 eye, at;
    float fov = 45;
    std::function<void(eng::Scene&)> build;
    std::function<void()> after;  // before stepping (play states, show gloves)
    int frames = 2;
    // Not constructor parameters: a shot of another size sets them after construction.
    int width = 960, height = 720;
    Shot(std::string f, eng::Vec3 e, eng::Vec3 a, float v, std::function<void(eng::Scene&)> b,
         std::function<void()> then = {}, int n = 2)
        : file(std::move(f)),
          eye(e),
          at(a),
          fov(v),
          build(std::move(b)),
          after(std::move(then)),
          frames(n) {}
};

// The two points must differ, since their difference is normalized into the viewing direction.
eng::Quat Look(eng::Vec3 from, eng::Vec3 to) {
    return eng::Quat::LookAlong((to - from).Normalized(), eng::Vec3::Up());
}

bool Take(Gl& gl, eng::GlRenderer& renderer, const std::string& folder, const Shot& shot) {
    kW = shot.width;
    kH = shot.height;
    if (!gl.Resize()) return false;
    glViewport(0, 0, kW, kH);
    // Local to the call, so the scene and its objects end with the shot. Pointers kept from one
    // shot must not be used in the next.
    eng::Engine engine;
    eng::InstallSceneSystems(engine);
    engine.SetScreenSize(kW, kH);
    art::RegisterAll(eng::AssetRegistry::Current());
    eng::Scene& scene = engine.scene();
    eng::SceneObject* cam = scene.CreateObject("Camera");
    cam->tag = eng::Camera::kMainCameraTag;
    cam->transform().localPosition = shot.eye;
    cam->transform().localRotation = Look(shot.eye, shot.at);
    auto* c = cam->Add<eng::Camera>();
    c->fieldOfView = shot.fov;
    c->nearPlane = 0.05f;
    c->clearColor = {0.2f, 0.16f, 0.13f, 1};
    shot.build(scene);
    // Runs after build because it may use objects that build made. The test is needed because
    // calling an empty std::function throws.
    if (shot.after) shot.after();
    eng::InputFrame input;
    input.screenWidth = kW;
    input.screenHeight = kH;
    // Time advances in fixed steps, so 24 frames show a state 0.4 s in and 10 frames about 0.17 s
    // in. Every step is drawn, and Save gets the last one.
    for (int i = 0; i < shot.frames; ++i) {
        engine.Frame(1.0f / 60.0f, input);
        renderer.Render(engine, kW, kH);
    }
    return Save(folder + "/" + shot.file);
}

// An index that matches no child hides them all.
void ShowOnly(eng::SceneObject* group, int index) {
    for (int i = 0; i < group->transform().ChildCount(); ++i)
        group->transform().Child(i)->sceneObject().SetShown(i == index);
}

}  // namespace

bool WriteModelShots(const std::string& folder) {
    // Declared before the renderer, so it is destroyed after it and the renderer's cleanup still
    // has a context.
    Gl gl;
    if (!gl.Open()) return false;
    std::string error;
    auto renderer = eng::GlRenderer::Create({}, error);
    if (!renderer) {
        std::fprintf(stderr, "art-preview: %s\n", error.c_str());
        return false;
    }
    using eng::Vec3;
    std::vector<Shot> shots;
    // The workshop comes first because its returned spots are where the other models are placed.
    auto fullScene = [](eng::Scene& s) {
        art::Workshop w = art::BuildWorkshop(s, nullptr);
        art::BuildWorker(s, w.modelSpot);
        art::BuildGrinder(s, w.grinderStand);
        art::BuildLoadoutButton(s, w.buttonSpot);
        art::BuildGrindingObject(s, w.viceJaws, 0);
    };
    // A Shot takes a point to look at, not a rotation, so this gives the point one unit ahead
    // along the pose's own +Z. Look turns it back into a direction using world up, so a roll in
    // the pose would be lost.
    auto view = [](art::ViewPose p) {
        Vec3 fwd = p.rotation * Vec3{0, 0, 1};
        return std::tuple{p.position, p.position + fwd, p.fieldOfView};
    };
    {
        auto [e, a, f] = view(art::StartViewPose());
        shots.push_back({"view-start.png", e, a, f, fullScene});
    }
    {
        auto [e, a, f] = view(art::LoadoutViewPose());
        shots.push_back({"view-loadout.png", e, a, f, fullScene});
    }
    // The worker in each apron and face piece, and in each grip with each glove.
    for (int i = 0; i < 3; ++i) {
        // Apron and face piece change together, so three pictures cover three of each but not
        // every pairing.
        shots.push_back({"worker-look" + std::to_string(i) + ".png",
                         {0.9f, 1.25f, -2.6f},
                         {0, 0.95f, 0},
                         45,
                         [i](eng::Scene& s) {
                             art::BuildWorkshop(s, nullptr);
                             art::WorkerModel m = art::BuildWorker(s, nullptr);
                             ShowOnly(m.aprons, i);
                             ShowOnly(m.facePieces, i);
                         }});
    }
    // Starts at 1, so the child at index 0 of poses gets no picture in this loop.
    for (int k = 1; k <= 4; ++k) {
        shots.push_back({"worker-pose" + std::to_string(k) + ".png",
                         {-1.0f, 1.5f, -1.6f},
                         {0, 1.15f, -0.1f},
                         40,
                         [k](eng::Scene& s) {
                             art::BuildWorkshop(s, nullptr);
                             art::WorkerModel m = art::BuildWorker(s, nullptr);
                             ShowOnly(m.poses, k);
                             // Sets the glove choice under every pose, though only pose k is
                             // visible. The choice is (k - 1) % 3, so k = 1, 2, 3, 4 gives 0, 1,
                             // 2, 0. Each pose needs a first child that holds the gloves.
                             for (int n = 0; n < m.poses->transform().ChildCount(); ++n)
                                 ShowOnly(&m.poses->transform().Child(n)->Child(0)->sceneObject(),
                                          (k - 1) % 3);
                         }});
    }
    shots.push_back({"worker-head.png", {0.25f, 1.7f, -0.7f}, {0, 1.62f, 0}, 30, [](eng::Scene& s) {
                         art::BuildWorkshop(s, nullptr);
                         art::BuildWorker(s, nullptr);
                     }});
    shots.push_back(
        {"grinder.png", {0.35f, 0.45f, -0.4f}, {0, 0.14f, -0.06f}, 40, [](eng::Scene& s) {
             art::BuildWorkshop(s, nullptr);
             art::BuildGrinder(s, nullptr, art::SideHandle::Left)->transform().localPosition = {
                 0, 0.15f, 0};
             art::ShowNameplateRpm(7500);
             art::ShowDiscLabel(2);
         }});
    shots.push_back(
        {"grinder-below.png", {0.25f, 0.05f, -0.3f}, {0, 0.12f, 0.0f}, 40, [](eng::Scene& s) {
             art::BuildWorkshop(s, nullptr);
             // Raised to y = 0.2 so that the camera, at y = 0.05, looks up at it.
             art::BuildGrinder(s, nullptr, art::SideHandle::Right)->transform().localPosition = {
                 0, 0.2f, 0};
         }});
    for (int id = 0; id < 3; ++id) {
        // The camera needs the jaw position now, but the workshop is built only later in Take, so
        // it comes from the constant and not from w.viceJaws.
        Vec3 jaw = art::workshop::kViceJaws;
        shots.push_back({"object" + std::to_string(id) + ".png", jaw + Vec3{-0.1f, 0.25f, -0.45f},
                         jaw + Vec3{0.08f, 0.0f, 0}, 40, [id](eng::Scene& s) {
                             art::Workshop w = art::BuildWorkshop(s, nullptr);
                             art::BuildGrindingObject(s, w.viceJaws, id);
                         }});
    }
    shots.push_back(
        {"button.png", {-0.35f, 1.35f, 1.4f}, {-0.1f, 1.2f, 2.2f}, 40, [](eng::Scene& s) {
             art::Workshop w = art::BuildWorkshop(s, nullptr);
             art::BuildLoadoutButton(s, w.buttonSpot);
         }});
    for (int id : {0, 1, 3, 2}) {
        for (const char* state : {"Grinding", "Accident"}) {
            // The rig does not exist until build runs inside Take. Both callbacks hold this shared
            // pointer: build fills it and after reads it. Copies of the shot share it too, and
            // each refills it in its own build before its after runs.
            auto rig = std::make_shared<art::GripRig>();
            auto [e, a, f] = view(art::GrindingViewPose());
            // Compares the text; == on the two char pointers would compare addresses.
            bool grinding = std::string(state) == "Grinding";
            Shot shot{"rig" + std::to_string(id) + "-" + state + ".png",
                      e,
                      a,
                      f,
                      [rig, id](eng::Scene& s) {
                          art::Workshop w = art::BuildWorkshop(s, nullptr);
                          art::BuildGrindingObject(s, w.viceJaws, id % 3);
                          *rig = art::BuildGripRig(s, w.cutPoint, id);
                      },
                      [rig, id, state, grinding] {
                          rig->root->SetShown(true);
                          // Show each glove kind on some rig: leather, rubber, bare.
                          int glove = id % 3;
                          // Glove 0 shows entries 2 and 3, glove 1 shows entries 0 and 1, and
                          // glove 2 shows none. Rig 3 gets glove 0 again, as 3 % 3 is 0.
                          if (glove < 2)
                              for (int k = 0; k < 2; ++k)
                                  rig->controller
                                      ->gloves[static_cast<size_t>(glove == 0 ? 2 + k : k)]
                                      ->SetShown(true);
                          rig->animator->Play(state);
                          if (grinding) rig->sparks->SetShown(true);
                      },
                      grinding ? 24 : 10};
            // Stores a copy, so the changes made below for the wide picture do not affect this
            // one.
            shots.push_back(shot);
            if (id == 0 && grinding) {
                // The same on a wide phone screen: the arms must still leave the picture.
                shot.file = "rig0-Grinding-wide.png";
                // 1200 by 540 is about 2.22 to 1, against 1.33 to 1 for the default size; the eye,
                // target and field of view stay the same.
                shot.width = 1200;
                shot.height = 540;
                shots.push_back(shot);
            }
        }
    }
    // Take stands to the left of && below, so the remaining shots are still made after one fails;
    // the result is true only if all succeed.
    bool ok = true;
    for (const Shot& s : shots)
        ok = Take(gl, *renderer, folder, s) && ok;
    return ok;
}
