#include "game/input/PinchGestureRecognizer.h"

#include <cmath>

#include "engine/core/Check.h"
#include "engine/input/Input.h"
#include "game/input/ScreenDiagonal.h"

namespace {
// Wheel jitter below this is not a pinch.
constexpr float kWheelDeadZone = 0.01f;
// A spread by one screen diagonal reads as 10.
constexpr float kPinchScale = 10.0f;
}  // namespace

void PinchGestureRecognizer::OnCreated() {
    bool sized = false;
    normalizationFactor = ScreenDiagonal(sized);
    if (!sized) GS_LOG_HERE("the screen has no size; deltas are in pixels");
}

void PinchGestureRecognizer::Step() {
    TouchPinch();
    // Two touches never come from a mouse, so a desktop runs both paths.
    if (!eng::Platform::IsPhone()) ScrollWheelPinch();
}

void PinchGestureRecognizer::TouchPinch() {
    const auto& touches = eng::Input::Touches();
    if (touches.size() < 2) return;
    const eng::Touch& t0 = touches[0];
    const eng::Touch& t1 = touches[1];
    if (t0.phase == eng::TouchPhase::Down || t1.phase == eng::TouchPhase::Down) {
        previousDistance = eng::Vec2::Distance(t1.position, t0.position);
    } else if (t0.phase == eng::TouchPhase::Moved || t1.phase == eng::TouchPhase::Moved) {
        float d = eng::Vec2::Distance(t1.position, t0.position);
        float deltaPinch = (d - previousDistance) * kPinchScale / normalizationFactor;
        previousDistance = d;
        currentDistance = d;
        if (OnPinch) OnPinch(deltaPinch);
    }
}

void PinchGestureRecognizer::ScrollWheelPinch() {
    float v = eng::Input::Axis("Mouse ScrollWheel");
    if (std::fabs(v) > kWheelDeadZone && OnPinch) OnPinch(v);
}
