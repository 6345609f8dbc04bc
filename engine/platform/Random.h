#pragma once
// The run's random numbers: one generator, seeded by --seed (or the clock). The generator
// (mt19937_64) and the draws below are exactly specified, so a seed replays the same numbers
// on every platform.

#include <cstdint>
#include <random>

namespace eng {

class Random {
  public:
    explicit Random(uint64_t seed) : engine_(seed) {}

    // Uniform in [0, 1], both ends included (2^24 + 1 evenly spaced values).
    float Value();
    // Uniform integer in [minInclusive, maxExclusive); `minInclusive` when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    uint64_t Next() { return engine_(); }

    // A seed from the clock, for runs without --seed.
    static uint64_t ClockSeed();

  private:
    std::mt19937_64 engine_;
};

}  // namespace eng
