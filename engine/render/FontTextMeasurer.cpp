// A label's room with the real font, at the pixel scale it is drawn at.

#include "engine/render/FontTextMeasurer.h"

#include <cmath>

#include "engine/render/TextLayout.h"
#include "engine/ui/RectLayout.h"

namespace eng {

ui::TextRoom FontTextMeasurer::Measure(ui::Text& label) {
    ui::RectLayout& layout = ui::RectLayout::Of(label.sceneObject());
    // Pixels per local unit: the canvas scale and the object's own scale together.
    const Vec2 o = layout.LocalToScreen({0, 0}), ux = layout.LocalToScreen({1, 0});
    const float scale = std::hypot(ux.x - o.x, ux.y - o.y);
    if (!(scale > 1e-4f)) return {};
    return TextLayout::Measure(fonts_.get(), label, layout.LocalRect(), scale);
}

}  // namespace eng
