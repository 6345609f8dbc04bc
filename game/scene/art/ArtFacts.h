#pragma once
// The few catalogue facts the art depends on: what each disc's label prints and the grinder's
// speed steps (for the nameplates and the grinding loops). The defaults are the designer's
// catalogue; the scene passes the loaded catalogue's values so the pictures always print what
// the rules judge.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct DiscLabel {
    int32_t id = 0;
    int32_t rpm = 0;  // the maximum speed printed on the disc
    int32_t diameterMm = 125;
};

struct ArtFacts {
    std::vector<DiscLabel> discs;
    std::vector<int32_t> grinderSpeeds;  // RPM of each slider step, step 0 first

    static ArtFacts Defaults();
};

// Item ids in carousel order, as the designer's catalogue lists them.
inline constexpr std::array<int32_t, 3> kApronIds = {0, 1, 2};
inline constexpr std::array<int32_t, 3> kGloveIds = {0, 1, 2};
inline constexpr std::array<int32_t, 3> kFaceIds = {0, 1, 2};
inline constexpr std::array<int32_t, 3> kObjectIds = {0, 1, 2};
inline constexpr std::array<int32_t, 4> kGripIds = {0, 1, 3, 2};

// The surface speed class of a disc running at `rpm`, in m/s (v = pi d n / 60).
float SurfaceSpeed(int32_t rpm, int32_t diameterMm);
// "12 250": digits grouped by thousands with a thin space (U+2009), as printed on the labels:
// the SI way, which no language reads as a decimal sign.
std::string GroupedDigits(int32_t value);

}  // namespace art
