#pragma once
// A push button: a click (press and release on it) raises OnClick while it is interactable.

#include "engine/core/Event.h"
#include "engine/ui/Control.h"

namespace eng::ui {

class Button : public Control {
  public:
    Event<> OnClick;

    Button() = default;
    void OnClicked(const PointerEvent&) override;
};

}  // namespace eng::ui
