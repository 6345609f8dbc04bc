#pragma once
// Builds one frame's input (InputFrame) from a platform's pointer, finger, wheel and key
// events, with the rules every front end shares (the window's SDL events, a phone's, a
// browser's):
//   - positions become pixels from the bottom-left of the drawable area (events come in window
//     units from the top-left; a high-DPI window has more pixels than units);
//   - a pointer press and release that arrive within one frame are spread over two frames, so
//     that a quick click is still seen as a press and then a release; likewise a key that goes
//     down and up within one frame, and a finger that touches and lifts within one;
//   - fingers get small ids in the order they touched; a finger is Down in its first frame,
//     Moved in a frame it moved, Held otherwise, Up in its last frame, then gone;
//   - a release without a press, a finger the frame never saw touch and a key already down are
//     no news.
// Which of its events are the pointer (the left button, not a touch made into a mouse) and
// which keys the engine has is the backend's to decide (engine/backend/sdl/SdlInput.h).
//
// Per frame: BeginFrame(), the frame's events, then EndFrame().

#include <cstdint>
#include <map>
#include <vector>

#include "engine/input/Input.h"

namespace eng {

class InputFrameBuilder {
  public:
    // The drawable size in pixels and the window size in the units of the pointer's events.
    void SetScreen(int drawableWidth, int drawableHeight, int windowWidth, int windowHeight);

    // Starts the next frame: what the last one held back arrives now.
    void BeginFrame();

    // The pointer (the mouse's left button), at window units from the top-left.
    void PointerMoved(float x, float y);
    void PointerDown(float x, float y);
    void PointerUp(float x, float y);
    // Wheel notches, away from the player positive.
    void Wheel(float notches);
    // A finger by the platform's id, at fractions of the screen from the top-left.
    void FingerDown(int64_t id, float x, float y);
    void FingerMoved(int64_t id, float x, float y);
    void FingerUp(int64_t id, float x, float y);
    // A key went down or up (repeats of a held key are the backend's to leave out).
    void KeyChange(Key key, bool down);

    // The frame's input, ready for Engine::Frame.
    const InputFrame& EndFrame();

  private:
    struct Finger {
        int id = 0;
        Vec2 pos;
        TouchPhase phase = TouchPhase::Down;
        bool pendingEnd = false;
    };

    Vec2 ToScreen(float x, float y) const;
    Vec2 FingerToScreen(float x, float y) const;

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

}  // namespace eng
