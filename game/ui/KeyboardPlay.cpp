/*
 * Turns the frame's key presses into calls on the UIManager, the 3D button or the speed slider.
 * OnStarted looks for the manager when none is linked, and without one Step does nothing. Step
 * asks the manager's state before it acts, so a key has no effect on a screen that does not take
 * it.
 */
#include "game/ui/KeyboardPlay.h"

#include <algorithm>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/input/Button3D.h"
#include "game/ui/UIManager.h"

namespace {
// A key press the interface did not use.
bool Pressed(eng::Key key) {
    // With no UI system the raw press counts; with one, a key it took is dropped so that one press
    // does not act twice.
    const eng::ui::UiSystem* system = eng::ui::UiSystem::Current();
    return eng::Input::KeyPressed(key) && !(system && system->TookKey(key));
}
}  // namespace

void KeyboardPlay::OnStarted() {
    if (ui) return;
    ui = sceneObject().scene().FindFirst<UIManager>(true);
    if (!ui) GS_LOG_HERE("no UIManager in the scene; the keys do nothing");
}

void KeyboardPlay::Step() {
    UIManager* manager = ui.Get();
    if (!manager) return;
    // The 3D button at the loadout view (the only one the scene shows at a time).
    if (Pressed(eng::Key::Enter) && manager->AwaitsLoadoutButton())
        if (Button3D* button = sceneObject().scene().FindFirst<Button3D>()) {
            // The return that follows keeps the same Enter from also counting as Done below,
            // should this call change the screen at once.
            button->OnTouchUpInside();
            return;
        }
    if (!manager->LoadoutTakesInput()) return;
    // Left and Right pressed in the same frame cancel out.
    if (Pressed(eng::Key::Left) != Pressed(eng::Key::Right) && manager->OpenCarousel())
        manager->OnScrollItemButtonPressed(Pressed(eng::Key::Left) ? -1 : 1);
    if (Pressed(eng::Key::Up) != Pressed(eng::Key::Down)) StepSpeed(Pressed(eng::Key::Up) ? 1 : -1);
    if (Pressed(eng::Key::Enter) && manager->DoneApplies()) manager->OnDoneButtonPressed();
}

void KeyboardPlay::StepSpeed(int step) {
    RPMSlider* speed = ui->rpmSlider.Get();
    eng::ui::Slider* slider = speed ? speed->slider.Get() : nullptr;
    // Only while the speed is shown for choosing.
    if (!slider || !slider->IsInteractable()) return;
    // At either end of the range the clamp gives back the current value, and the slider is not
    // written.
    const float next = std::clamp(slider->Value() + static_cast<float>(step), slider->MinValue(),
                                  slider->MaxValue());
    if (next != slider->Value()) slider->SetValue(next);
}
