#include "engine/ui/Graphic.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectLayout.h"

namespace eng::ui {

RectLayout& Graphic::Layout() {
    return RectLayout::Of(sceneObject());
}

void Graphic::OnCreated() {
    Layout().graphics_.push_back(this);
}

void Graphic::OnDestroyed() {
    // Get, not Layout(): nothing may be added while the object is torn down.
    if (auto* r = Get<RectLayout>()) std::erase(r->graphics_, this);
}

bool Graphic::Hit(Vec2 screen) {
    return Layout().ContainsScreenPoint(screen);
}

}  // namespace eng::ui
