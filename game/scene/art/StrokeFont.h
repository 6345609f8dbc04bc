#pragma once
// The painter's built-in font: each glyph a few strokes (polylines) in units of the cap height,
// baseline at y = 0, left edge at x = 0. Capitals, digits, the lower-case letters the labels
// need ("mm", "max", "m/s", "kg") and some punctuation. Drawn with round joins, so one stroke
// width serves for every size.

#include <vector>

#include "engine/core/Math.h"

namespace art {

struct Glyph {
    float advance = 0;  // pen movement after the glyph, without the stroke width
    std::vector<std::vector<eng::Vec2>> strokes;
};

// The glyph for `c`, or null when the font lacks it.
const Glyph* FindGlyph(char c);

}  // namespace art
