#include "engine/backend/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

namespace eng::sdl {

namespace {
constexpr float kWheelStep = 0.1f;  // "Mouse ScrollWheel" per wheel notch
}  // namespace

bool InputTranslator::MapKey(int32_t sdlKey, Key& out) {
    switch (sdlKey) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // the phone's back key
            out = Key::Escape;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            out = Key::Enter;
            return true;
        case SDLK_SPACE:
            out = Key::Space;
            return true;
        case SDLK_BACKSPACE:
            out = Key::Backspace;
            return true;
        case SDLK_TAB:
            out = Key::Tab;
            return true;
        case SDLK_LEFT:
            out = Key::Left;
            return true;
        case SDLK_RIGHT:
            out = Key::Right;
            return true;
        case SDLK_UP:
            out = Key::Up;
            return true;
        case SDLK_DOWN:
            out = Key::Down;
            return true;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            out = Key::Shift;
            return true;
        default:
            return false;
    }
}

void InputTranslator::SetScreen(int drawableW, int drawableH, int windowW, int windowH) {
    dw_ = drawableW;
    dh_ = drawableH;
    sx_ = windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1.0f;
    sy_ = windowH > 0 ? static_cast<float>(drawableH) / static_cast<float>(windowH) : 1.0f;
}

Vec2 InputTranslator::ToScreen(float x, float y) const {
    return {x * sx_, static_cast<float>(dh_) - y * sy_};
}

void InputTranslator::BeginFrame() {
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

bool InputTranslator::Feed(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            mouse_ = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouse_ = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            frame_.mouseLeftPressed = true;
            held_ = true;
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouse_ = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (frame_.mouseLeftPressed) {
                deferredUp_ = true;
            } else if (held_) {
                frame_.mouseLeftReleased = true;
                held_ = false;
            }
            break;
        case SDL_MOUSEWHEEL:
            frame_.scrollWheel += static_cast<float>(e.wheel.y) * kWheelStep;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            OnFinger(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y, e.type);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            Key k;
            if (MapKey(e.key.keysym.sym, k)) OnKey(k, e.type == SDL_KEYDOWN);
            break;
        }
        default:
            break;
    }
    return true;
}

void InputTranslator::OnFinger(int64_t key, float x, float y, uint32_t type) {
    Vec2 p{x * static_cast<float>(dw_), (1.0f - y) * static_cast<float>(dh_)};
    auto it = fingers_.find(key);
    if (type == SDL_FINGERDOWN) {
        fingers_[key] = {nextFinger_++, p, TouchPhase::Down};
    } else if (it == fingers_.end()) {
        return;
    } else if (type == SDL_FINGERMOTION) {
        it->second.pos = p;
        if (it->second.phase != TouchPhase::Down) it->second.phase = TouchPhase::Moved;
    } else {
        it->second.pos = p;
        // A finger that began this frame reports its end in the next one.
        if (it->second.phase == TouchPhase::Down)
            it->second.pendingEnd = true;
        else
            it->second.phase = TouchPhase::Up;
    }
}

void InputTranslator::OnKey(Key k, bool down) {
    auto has = [](const std::vector<Key>& v, Key key) {
        return std::find(v.begin(), v.end(), key) != v.end();
    };
    if (down) {
        std::erase(deferredKeyUps_, k);  // up and down again within the frame: still down
        if (has(keysHeld_, k)) return;
        frame_.keysPressed.push_back(k);
        keysHeld_.push_back(k);
    } else if (has(frame_.keysPressed, k)) {
        // Down and up within this frame: the release comes in the next one.
        if (!has(deferredKeyUps_, k)) deferredKeyUps_.push_back(k);
    } else if (has(keysHeld_, k)) {
        frame_.keysReleased.push_back(k);
        std::erase(keysHeld_, k);
    }
}

const InputFrame& InputTranslator::EndFrame() {
    frame_.mousePosition = mouse_;
    frame_.mouseLeftHeld = held_;
    frame_.keysHeld = keysHeld_;
    for (const auto& [key, f] : fingers_)
        frame_.touches.push_back({f.id, f.pos, f.phase});
    return frame_;
}

}  // namespace eng::sdl
