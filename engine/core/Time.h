#pragma once
// Game time of the current frame.

#include <cstdint>

namespace eng {

struct TimeState {
    float deltaTime = 0;     // game seconds of this frame
    double time = 0;         // game seconds since start, including this frame
    int64_t frameCount = 0;  // 1 on the first frame
};

namespace Time {
float deltaTime();
float time();
double timeAsDouble();
int64_t frameCount();
}  // namespace Time

}  // namespace eng
