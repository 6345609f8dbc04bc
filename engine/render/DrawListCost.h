#pragma once
// What a draw list costs the GPU in pixels: the area every draw covers on screen, counted from
// the list alone (no GPU, no driver query), so a benchmark or a test can hold a screen to a pixel
// budget. Meshes count their front faces (the backend culls the back ones), clipped to the near
// plane and the viewport; quads count their area inside the viewport. Overlaps count once per
// draw: it is what the rasteriser shades when nothing is hidden by the depth test first
// (MeasureShaded counts what the depth test leaves).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace eng {

struct DrawListCost {
    double meshPixels = 0;  // the 3D meshes' front faces
    double quadPixels = 0;  // sprites, sparks, the interface and the ads
    size_t draws = 0;       // one per drawn mesh and per non-empty batch

    double Pixels() const { return meshPixels + quadPixels; }
    // Pixels over the screen's own count: 1.0 is every pixel shaded once.
    double Screens(int width, int height) const;
};

DrawListCost MeasureDrawList(const DrawList& list);
// The same with the depth test: a mesh's pixel counts only where it passes against the meshes
// drawn before it (opaque ones write depth, see-through ones only test), as a GPU that tests
// depth before it shades turns the others away. Faces are rasterised at pixel centres; `depth`
// is the caller's scratch (a float a pixel), kept so that a steady count does not allocate.
// Quads count their whole area as in MeasureDrawList.
DrawListCost MeasureShaded(const DrawList& list, std::vector<float>& depth);
// Only the quads from `firstQuad` on (no meshes): what is drawn over a reused backdrop.
DrawListCost MeasureQuadsFrom(const DrawList& list, uint32_t firstQuad);
// The meshes and the first `quads` quads: what a backdrop would hold.
DrawListCost MeasureBehind(const DrawList& list, uint32_t quads);

}  // namespace eng
