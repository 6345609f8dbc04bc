/*
 * Fits one element above the banner strip at creation and again on each step, writing to the
 * layout only when the inset or the anchors differ.
 */
#include "game/shell/BannerSafeArea.h"

#include "engine/core/SceneObject.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"

void BannerSafeArea::OnCreated() {
    Fit();
}

void BannerSafeArea::Step() {
    Fit();
}

void BannerSafeArea::Fit() {
    const eng::Vec2 screen = eng::ui::Canvas::ScreenSize();
    const float pixels = eng::AdNetwork::Current().BannerHeight(
        eng::AdSize::Banner, static_cast<int>(screen.x), static_cast<int>(screen.y));
    // Pixels become canvas units through the scale of the root canvas above.
    float scale = 1;
    // The walk runs on to the top, so with nested canvases the outermost one's factor wins.
    for (eng::Transform* t = transform().Parent(); t; t = t->Parent())
        if (auto* canvas = t->sceneObject().Get<eng::ui::Canvas>()) scale = canvas->ScaleFactor();
    // 100 pixels at scale 2 make 50 units.
    const float units = scale > 0 ? pixels / scale : pixels;
    eng::ui::RectLayout& layout = eng::ui::RectLayout::Of(sceneObject());
    if (units == inset && layout.anchorMin == eng::Vec2{0, 0} &&
        layout.anchorMax == eng::Vec2{1, 1})
        return;
    inset = units;
    layout.anchorMin = {0, 0};
    layout.anchorMax = {1, 1};
    layout.SetOffsets({0, units}, {0, 0});
}
