/*
 * Reduces touches or the mouse to one primary pointer per frame and answers key and axis queries
 * from the stored frame. Begin must run once a frame, because motion is measured from the position
 * the previous call left.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace eng {

namespace {
constexpr float kMouseAxisScale = 0.1f;
}

void InputState::Begin(const InputFrame& frame) {
    frame_ = frame;
    bool has;
    Vec2 pos;
    if (!frame_.touches.empty()) {
        const Touch& t = frame_.touches.front();
        has = true;
        pos = t.position;
        pointerPressed_ = t.phase == TouchPhase::Down;
        pointerReleased_ = t.phase == TouchPhase::Up || t.phase == TouchPhase::Cancelled;
        // A touch that has just gone down counts as both pressed and held.
        pointerHeld_ = !pointerReleased_;
    } else {
        has = frame_.mousePresent;
        pos = frame_.mousePosition;
        pointerPressed_ = frame_.mouseLeftPressed;
        pointerReleased_ = frame_.mouseLeftReleased;
        pointerHeld_ = frame_.mouseLeftHeld;
    }
    if (has) {
        // No motion on a press or when the pointer has just appeared, as the last position may be
        // far off. Moving from x 100 to 130 gives 30, which Axis reports as 3.
        pointerDelta_ = (hadPointer_ && !pointerPressed_) ? pos - pointerPosition_ : Vec2{};
        pointerPosition_ = pos;
    } else {
        pointerDelta_ = {};
    }
    hadPointer_ = has;
}

namespace {
bool Has(const std::vector<Key>& keys, Key key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}
}  // namespace

bool InputState::KeyPressed(Key key) const {
    return Has(frame_.keysPressed, key);
}
bool InputState::KeyHeld(Key key) const {
    return Has(frame_.keysHeld, key);
}
bool InputState::KeyReleased(Key key) const {
    return Has(frame_.keysReleased, key);
}

float InputState::Axis(std::string_view name) const {
    if (name == "Mouse X") return pointerDelta_.x * kMouseAxisScale;
    if (name == "Mouse Y") return pointerDelta_.y * kMouseAxisScale;
    if (name == "Mouse ScrollWheel") return frame_.scrollWheel;
    return 0;
}

}  // namespace eng
