#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectLayout.h"

namespace eng::ui {

RectLayout& Selectable::Layout() {
    return RectLayout::Of(gameObject());
}

void Selectable::Awake() {
    Layout();
}

}  // namespace eng::ui
