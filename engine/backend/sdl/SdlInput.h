#pragma once
// Turns SDL's events into one frame's input. This side reads SDL: which events are the pointer
// (the left mouse button; the mouse events SDL makes up from touches are left out, as the
// touches arrive as fingers too), the fingers, the wheel, the keys the engine knows (key
// repeats left out) and the quit request. The rules for frames (spread clicks, finger phases,
// pixels from the bottom-left) are the core's (engine/input/InputFrameBuilder.h).
//
// Per frame: BeginFrame(), Feed() every event of the frame, then EndFrame().

#include <cstdint>

#include "engine/input/Input.h"
#include "engine/input/InputFrameBuilder.h"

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
    InputFrameBuilder frames_;
};

}  // namespace eng::sdl
