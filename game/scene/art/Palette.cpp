// WCAG luminance and contrast for the palette's interface pairs.

#include "game/scene/art/Palette.h"

#include <algorithm>
#include <cmath>

namespace art::palette {

namespace {
float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
}  // namespace

float Luminance(Rgba c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float Contrast(Rgba a, Rgba b) {
    float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace art::palette
