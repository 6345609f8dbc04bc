// The director's grinding loop: the start of an attempt, the per-frame grinding step with its
// held countdown, the judgement at the end of the countdown, carrying on after a warning, the
// grinding sounds, and the pause a modal prompt takes.

#include <string>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/audio/AudioManager.h"
#include "game/core/Director.h"
#include "game/core/StaticData.h"
#include "game/input/GrindPointer.h"
#include "game/model/AccidentRules.h"
#include "game/training/TrainingRecord.h"

namespace {
constexpr float kSuccessDelay = 1.5f;  // game seconds from the judgement to the success screen

bool Contains(const std::vector<AccidentType>& kinds, AccidentType kind) {
    for (AccidentType k : kinds)
        if (k == kind) return true;
    return false;
}
}  // namespace

// ---- attempt state ------------------------------------------------------------------------

void Director::EnterState(AttemptState state) {
    attemptState = state;
    ++loopStep;
}

// ---- start of an attempt ------------------------------------------------------------------

void Director::InitGrinding() {
    // A new attempt owes nothing to the last one.
    CancelAttemptWork();

    StaticData* catalogue = StaticData::data.Get();
    LoadoutItemInfo* object = catalogue ? catalogue->selectedGrindingObject : nullptr;
    LoadoutItemInfo* grip = catalogue ? catalogue->selectedGrip : nullptr;

    shownObjectModel.Reset();
    if (eng::SceneObject* model = object ? object->model.Get() : nullptr) {
        model->SetShown(true);
        shownObjectModel = model;
    } else {
        GS_LOG_HERE("no object to grind chosen, or it has no model");
    }

    gripController.Reset();
    if (eng::SceneObject* model = grip ? grip->model.Get() : nullptr) {
        model->SetShown(true);
        gripController = model->Get<GripController>();
        if (GripController* controller = gripController.Get())
            controller->StartHolding();
        else
            GS_LOG_HERE("the grip model '" + model->name + "' has no GripController");
    } else {
        GS_LOG_HERE("no grip chosen, or it has no model");
    }

    // The grinder on its stand would show a second disc under the one in the hands.
    if (eng::SceneObject* g = grinder.Get()) g->SetShown(false);

    isGrinding = true;
    warningCount = maxWarningCount;
    timeHeldDown = timeToAccident;
    ++attemptsStarted;
    EnterState(AttemptState::Running);
    // The loadout as chosen, once: what this attempt is judged on and what the record keeps.
    attemptLoadout = StaticData::CurrentLoadout();
    TrainingRecord::Current().BeginAttempt(*attemptLoadout);
}

// ---- the grinding step --------------------------------------------------------------------

void Director::DoGrinding() {
    GripController* grip = gripController.Get();
    const GrindPointer pointer = GrindPointer::Read();  // the pointer, or Space on a keyboard
    if (pointer.pressed) {
        if (grip)
            grip->StartGrinding();
        else
            GS_LOG_HERE("no grip controller; only the sound follows the press");
        StartGrindingAudio();
        // Pressed and released within one frame: a press followed by its release, so neither
        // the sound nor the sparks stay on without a finger.
        if (pointer.released) {
            if (grip) grip->StopGrinding();
            StopGrindingAudioImmediate();
        }
    } else if (pointer.held && timeHeldDown > 0) {
        timeHeldDown -= eng::Time::deltaTime();
    } else if (pointer.released) {
        if (grip) grip->StopGrinding();
        StopGrindingAudioImmediate();
    }

    if (timeHeldDown > 0) return;
    Judge();
}

void Director::Judge() {
    // Into the director's own storage: a safe result waits judged every frame.
    std::vector<AccidentType>& kinds = judged_;
    if (attemptLoadout)
        AccidentsInto(*attemptLoadout, kinds, judgedLine_);
    else
        AccidentsInto(StaticData::CurrentLoadout(), kinds, judgedLine_);

    if (Contains(kinds, AccidentType::NONE)) {
        // Judged again on every frame until the success shows, but scheduled only once.
        if (attemptState == AttemptState::SuccessPending) return;
        EnterState(AttemptState::SuccessPending);
        // Training record: judged safe, which is the attempt's outcome.
        TrainingRecord::Current().Judged(kinds);
        // Safe by the rules; a disc rated below the grinder's top speed is noted all the same.
        const StaticData* catalogue = StaticData::data.Get();
        const bool lowDisc = attemptLoadout && catalogue &&
                             model::DiscBelowTopSpeed(*attemptLoadout, catalogue->TopSpeed());
        TrainingRecord::Current().Outcome(AttemptOutcome::Success, lowDisc);
        eng::Ref<Director> self(this);
        successDelay = TweenUtility::DelayedAction(kSuccessDelay, [self] {
            if (Director* d = self.Get()) d->ShowSuccess();
        });
        return;
    }

    if (warningCount >= 1) {
        --warningCount;
        isGrinding = false;
        EnterState(AttemptState::Warned);
        // Training record: judged unsafe, and warned.
        TrainingRecord::Current().Judged(kinds);
        TrainingRecord::Current().WarningShown(kinds);
        if (GripController* grip = gripController.Get()) grip->StopGrinding();
        if (ScreenFlow* ui = uiManager.Get())
            ui->ShowWarning(kinds);
        else
            // Named after the grinding step, which this judgement is the end of.
            GS_LOG_HERE(
                "no screen controller (uiManager); the warning is "
                "not shown");
        StopGrindingAudioImmediate();
        return;
    }

    EnterState(AttemptState::Accident);
    // Training record: judged unsafe with no warning left: the accident.
    TrainingRecord::Current().Judged(kinds);
    TrainingRecord::Current().Outcome(AttemptOutcome::Accident);
    // Its first step clears isGrinding inside this call, so the attempt is judged only once.
    gameOverSequence = StartSequence("ShowGameOver", ShowGameOver(kinds));
    if (!gameOverSequence) isGrinding = false;
}

// ---- carrying on after a warning ----------------------------------------------------------

void Director::OnPlayerIgnoredWarning() {
    if (!Working()) return;
    if (attemptState != AttemptState::Warned) {
        GS_LOG_HERE("no warning is open; ignored");
        return;
    }
    // Training record: the warning's answer.
    TrainingRecord::Current().WarningAnswered(WarningAnswer::CarryOn);
    // warningCount is not restored: the warnings are spent for this attempt.
    isGrinding = true;
    timeHeldDown = timeToAccident;
    EnterState(AttemptState::Running);
}

// ---- grinding sounds ----------------------------------------------------------------------

void Director::PlayCue(AudioList cue, std::string_view who) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayOneShot(cue);
    } else if (!audioMissingLogged) {
        audioMissingLogged = true;
        eng::Log(std::string(who) + "(): no audio manager; the game runs silent");
    }
}

void Director::StartGrindingAudio() {
    StopGrindingAudioImmediate();
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(AudioList::GRINDINGLOOP, -1);
}

void Director::StopGrindingAudioImmediate() {
    AudioManager* audio = AudioManager::Instance();
    if (!audio) {
        if (!audioMissingLogged) {
            audioMissingLogged = true;
            GS_LOG_HERE(
                "no audio manager; the game runs "
                "silent");
        }
        return;
    }
    // The start and end cues are never played; they are stopped all the same.
    audio->Stop(AudioList::GRINDINGLOOP);
    audio->Stop(AudioList::GRINDINGEND);
    audio->Stop(AudioList::GRINDINGSTART);
}

// ---- pausing for a modal prompt -----------------------------------------------------------

Director::GrindingPause Director::PauseGrinding() {
    GrindingPause pause{isGrinding, loopStep};
    if (!Working() || !isGrinding) return {false, loopStep};
    isGrinding = false;
    if (GripController* grip = gripController.Get()) grip->StopGrinding();
    StopGrindingAudioImmediate();
    return pause;
}

void Director::ResumeGrinding(const GrindingPause& pause) {
    if (!Working() || !pause.wasGrinding) return;
    // The attempt moved on while the prompt was open (an outcome, a warning, leaving).
    if (pause.attempt != loopStep) return;
    // Frozen and silent until a fresh press; a finger still held counts down.
    isGrinding = true;
}
