#pragma once
// Base of the widgets that take the pointer (buttons, sliders, toggles). The UI system sends
// them a press when the topmost visual under the pointer belongs to them (on their object or
// below it), drags while the pointer is held, the release, and a click when the release lands
// on the same widget. A widget that is not interactable (or hidden, or disabled) takes no
// press but still hides what lies under it.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng::ui {

class RectLayout;

struct PointerEvent {
    int pointerId = 0;  // touch finger id, or kMousePointer
    Vec2 position;      // screen pixels
    Vec2 pressPosition;
};

constexpr int kMousePointer = -1;
constexpr int kKeyboardPointer = -2;  // a click by the keyboard focus

class Control : public Behaviour {
  public:
    bool interactable = true;
    // Reached by Tab (the keyboard focus); a slider is moved by its screen's own keys instead.
    bool focusable = true;

    bool IsInteractable() const { return interactable && IsShownAndEnabled(); }
    // A pointer went down on this widget and has not been released yet.
    bool IsPressed() const { return pressCount_ > 0; }
    RectLayout& Layout();

    virtual void OnPress(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnRelease(const PointerEvent&) {}
    virtual void OnClicked(const PointerEvent&) {}
    // Enter or Space on the focused widget: a click at its centre.
    virtual void OnKeyActivate();

  protected:
    Control() = default;
    void OnCreated() override;
    // A widget hidden or disabled while pressed loses the press: showing it again before the
    // release gives no click. Derived widgets that override this call it.
    void OnDisabled() override;

  private:
    friend class UiSystem;
    int pressCount_ = 0;
};

}  // namespace eng::ui
