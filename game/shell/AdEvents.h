#pragma once
// Ad events handed to the callers of the ad manager.

#include <cstdint>
#include <functional>

enum class InterstitialEvent : int32_t { LOADED = 0, OPENED = 1, CLOSED = 2, FAILED = 3 };
enum class RewardedVideoEvent : int32_t {
    LOADED = 0,
    OPENED = 1,
    CLOSED = 2,
    FAILED = 3,
    REWARDED = 4
};

using InterstitialCallback = std::function<void(InterstitialEvent)>;
using RewardedVideoCallback = std::function<void(RewardedVideoEvent)>;
