#pragma once
// A push button: a click (press and release on it) raises OnClick while it is interactable.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

class Button : public Selectable {
  public:
    Event<> OnClick;

    Button() = default;
    void OnPointerClick(const PointerEvent&) override;
};

}  // namespace eng::ui
