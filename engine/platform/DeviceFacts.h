#pragma once
// Facts about the device: its language, its local date and time, and the run's random
// numbers.

#include <string>
#include <vector>

#include "engine/platform/LocalDateTime.h"

namespace eng {

class DeviceFacts {
  public:
    virtual ~DeviceFacts() = default;

    // The system language as an English language name ("English", "German", ...).
    virtual std::string SystemLanguage() const = 0;
    // Every language the system names, most wanted first (a browser's list of languages),
    // beginning with SystemLanguage(); the game takes the first it offers.
    virtual std::vector<std::string> SystemLanguages() const { return {SystemLanguage()}; }
    // The local date and time now, to the second.
    virtual LocalDateTime Now() const = 0;
    // Uniform float in [0, 1].
    virtual float RandomValue() = 0;
    // Uniform integer in [minInclusive, maxExclusive).
    virtual int RandomRange(int minInclusive, int maxExclusive) = 0;

    // The run's facts; when none were provided, fixed ones: English, 2024-01-01T12:00:00
    // local moved on by game time, seed 0.
    static DeviceFacts& Current();
};

}  // namespace eng
