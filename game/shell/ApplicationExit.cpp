#include "game/shell/ApplicationExit.h"

#include "engine/core/Check.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "game/training/TrainingRecord.h"

void ApplicationExit::Step() {
    // Hidden by something else: the player stays, so what the prompt paused goes on.
    if (promptOpen && !(quitPrompt && quitPrompt->sceneObject().IsShown())) {
        promptOpen = false;
        ResumeGrinding(tempPause);
    }
    if (!eng::Input::KeyPressed(eng::Key::Escape)) return;
    if (promptOpen) return;  // already asking: keep the prompt and what it paused
    if (!quitPrompt) {
        if (!warnedNoPrompt)
            GS_LOG_HERE("'" + sceneObject().name +
                        "' has no quit prompt; the back key does nothing");
        warnedNoPrompt = true;
        return;
    }
    tempPause = PauseGrinding();
    promptOpen = true;
    // Over every screen shown before it.
    quitPrompt->transform().MoveToFront();
    eng::Ref<ApplicationExit> self(this);
    quitPrompt->Show(std::string(), "Are you sure you want to quit?", [self](int32_t buttonId) {
        if (ApplicationExit* exit = self.Get()) exit->OnPromptButton(buttonId);
    });
}

void ApplicationExit::OnPromptButton(int32_t buttonId) {
    if (!promptOpen) return;  // a stray click after the prompt closed
    if (buttonId == 0) {
        // Training record: the run ends with the quit.
        TrainingRecord::Current().EndRun(RunEnd::Quit);
        eng::Application::Current().Quit();
        return;
    }
    promptOpen = false;
    if (quitPrompt) quitPrompt->Hide();
    ResumeGrinding(tempPause);
}

Director::GrindingPause ApplicationExit::PauseGrinding() {
    if (Director* d = Director::SharedDirector.Get()) return d->PauseGrinding();
    return {};
}

void ApplicationExit::ResumeGrinding(const Director::GrindingPause& pause) {
    if (Director* d = Director::SharedDirector.Get()) d->ResumeGrinding(pause);
}
