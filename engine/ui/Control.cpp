/*
 * Gives each widget a layout on creation, turns keyboard activation into a click at its centre,
 * and forgets held presses on disable.
 */
#include "engine/ui/Control.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui {

RectLayout& Control::Layout() {
    return RectLayout::Of(sceneObject());
}

void Control::OnKeyActivate() {
    Vec2 centre = Layout().ScreenCenter();
    OnClicked({kKeyboardPointer, centre, centre});
}

void Control::OnCreated() {
    Layout();
}

void Control::OnDisabled() {
    // Cleared here too, so the count resets even without a current UI system.
    pressCount_ = 0;
    if (UiSystem* ui = UiSystem::Current()) ui->DropPresses(*this);
}

}  // namespace eng::ui
