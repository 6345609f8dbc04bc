#include "engine/ui/Visual.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectLayout.h"

namespace eng::ui {

RectLayout& Visual::Layout() {
    return RectLayout::Of(sceneObject());
}

void Visual::OnCreated() {
    Layout().graphics_.push_back(this);
}

void Visual::OnDestroyed() {
    // Get, not Layout(): nothing may be added while the object is torn down.
    if (auto* r = Get<RectLayout>()) std::erase(r->graphics_, this);
}

bool Visual::Hit(Vec2 screen) {
    return Layout().ContainsScreenPoint(screen);
}

}  // namespace eng::ui
