/*
 * Turns pointer positions into steps: the press frame only records a starting point, and each
 * later held frame reports the step since the last one.
 */
#include "game/input/PanGestureRecognizer.h"

#include "engine/core/Check.h"
#include "engine/input/Input.h"
#include "game/input/ScreenDiagonal.h"

void PanGestureRecognizer::OnCreated() {
    bool sized = false;
    normalizationFactor = ScreenDiagonal(sized);
    if (!sized) GS_LOG_HERE("the screen has no size; deltas are in pixels");
}

void PanGestureRecognizer::Step() {
    namespace Input = eng::Input;
    if (Input::PointerPressed()) {
        previousPosition = Input::PointerPosition();
    } else if (Input::PointerHeld()) {
        eng::Vec2 p = Input::PointerPosition();
        eng::Vec2 delta = p - previousPosition;
        previousPosition = p;
        // On a 1000-pixel diagonal, a 50-pixel step reads as 0.05.
        movementDelta = delta / normalizationFactor;
        if (OnPan) OnPan(movementDelta);
    }
}
