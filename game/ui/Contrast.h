#pragma once
// Contrast of the interface's text: the WCAG 2 relative luminance and contrast ratio, and a
// check of every label of a scene against what is drawn under it.
//
// What lies under a label: the images of its ancestors and of its own earlier siblings that
// cover it (a sprite is sampled texel by texel under the label, tinted by its image's colour),
// and under those the 3D view, which may be anything: where the images do not cover it fully,
// the check takes the worse of a black and a white world behind them. A label with no image
// under it at least half opaque is text straight over the 3D view and is reported as such.
//
// With the renderer's measurer the check looks only where the lines of text are (placed by the
// label's alignment), not at the rest of the label's rectangle.
//
// Large text (WCAG: 24 px, or 18.66 px bold) needs 3:1, all other text 4.5:1. Sizes are in
// canvas units, which shrink on small screens: a size counts as large when it still reaches
// those pixels on the smallest screen laid out for (kSmallestScreenHeight pixels high against
// the canvases' 1080).

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Scene;
}

namespace contrast {

inline constexpr float kNormalRatio = 4.5f;
inline constexpr float kLargeRatio = 3.0f;
inline constexpr float kSmallestScreenHeight = 768;
inline constexpr float kReferenceHeight = 1080;

// sRGB colour (alpha ignored) to its relative luminance, 0 black to 1 white.
float RelativeLuminance(eng::Rgba c);
// (L1 + 0.05) / (L2 + 0.05) of two opaque colours, lighter over darker: 1 to 21.
float Ratio(eng::Rgba a, eng::Rgba b);
// `top` drawn over `below` (premultiplied by top's alpha).
eng::Rgba Over(eng::Rgba top, eng::Rgba below);
// Whether text of this size (canvas units, text scale included) counts as large.
bool IsLarge(float size, bool bold);

// A label (or one coloured run of it) that does not read.
struct Finding {
    std::string path;  // the label's object
    std::string text;  // the run's text, or the label's when it has none yet
    float ratio = 0;
    float required = 0;
    bool overView = false;  // no backing panel between it and the 3D view
};

// Every label of the scene, shown or hidden; labels with no text or fully transparent (a
// fade's start) and runs with no visible text are skipped.
std::vector<Finding> CheckScene(eng::Scene& scene);
std::string Describe(const Finding& f);

}  // namespace contrast
