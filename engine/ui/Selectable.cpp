/*
 * Makes sure the element has a layout from creation on, and routes a submit through the same click
 * handler that pointers use.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui {

RectLayout& Selectable::Layout() {
    return RectLayout::Of(sceneObject());
}

void Selectable::OnSubmit() {
    Vec2 centre = Layout().ScreenCenter();
    OnPointerClick({kKeyboardPointer, centre, centre});
}

void Selectable::OnCreated() {
    Layout();
}

void Selectable::OnDisabled() {
    // Reset directly as well, since there may be no current UI system.
    pressCount_ = 0;
    if (UiSystem* ui = UiSystem::Current()) ui->DropPresses(*this);
}

}  // namespace eng::ui
