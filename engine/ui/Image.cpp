/*
 * Turns a fill amount into the part of an image to draw. The same cut is applied to the local
 * rectangle and to the unit sprite rectangle, so a partial fill crops the sprite instead of
 * squeezing it.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace eng::ui {

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) {
        GS_LOG_HERE("'" + sceneObject().name + "' got NaN, using 0");
        amount = 0;
    }
    fillAmount_ = Clamp01(amount);
}

namespace {
// Cuts the part of `r` that a fill of `amount` shows.
Rect Cut(Rect r, float amount, FillDirection dir) {
    switch (dir) {
        case FillDirection::LeftToRight:
            r.width *= amount;
            break;
        case FillDirection::RightToLeft:
            // The origin must move before the width shrinks: at width 200 and amount 0.25, x
            // advances 150 and the remaining 50 stay against the right edge.
            r.x += r.width * (1 - amount);
            r.width *= amount;
            break;
        case FillDirection::BottomToTop:
            r.height *= amount;
            break;
        case FillDirection::TopToBottom:
            r.y += r.height * (1 - amount);
            r.height *= amount;
            break;
    }
    return r;
}
}  // namespace

Rect Image::DrawnLocalRect() {
    Rect r = Layout().LocalRect();
    return filled ? Cut(r, fillAmount_, fillDirection) : r;
}

Rect Image::DrawnUv() const {
    Rect uv{0, 0, 1, 1};
    return filled ? Cut(uv, fillAmount_, fillDirection) : uv;
}

}  // namespace eng::ui
