#pragma once
// The simulation director: owns the 3D side of an attempt and judges the loadout. For now it
// holds the accident rules; the grinding loop, camera flow and outcomes build on it.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SharedInstance.h"
#include "game/core/AccidentType.h"
#include "game/core/Callbacks.h"
#include "game/core/ScreenFlow.h"

class Director : public eng::Behaviour {
  public:
    // The director everybody calls: the first one created.
    static eng::SharedInstance<Director> SharedDirector;

    // The screen controller it reports to.
    eng::Ref<ScreenFlow> uiManager;
    // True while the grinding step runs (the player is at the work piece).
    bool isGrinding = false;

    // Camera flow, called by the screen controller.
    void OnPlayButtonPressed();
    void ShowShowLoadoutButtonItem();
    void OnLoadoutSelected();
    void Reset(CompletionCallback OnComplete = {});
    void ResetToFirstScene(CompletionCallback OnComplete = {});
    // The warning dialog's "carry on".
    void OnPlayerIgnoredWarning();

    // A modal prompt (the quit prompt) pauses grinding and later resumes exactly what it
    // paused: nothing when the attempt moved on meanwhile.
    struct GrindingPause {
        bool wasGrinding = false;
        uint64_t attempt = 0;
    };
    GrindingPause PauseGrinding();
    void ResumeGrinding(const GrindingPause& pause);

    // The five rules. Each reads only the catalogue's current choices; a missing choice counts
    // as unprotected (unsafe), with a log line.
    bool IsGripAccident() const;
    bool IsDiscBreak() const;
    bool IsFaceAccident() const;
    bool IsHandAccident() const;
    bool IsBodyAccident() const;

    // The accidents the current loadout causes, in the fixed order GRIPBREAK, DISCBREAK,
    // FACEBREAK, HANDBREAK, BODYBREAK; exactly [NONE] when it is safe. Never empty.
    std::vector<AccidentType> CalculateAccident() const;

  protected:
    void Awake() override;
};
