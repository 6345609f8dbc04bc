/*
 * Opens an SDL window with an OpenGL ES 3 context, sets up the engine around it and runs the frame
 * loop until the window closes, the game quits or the requested frame count is reached. In a pass
 * of the loop, the current window size goes to the event collector, which drains SDL's queue into
 * one input frame; the engine then runs that frame, and the result is swapped to the screen.
 * Drawing happens inside the engine's Render phase through a hook, which also takes the
 * screenshot.
 */
#include "app/Windowed.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "app/Png.h"
#include "app/Setup.h"
#include "engine/audio/SdlMixerDevice.h"
#include "engine/core/Log.h"
#include "engine/render/gl/GlRenderer.h"

namespace app {

namespace {

constexpr float kMaxFrameTime = 0.1f;  // a stall does not jump the game further than this

// For an unmapped key `ok` is false and the returned Count is just a filler that the caller must
// not use. Android's back key acts as Escape.
eng::KeyCode MapKey(SDL_Keycode k, bool& ok) {
    ok = true;
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return eng::KeyCode::Escape;
        case SDLK_RETURN:
            return eng::KeyCode::Return;
        case SDLK_SPACE:
            return eng::KeyCode::Space;
        case SDLK_BACKSPACE:
            return eng::KeyCode::Backspace;
        case SDLK_TAB:
            return eng::KeyCode::Tab;
        case SDLK_LEFT:
            return eng::KeyCode::Left;
        case SDLK_RIGHT:
            return eng::KeyCode::Right;
        case SDLK_UP:
            return eng::KeyCode::Up;
        case SDLK_DOWN:
            return eng::KeyCode::Down;
        default:
            ok = false;
            return eng::KeyCode::Count;
    }
}

// Turns SDL's events into one frame's input. A press and release inside one frame are spread
// over two frames, so that a quick click is still seen as a press and then a release.
class EventCollector {
  public:
    // Call before Poll, which copies the size into the frame. The scale turns window units into
    // drawable pixels: a 640 wide window with a 1280 wide drawable gives 2. A zero window size
    // falls back to 1 instead of dividing by zero.
    void SetScreen(int drawableW, int drawableH, int windowW, int windowH) {
        dw_ = drawableW;
        dh_ = drawableH;
        sx_ = windowW > 0 ? static_cast<float>(drawableW) / windowW : 1.0f;
        sy_ = windowH > 0 ? static_cast<float>(drawableH) / windowH : 1.0f;
    }

    // Returns false when the window was closed.
    bool Poll(eng::InputFrame& f) {
        f = eng::InputFrame{};
        f.screenWidth = dw_;
        f.screenHeight = dh_;
        f.mousePosition = mouse_;
        f.mouseLeftPressed = false;
        f.mouseLeftReleased = false;
        // Second half of a quick click: with press and release both arriving in frame 10, frame 10
        // reports pressed and held, and frame 11 reports released.
        if (deferredUp_) {
            f.mouseLeftReleased = true;
            held_ = false;
            deferredUp_ = false;
        }
        // Fingers: ended last frame -> gone; an end held back from last frame -> ended now;
        // the rest -> stationary until an event says otherwise.
        for (auto it = fingers_.begin(); it != fingers_.end();) {
            Finger_& fg = it->second;
            if (fg.pendingEnd) {
                fg.phase = eng::TouchPhase::Ended;
                fg.pendingEnd = false;
            } else if (fg.phase == eng::TouchPhase::Ended) {
                // erase already returns the next finger, so the increment below must be skipped.
                it = fingers_.erase(it);
                continue;
            } else {
                fg.phase = eng::TouchPhase::Stationary;
            }
            ++it;
        }
        bool open = true;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    // The queue is still drained to the end; the caller drops this frame's input
                    // when it sees false.
                    open = false;
                    break;
                case SDL_MOUSEMOTION:
                    // Mouse events that SDL makes up from touches are dropped here and below,
                    // since fingers arrive through their own events and would count twice.
                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                    mouse_ =
                        ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                        break;
                    mouse_ =
                        ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    f.mouseLeftPressed = true;
                    held_ = true;
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                        break;
                    mouse_ =
                        ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    // held_ stays true for the rest of this frame; the next Poll reports the
                    // release and clears it.
                    if (f.mouseLeftPressed)
                        deferredUp_ = true;
                    else if (held_) {
                        // Reported only for a press seen earlier, so a stray button-up yields no
                        // release.
                        f.mouseLeftReleased = true;
                        held_ = false;
                    }
                    break;
                case SDL_MOUSEWHEEL:
                    // Summed over the frame's events: three notches in one frame give 0.3.
                    f.scrollWheel += static_cast<float>(e.wheel.y) * 0.1f;
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP:
                    Finger(e.tfinger, e.type);
                    break;
                case SDL_KEYDOWN: {
                    // Auto-repeat is ignored, so holding a key down counts as one press.
                    if (e.key.repeat) break;
                    bool ok;
                    eng::KeyCode k = MapKey(e.key.keysym.sym, ok);
                    if (ok) f.keysPressed.push_back(k);
                    break;
                }
                default:
                    break;
            }
        }
        // Set again because the events above may have moved the pointer since the frame was
        // started.
        f.mousePosition = mouse_;
        f.mouseLeftHeld = held_;
        for (auto& [id, t] : fingers_)
            f.touches.push_back(t.touch());
        return open;
    }

  private:
    struct Finger_ {
        int id;
        eng::Vec2 pos;
        eng::TouchPhase phase;
        bool pendingEnd = false;
        eng::Touch touch() const { return {id, pos, phase}; }
    };

    // SDL counts y down from the top, the engine up from the bottom. With a 640x360 window on a
    // 1280x720 drawable, (100, 50) becomes (200, 620).
    eng::Vec2 ToScreen(float x, float y) const {
        return {x * sx_, static_cast<float>(dh_) - y * sy_};
    }

    void Finger(const SDL_TouchFingerEvent& t, Uint32 type) {
        // Finger positions come as fractions of the window, so they scale by the drawable size
        // directly: (0.25, 0.25) on 1280x720 becomes (320, 540).
        eng::Vec2 p{t.x * static_cast<float>(dw_), (1.0f - t.y) * static_cast<float>(dh_)};
        SDL_FingerID key = t.fingerId;
        auto it = fingers_.find(key);
        if (type == SDL_FINGERDOWN) {
            // Numbers are handed out in order and not reused during the run, even when SDL reuses
            // its own finger id.
            fingers_[key] = {nextFinger_++, p, eng::TouchPhase::Began};
        } else if (it == fingers_.end()) {
            // A move or lift of a finger whose start was not seen is ignored.
            return;
        } else if (type == SDL_FINGERMOTION) {
            it->second.pos = p;
            // A finger that starts and moves within one frame stays Began at its new position;
            // otherwise the game would miss its start.
            if (it->second.phase != eng::TouchPhase::Began)
                it->second.phase = eng::TouchPhase::Moved;
        } else {
            it->second.pos = p;
            // A finger that began this frame reports its end in the next one.
            if (it->second.phase == eng::TouchPhase::Began)
                it->second.pendingEnd = true;
            else
                it->second.phase = eng::TouchPhase::Ended;
        }
    }

    std::map<SDL_FingerID, Finger_> fingers_;
    int nextFinger_ = 0;
    eng::Vec2 mouse_;
    bool held_ = false;
    bool deferredUp_ = false;
    int dw_ = 0, dh_ = 0;
    float sx_ = 1, sy_ = 1;
};

// Needs the GL context current and the finished frame still in the back buffer. The first factor
// is widened to size_t so the byte count is not computed in int.
bool SaveScreenshot(const std::string& path, int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    std::vector<uint8_t> flipped(img.rgba.size());
    // Rows are packed without padding, as the stride below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    size_t stride = static_cast<size_t>(w) * 4;
    // For a height of 720, the top row of the image is copied from GL row 719.
    for (int y = 0; y < h; ++y)  // GL rows are bottom to top
        std::copy_n(&flipped[stride * (h - 1 - y)], stride, &img.rgba[stride * y]);
    std::string error;
    if (!WritePng(path, img, error)) {
        std::fprintf(stderr, "grinder-safety: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Cleans up on each way out of RunWindowed, including early failures that leave a handle null. The
// context goes before its window, and both before SDL itself.
struct SdlSession {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~SdlSession() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

}  // namespace

int RunWindowed(const Options& options) {
    // Neither kind of pointer input is to be echoed as the other. The last hint makes Android's
    // back button arrive as a key, which MapKey turns into Escape.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Declared before the engine and the renderer so that it is destroyed after them, while their
    // GL objects still have a context.
    SdlSession sdl;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "grinder-safety: SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    // These have to be set before the window is created, as SDL picks its pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    int w = options.screenGiven ? options.screenWidth : 1280;
    int h = options.screenGiven ? options.screenHeight : 720;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    // A size asked for explicitly stays fixed; otherwise the user may resize the window.
    if (!options.screenGiven) flags |= SDL_WINDOW_RESIZABLE;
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
    // Waits for the display's refresh in a normal run, but not when a screenshot is wanted.
    SDL_GL_SetSwapInterval(options.screenshot.empty() ? 1 : 0);

    eng::Engine engine(eng::EngineConfig{options.platform});
    {
        // On a high-density display the drawable can be larger than the window, so the engine gets
        // real pixels before the scene is built.
        int dw0, dh0;
        SDL_GL_GetDrawableSize(sdl.window, &dw0, &dh0);
        engine.SetScreenSize(dw0, dh0);
    }
    // Without an output device the engine plays on its silent null device.
    if (auto device = eng::SdlMixerDevice::Open())
        engine.Provide<eng::AudioDevice>(std::shared_ptr<eng::AudioDevice>(std::move(device)));
    InstallServices(engine, options);
    BuildScene(engine, options);

    EventCollector events;
    int dw = w, dh = h;
    // -1 stands for no screenshot. With 30 frames requested the picture is taken at frame count
    // 30; without a number, at 1.
    int64_t screenshotFrame = options.screenshot.empty() ? -1 : options.frames.value_or(1);
    bool screenshotOk = true;
    std::string glError;
    eng::GlRendererConfig glConfig;
    glConfig.fontDir = options.fontDir;
    std::unique_ptr<eng::FrameRenderer> renderer = eng::GlRenderer::Create(glConfig, glError);
    if (!renderer) {
        // A window that cannot draw the game is a failure, not a blank success.
        std::fprintf(stderr, "grinder-safety: renderer: %s\n", glError.c_str());
        return 1;
    }
    // Captures locals by reference, so the size refreshed at the top of the loop is the one drawn
    // with. The pixels are read here because the back buffer's content is undefined after the
    // swap.
    engine.AddHook(eng::FramePhase::Render, [&] {
        renderer->Render(engine, dw, dh);
        if (engine.time().frameCount == screenshotFrame)
            screenshotOk = SaveScreenshot(options.screenshot, dw, dh);
    });

    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    // The first frame has no measured time yet and takes a sixtieth of a second.
    float dt = 1.0f / 60.0f;
    eng::InputFrame frame;
    for (;;) {
        int ww, wh;
        SDL_GL_GetDrawableSize(sdl.window, &dw, &dh);
        SDL_GetWindowSize(sdl.window, &ww, &wh);
        events.SetScreen(dw, dh, ww, wh);
        if (!events.Poll(frame)) break;
        engine.Frame(dt, frame);
        SDL_GL_SwapWindow(sdl.window);
        if (engine.QuitRequested()) break;
        if (options.frames && engine.time().frameCount >= *options.frames) break;
        Uint64 now = SDL_GetPerformanceCounter();
        // The counters are subtracted as integers before the conversion, since a float cannot hold
        // a large counter exactly. A stall of 2.5 seconds counts as 0.1.
        dt = std::clamp(static_cast<float>(now - last) / static_cast<float>(freq), 0.0f,
                        kMaxFrameTime);
        last = now;
    }
    // All ways out of the loop pass through here, so an open training run is also ended when the
    // window is closed.
    CloseTrainingRecord(engine);
    // A failed screenshot overrides the game's own exit code.
    if (!screenshotOk) return 1;
    return engine.QuitRequested() ? engine.ExitCode() : 0;
}

}  // namespace app
