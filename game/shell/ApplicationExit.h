#pragma once
// The quit prompt: the back key opens it over everything and pauses grinding through the
// director; the first button ends the program, any other closes the prompt and resumes exactly
// what it paused. While it is open a second back key changes nothing (the prompt and what it
// paused stay), and game time runs on.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/core/Director.h"
#include "game/ui/DialogueBox.h"

class ApplicationExit : public eng::Behaviour {
  public:
    // The dialog used as quit prompt; its buttons and labels come from the scene.
    eng::Ref<DialogueBox> quitPrompt;

    bool PromptOpen() const { return promptOpen; }

  protected:
    void Step() override;

    // Pausing and resuming go to the shared director (nothing when there is none).
    virtual Director::GrindingPause PauseGrinding();
    virtual void ResumeGrinding(const Director::GrindingPause& pause);

  private:
    void OnPromptButton(int32_t buttonId);

    bool promptOpen = false;
    Director::GrindingPause tempPause;  // what opening the prompt paused
    bool warnedNoPrompt = false;
};
