#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectLayout.h"

namespace eng::ui {

RectLayout& Graphic::Layout() {
    return RectLayout::Of(gameObject());
}

void Graphic::Awake() {
    Layout();
}

bool Graphic::Hit(Vec2 screen) {
    return Layout().ContainsScreenPoint(screen);
}

}  // namespace eng::ui
