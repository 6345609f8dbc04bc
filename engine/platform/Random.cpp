#include "engine/platform/Random.h"

#include <chrono>

namespace eng {

float Random::Value() {
    constexpr uint64_t kSteps = (uint64_t{1} << 24);
    // Unbiased draw from 0..2^24 inclusive: the top 25 bits, rejecting what lies above.
    for (;;) {
        uint64_t v = Next() >> 39;
        if (v <= kSteps) return static_cast<float>(static_cast<double>(v) / kSteps);
    }
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Reject the top sliver so that every value is equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t v;
    do {
        v = Next();
    } while (v >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(v % span));
}

uint64_t Random::ClockSeed() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    auto ns =
        static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    // Mix so that runs started close together still differ in every bit.
    ns ^= ns >> 33;
    ns *= 0xff51afd7ed558ccdULL;
    ns ^= ns >> 33;
    return ns;
}

}  // namespace eng
