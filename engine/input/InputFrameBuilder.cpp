// The shared rules for turning a platform's input events into frames.

#include "engine/input/InputFrameBuilder.h"

#include <algorithm>

namespace eng {

namespace {
constexpr float kWheelStep = 0.1f;  // "Mouse ScrollWheel" per wheel notch

bool Has(const std::vector<Key>& v, Key key) {
    return std::find(v.begin(), v.end(), key) != v.end();
}
}  // namespace

void InputFrameBuilder::SetScreen(int drawableW, int drawableH, int windowW, int windowH) {
    dw_ = drawableW;
    dh_ = drawableH;
    sx_ = windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1.0f;
    sy_ = windowH > 0 ? static_cast<float>(drawableH) / static_cast<float>(windowH) : 1.0f;
}

Vec2 InputFrameBuilder::ToScreen(float x, float y) const {
    return {x * sx_, static_cast<float>(dh_) - y * sy_};
}

Vec2 InputFrameBuilder::FingerToScreen(float x, float y) const {
    return {x * static_cast<float>(dw_), (1.0f - y) * static_cast<float>(dh_)};
}

void InputFrameBuilder::BeginFrame() {
    frame_ = InputFrame{};
    frame_.screenWidth = dw_;
    frame_.screenHeight = dh_;
    if (deferredUp_) {
        frame_.mouseLeftReleased = true;
        held_ = false;
        deferredUp_ = false;
    }
    for (Key k : deferredKeyUps_) {
        frame_.keysReleased.push_back(k);
        std::erase(keysHeld_, k);
    }
    deferredKeyUps_.clear();
    // Fingers: ended last frame -> gone; an end held back from last frame -> ended now;
    // the rest -> stationary until an event says otherwise.
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        Finger& fg = it->second;
        if (fg.pendingEnd) {
            fg.phase = TouchPhase::Up;
            fg.pendingEnd = false;
        } else if (fg.phase == TouchPhase::Up) {
            it = fingers_.erase(it);
            continue;
        } else {
            fg.phase = TouchPhase::Held;
        }
        ++it;
    }
}

void InputFrameBuilder::PointerMoved(float x, float y) {
    mouse_ = ToScreen(x, y);
}

void InputFrameBuilder::PointerDown(float x, float y) {
    mouse_ = ToScreen(x, y);
    frame_.mouseLeftPressed = true;
    held_ = true;
}

void InputFrameBuilder::PointerUp(float x, float y) {
    mouse_ = ToScreen(x, y);
    if (frame_.mouseLeftPressed) {
        deferredUp_ = true;
    } else if (held_) {
        frame_.mouseLeftReleased = true;
        held_ = false;
    }
}

void InputFrameBuilder::Wheel(float notches) {
    frame_.scrollWheel += notches * kWheelStep;
}

void InputFrameBuilder::FingerDown(int64_t id, float x, float y) {
    fingers_[id] = {nextFinger_++, FingerToScreen(x, y), TouchPhase::Down};
}

void InputFrameBuilder::FingerMoved(int64_t id, float x, float y) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    it->second.pos = FingerToScreen(x, y);
    if (it->second.phase != TouchPhase::Down) it->second.phase = TouchPhase::Moved;
}

void InputFrameBuilder::FingerUp(int64_t id, float x, float y) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    it->second.pos = FingerToScreen(x, y);
    // A finger that began this frame reports its end in the next one.
    if (it->second.phase == TouchPhase::Down)
        it->second.pendingEnd = true;
    else
        it->second.phase = TouchPhase::Up;
}

void InputFrameBuilder::KeyChange(Key k, bool down) {
    if (down) {
        std::erase(deferredKeyUps_, k);  // up and down again within the frame: still down
        if (Has(keysHeld_, k)) return;
        frame_.keysPressed.push_back(k);
        keysHeld_.push_back(k);
    } else if (Has(frame_.keysPressed, k)) {
        // Down and up within this frame: the release comes in the next one.
        if (!Has(deferredKeyUps_, k)) deferredKeyUps_.push_back(k);
    } else if (Has(keysHeld_, k)) {
        frame_.keysReleased.push_back(k);
        std::erase(keysHeld_, k);
    }
}

const InputFrame& InputFrameBuilder::EndFrame() {
    frame_.mousePosition = mouse_;
    frame_.mouseLeftHeld = held_;
    frame_.keysHeld = keysHeld_;
    for (const auto& [key, f] : fingers_)
        frame_.touches.push_back({f.id, f.pos, f.phase});
    return frame_;
}

}  // namespace eng
