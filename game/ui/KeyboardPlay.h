#pragma once
// Keyboard play on a desktop, over the screen controller: Left and Right turn the open
// carousel as its arrow buttons do, Up and Down move the grinder speed a step, Enter is Done
// while a category is open and presses the 3D button while one shows. The rest of the keyboard is
// elsewhere: Tab, Shift+Tab and the focus ring are the UI system's (Enter or Space clicks the
// focused button, and then the key is not Done and does not grind), Space grinds (GrindPointer),
// Escape is the back key (ApplicationExit).

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class UIManager;

class KeyboardPlay : public eng::Behaviour {
  public:
    eng::Ref<UIManager> ui;  // empty: the scene's UIManager, found at start

  protected:
    void OnStarted() override;
    void Step() override;

  private:
    void StepSpeed(int step);
};
