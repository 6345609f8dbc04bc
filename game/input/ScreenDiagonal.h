#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

// The screen diagonal in pixels, which pan and pinch deltas are measured against. Squares are
// summed in 64 bits (a 32-bit sum overflows for very large surfaces); a zero-sized screen gives 1
// (deltas in pixels) rather than a division by zero.
inline float ScreenDiagonal(std::string_view owner) {
    int64_t w = eng::Input::ScreenWidth(), h = eng::Input::ScreenHeight();
    float d = std::sqrt(static_cast<float>(w * w + h * h));
    if (d >= 1.0f) return d;
    eng::Log(std::string(owner) + "::OnCreated(): the screen has no size; deltas are in pixels");
    return 1.0f;
}
