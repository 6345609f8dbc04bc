/*
 * Passes a click on to OnClick's listeners while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace eng::ui {

void Button::OnClicked(const PointerEvent&) {
    if (IsInteractable()) OnClick.Raise();
}

}  // namespace eng::ui
