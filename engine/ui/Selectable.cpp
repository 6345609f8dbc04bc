/*
 * Gives widgets their shared defaults: a keyboard submit becomes a click at the widget's centre,
 * and disabling a widget clears its press count and its pointers' presses.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui {

RectLayout& Selectable::Layout() {
    return RectLayout::Of(gameObject());
}

void Selectable::OnSubmit() {
    Vec2 centre = Layout().ScreenCenter();
    OnPointerClick({kKeyboardPointer, centre, centre});
}

void Selectable::Awake() {
    Layout();
}

void Selectable::OnDisable() {
    pressCount_ = 0;
    if (UiSystem* ui = UiSystem::Current()) ui->DropPresses(*this);
}

}  // namespace eng::ui
