#include "game/input/GrindPointer.h"

#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

GrindPointer GrindPointer::Read() {
    const eng::InputState& in = eng::Input::State();
    const eng::ui::UiSystem* ui = eng::ui::UiSystem::Current();
    const bool keyFree = !(ui && ui->TookKey(eng::Key::Space));
    const bool keyDown = keyFree && in.KeyPressed(eng::Key::Space);
    const bool keyHeld = keyFree && in.KeyHeld(eng::Key::Space);
    const bool keyUp = keyFree && in.KeyReleased(eng::Key::Space);
    // A press on an interface button (the way back, a dialog) is the button's, not a grind.
    const int pointerId =
        in.Touches().empty() ? eng::ui::kMousePointer : in.Touches().front().fingerId;
    const bool pointerFree = !(ui && ui->TookPointer(pointerId));
    const bool pointerPressed = pointerFree && in.PointerPressed();
    const bool pointerHeld = pointerFree && in.PointerHeld();
    const bool pointerReleased = pointerFree && in.PointerReleased();
    // Down before this frame began.
    const bool pointerBefore = !in.PointerPressed() && (in.PointerHeld() || in.PointerReleased());
    const bool keyBefore = !keyDown && (keyHeld || keyUp);

    GrindPointer g;
    g.held = pointerHeld || keyHeld;
    g.pressed = (pointerPressed && !keyBefore) || (keyDown && !pointerBefore);
    // A key down for one frame without being held (a one-frame press) comes up at once.
    g.released = !g.held && (pointerReleased || keyUp || (keyDown && !keyHeld));
    return g;
}
