// The panel's scale follows the canvas width (see the header).

#include "game/scene/NarrowScreenScale.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

void NarrowScreenScale::OnCreated() {
    Fit();
}

void NarrowScreenScale::Step() {
    Fit();
}

void NarrowScreenScale::Fit() {
    const eng::Vec2 screen = eng::ui::Canvas::ScreenSize();
    float factor = 0;
    // The walk goes on to the root without stopping at a match, so with nested canvases the
    // outermost one's factor counts.
    for (eng::Transform* t = transform().Parent(); t; t = t->Parent())
        if (auto* canvas = t->sceneObject().Get<eng::ui::Canvas>()) factor = canvas->ScaleFactor();
    if (factor <= 0 || screen.x <= 0 || referenceWidth <= 0) return;  // no shape yet: kept
    // With the default limits, 1440 pixels at factor 1 give 0.75, while 800 would give 0.42 and is
    // held at 0.5.
    const float scale = std::clamp(screen.x / factor / referenceWidth, minimum, 1.0f);
    if (scale == applied) return;
    applied = scale;
    transform().localScale = {scale, scale, 1};
}
