#pragma once
// The per-frame input snapshot: touches, the primary pointer, the mouse, keys, axes and the
// screen size. Screen positions are pixels with the origin at the bottom-left, x right, y up.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class TouchPhase : uint8_t { Down, Moved, Held, Up, Cancelled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Down;
};

enum class Key : uint8_t {
    Escape,  // the phone's back key arrives as this
    Enter,
    Space,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Shift,  // either shift key
    Count
};

// Which input path behaviours take (touch on a phone, mouse on a desktop) and which
// platform texts they show.
enum class PlatformKind : uint8_t { Desktop, Android, IOS };

// What a front end reports for one frame.
struct InputFrame {
    std::vector<Touch> touches;  // platform order
    bool mousePresent = true;
    Vec2 mousePosition;
    bool mouseLeftHeld = false;      // state at the end of the frame
    bool mouseLeftPressed = false;   // went down during the frame
    bool mouseLeftReleased = false;  // went up during the frame
    float scrollWheel = 0;
    std::vector<Key> keysPressed;   // went down during the frame
    std::vector<Key> keysHeld;      // down at the end of the frame
    std::vector<Key> keysReleased;  // went up during the frame
    int screenWidth = 1920;
    int screenHeight = 1080;
};

class InputState {
  public:
    // Builds this frame's snapshot from the front end's report.
    void Begin(const InputFrame& frame);
    // The screen size before the first frame (so that objects built at start-up see it).
    void SetScreen(int width, int height) {
        frame_.screenWidth = width;
        frame_.screenHeight = height;
    }

    const std::vector<Touch>& Touches() const { return frame_.touches; }
    bool MouseHeld() const { return frame_.mouseLeftHeld; }
    bool MousePressed() const { return frame_.mouseLeftPressed; }
    bool MouseReleased() const { return frame_.mouseLeftReleased; }
    Vec2 MousePosition() const { return frame_.mousePosition; }
    // The key went down this frame / is held at the end of it / went up this frame. A key
    // pressed for one frame only (the phone's back key) is down without being held.
    bool KeyPressed(Key key) const;
    bool KeyHeld(Key key) const;
    bool KeyReleased(Key key) const;
    // "Mouse X": horizontal pointer motion since the previous frame, in pixels x 0.1;
    // "Mouse Y" likewise; "Mouse ScrollWheel": wheel steps this frame.
    float Axis(std::string_view name) const;

    // The primary pointer: the first touch, else the left mouse button.
    bool PointerPressed() const { return pointerPressed_; }
    bool PointerHeld() const { return pointerHeld_; }
    bool PointerReleased() const { return pointerReleased_; }
    Vec2 PointerPosition() const { return pointerPosition_; }

    int ScreenWidth() const { return frame_.screenWidth; }
    int ScreenHeight() const { return frame_.screenHeight; }

    const InputFrame& Frame() const { return frame_; }

  private:
    InputFrame frame_;
    Vec2 pointerPosition_;
    Vec2 pointerDelta_;
    bool pointerPressed_ = false, pointerHeld_ = false, pointerReleased_ = false;
    bool hadPointer_ = false;
};

// Static access to the current engine's snapshot, for behaviours.
namespace Input {
const InputState& State();
inline const std::vector<Touch>& Touches() {
    return State().Touches();
}
inline bool MouseHeld() {
    return State().MouseHeld();
}
inline bool MousePressed() {
    return State().MousePressed();
}
inline bool MouseReleased() {
    return State().MouseReleased();
}
inline Vec2 MousePosition() {
    return State().MousePosition();
}
inline bool KeyPressed(Key k) {
    return State().KeyPressed(k);
}
inline bool KeyHeld(Key k) {
    return State().KeyHeld(k);
}
inline bool KeyReleased(Key k) {
    return State().KeyReleased(k);
}
inline float Axis(std::string_view name) {
    return State().Axis(name);
}
inline bool PointerPressed() {
    return State().PointerPressed();
}
inline bool PointerHeld() {
    return State().PointerHeld();
}
inline bool PointerReleased() {
    return State().PointerReleased();
}
inline Vec2 PointerPosition() {
    return State().PointerPosition();
}
inline int ScreenWidth() {
    return State().ScreenWidth();
}
inline int ScreenHeight() {
    return State().ScreenHeight();
}
}  // namespace Input

namespace Platform {
PlatformKind Kind();
// Touch path on a phone, mouse path on a desktop.
inline bool IsPhone() {
    return Kind() != PlatformKind::Desktop;
}
}  // namespace Platform

}  // namespace eng
