// The designer's catalogue facts the art prints, and the label arithmetic.

#include "game/scene/art/ArtFacts.h"

#include <cstdlib>

#include "engine/core/Math.h"

namespace art {

ArtFacts ArtFacts::Defaults() {
    ArtFacts f;
    f.discs = {{0, 12250, 125}, {1, 15300, 125}, {2, 9600, 125}, {3, 7600, 125}};
    // Keep these ascending: the sound cues are made for the last entry as the top speed.
    f.grinderSpeeds = {2800, 5000, 7500, 9500, 11500};
    return f;
}

float SurfaceSpeed(int32_t rpm, int32_t diameterMm) {
    // Millimetres become metres and minutes seconds: 125 mm at 12250 rpm gives about 80.2 m/s.
    return eng::kPi * static_cast<float>(diameterMm) * 0.001f * static_cast<float>(rpm) / 60.0f;
}

std::string GroupedDigits(int32_t value) {
    // Widened before abs, as the magnitude of the lowest int32_t does not fit in 32 bits.
    std::string digits = std::to_string(std::abs(static_cast<long long>(value)));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // Breaks where a multiple of three digits remains: 12250 at i = 2.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += "\u2009";
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

}  // namespace art
