/*
 * Filters SDL events and passes the useful ones to an InputFrameBuilder, which holds all the state
 * between BeginFrame and EndFrame. Feed decides which events count and MapKey narrows key codes to
 * the engine's own. Mouse positions go on in window units and finger positions as SDL's fractions
 * of the window, so SetScreen must have given the sizes that relate them to pixels.
 */
#include "engine/backend/sdl/SdlInput.h"

#include <SDL.h>

namespace eng::sdl {

// Writes out only when it returns true. Left and right Shift share one key, as do the two Enter
// keys.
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
    // Both sizes are needed because they differ on a high-density screen, for example 1600
    // drawable pixels across 800 window units.
    frames_.SetScreen(drawableW, drawableH, windowW, windowH);
}

void InputTranslator::BeginFrame() {
    frames_.BeginFrame();
}

bool InputTranslator::Feed(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            // The only false result; ignored events return true like the handled ones.
            return false;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            frames_.PointerMoved(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            frames_.PointerDown(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // The same filter as for the press, so a release is not passed on for a button or
            // touch whose press was left out.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            frames_.PointerUp(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEWHEEL:
            frames_.Wheel(static_cast<float>(e.wheel.y));
            break;
        case SDL_FINGERDOWN:
            frames_.FingerDown(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            break;
        case SDL_FINGERMOTION:
            frames_.FingerMoved(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            break;
        case SDL_FINGERUP:
            frames_.FingerUp(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            // Left unset on purpose: it is read only after MapKey has returned true.
            Key k;
            if (MapKey(e.key.keysym.sym, k)) frames_.KeyChange(k, e.type == SDL_KEYDOWN);
            break;
        }
        default:
            break;
    }
    return true;
}

const InputFrame& InputTranslator::EndFrame() {
    return frames_.EndFrame();
}

}  // namespace eng::sdl
