#include "engine/ui/Graphic.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectLayout.h"

namespace eng::ui {

RectLayout& Graphic::Layout() {
    return RectLayout::Of(gameObject());
}

void Graphic::Awake() {
    Layout().graphics_.push_back(this);
}

void Graphic::OnDestroy() {
    // GetComponent, not Layout(): nothing may be added while the object is torn down.
    if (auto* r = GetComponent<RectLayout>()) std::erase(r->graphics_, this);
}

bool Graphic::Hit(Vec2 screen) {
    return Layout().ContainsScreenPoint(screen);
}

}  // namespace eng::ui
