#pragma once
// The settings panel for the accessibility choices: a gear button (on the start screen) opens a
// dialog with a toggle for captions, three exclusive toggles for the text size and a toggle for
// less flashing, and a Close button. Every toggle applies its choice at once
// (AccessibilitySettings stores it); the toggles follow the settings when those change
// elsewhere. Buttons and toggles are ordinary widgets, so pointer, touch and the keyboard focus
// reach them alike.
//
// A toggle shows its state by shape as well as colour: a filled mark inside its outlined box.

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Spawn.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

class AccessibilityPanel : public eng::Behaviour {
  public:
    // Set by the scene (Build sets them all).
    eng::Ref<eng::SceneObject> dialog;  // hidden until opened; catches the pointer while shown
    eng::Ref<eng::ui::Button> gearButton;
    eng::Ref<eng::ui::Button> closeButton;
    eng::Ref<eng::ui::Toggle> captionsToggle;
    eng::Ref<eng::ui::Toggle> lessFlashingToggle;
    // By AccessibilitySettings::kTextSizes: 100, 125, 150 %.
    std::array<eng::Ref<eng::ui::Toggle>, 3> textSizeToggles;

    // The gear button under `buttonParent` (top right), the dialog under `dialogParent` (a
    // canvas over the screens), and the panel behaviour on the dialog's parent.
    static AccessibilityPanel* Build(const eng::Parent& buttonParent,
                                     const eng::Parent& dialogParent);

    bool IsOpen() const;
    void Open();
    void Close();
    // The gear button: opens the panel, or closes it when open.
    void OnClickButton();

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    // Sets the toggles from the settings, without raising their events.
    void ShowSettings();
    void Bind();
};
