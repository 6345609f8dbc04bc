#pragma once

#include <cmath>
#include <cstdint>
#include "engine/input/Input.h"

// The screen diagonal in pixels, which pan and pinch deltas are measured against. Squares are
// summed in 64 bits (a 32-bit sum overflows for very large surfaces); a zero-sized screen gives 1
// (deltas in pixels) rather than a division by zero: `sized` tells the caller, who says so.
inline float ScreenDiagonal(bool& sized) {
    int64_t w = eng::Input::ScreenWidth(), h = eng::Input::ScreenHeight();
    float d = std::sqrt(static_cast<float>(w * w + h * h));
    sized = d >= 1.0f;
    return sized ? d : 1.0f;
}
