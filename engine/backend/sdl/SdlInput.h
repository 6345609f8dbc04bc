#pragma once
// Turns SDL's events into one frame's input (InputFrame), the rules the window front end and
// a phone build share:
//   - positions become pixels from the bottom-left of the drawable area (high-DPI windows
//     report events in window units);
//   - a mouse press and release that arrive within one frame are spread over two frames, so
//     that a quick click is still seen as a press and then a release; likewise a key that goes
//     down and up within one frame, and a finger that touches and lifts within one;
//   - fingers get small ids in the order they touched; a finger is Down in its first frame,
//     Moved in a frame it moved, Held otherwise, Up in its last frame, then gone;
//   - mouse events SDL makes up from touches, buttons other than the left one and key repeats
//     are ignored.
//
// Per frame: BeginFrame(), Feed() every event of the frame, then EndFrame().

#include <cstdint>
#include <map>
#include <vector>

#include "engine/input/Input.h"

union SDL_Event;

namespace eng::sdl {

class InputTranslator {
  public:
    // The drawable size in pixels and the window size in the units of SDL's mouse events.
    void SetScreen(int drawableWidth, int drawableHeight, int windowWidth, int windowHeight);

    // Starts the next frame: what the last one held back arrives now.
    void BeginFrame();
    // Takes one event; false when it asks to quit.
    bool Feed(const SDL_Event& e);
    // The frame's input, ready for Engine::Frame.
    const InputFrame& EndFrame();

    // The engine's key for an SDL key code; false for keys the engine does not know.
    static bool MapKey(int32_t sdlKey, Key& out);

  private:
    struct Finger {
        int id = 0;
        Vec2 pos;
        TouchPhase phase = TouchPhase::Down;
        bool pendingEnd = false;
    };

    Vec2 ToScreen(float x, float y) const;
    void OnFinger(int64_t fingerId, float x, float y, uint32_t type);
    void OnKey(Key key, bool down);

    InputFrame frame_;
    std::map<int64_t, Finger> fingers_;
    int nextFinger_ = 0;
    Vec2 mouse_;
    bool held_ = false;
    bool deferredUp_ = false;
    std::vector<Key> keysHeld_;
    std::vector<Key> deferredKeyUps_;
    int dw_ = 0, dh_ = 0;
    float sx_ = 1, sy_ = 1;
};

}  // namespace eng::sdl
