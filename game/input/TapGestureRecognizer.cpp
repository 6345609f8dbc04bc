#include "game/input/TapGestureRecognizer.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

void TapGestureRecognizer::Step() {
    // A press and a release in one frame count as the press only.
    if (eng::Input::PointerPressed()) {
        touchDownTime = eng::Time::time();
        touchDownPos = eng::Input::PointerPosition();
    } else if (eng::Input::PointerReleased()) {
        float travel = eng::Vec2::Distance(eng::Input::PointerPosition(), touchDownPos);
        float held = eng::Time::time() - touchDownTime;
        if (travel < maxAllowableDistance && held < maxTapDuration && OnTap) OnTap();
    }
}
