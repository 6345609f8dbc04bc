#pragma once
// Drives one grip model (the hands holding the grinder in one grip): dresses the hands in the
// chosen gloves, brings the model in with its holding pose, runs or freezes the grinding
// animation and the sparks while the player presses or releases, and plays the accident: each
// kind its own state and effect (the disc bursting into pieces, the hand slipping to the disc,
// debris flying at the face, sparks catching the clothing, the kickback).
// Every grip model hides itself when created; the director shows the chosen one.

#include <array>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/sched/Sequence.h"
#include "game/model/AccidentType.h"

class GripController : public eng::Behaviour {
  public:
    // Rebound by Init to the animator on the model's own object.
    eng::Ref<eng::Animator> animator;
    // The sparks at the disc; may be empty.
    eng::Ref<eng::SceneObject> sparksParticleSystem;
    // Entries 0 and 1: the gloves of hand gear 1; entries 2 and 3: those of hand gear 0.
    std::vector<eng::Ref<eng::SceneObject>> gloves;
    std::string holdingAnimationName;
    std::string grindingAnimationName;
    std::string accidentAnimationName;
    // By AccidentType value: the state each kind plays (empty: accidentAnimationName) and the
    // effect shown with it (its particle emitters, on it and its children, burst once).
    std::array<std::string, 6> accidentKindAnimationNames;
    std::array<eng::Ref<eng::SceneObject>, 6> accidentEffects;
    int accidentBurst = 48;
    // The disc: gone once it bursts, back for the next attempt. May be empty.
    eng::Ref<eng::SceneObject> disc;

    // Hides the model.
    void Reset();
    // Binds the animator, hides the sparks and every glove.
    void Init();
    // Starts an attempt: dresses the gloves and brings the model in (it waits 0.1 s out of
    // sight behind the camera, then takes its place in the holding state).
    void StartHolding();
    // Grinding animation at speed 1 with sparks; from a frozen pose it resumes.
    void StartGrinding();
    // Freezes the current pose and hides the sparks.
    void StopGrinding();
    // Sparks off, straight into the accident state of `kind` at speed 1, with its effect.
    void StartAccident(AccidentType kind = AccidentType::GRIPBREAK);
    // The kind whose accident plays (NONE before one starts, and after Init).
    AccidentType AccidentShown() const { return accidentShown; }

  protected:
    void OnCreated() override;
    void OnDisabled() override;

  private:
    eng::Sequence HoldingAnimation();
    void SetSparks(bool shown);
    void ShowGlove(size_t index);

    eng::Vec3 originalPos;
    // The model waits out of sight; its place is in originalPos. Kept across a cut-short entry
    // (hidden or restarted within its 0.1 s) so the next one returns it to its real place.
    bool awayFromPlace = false;
    AccidentType accidentShown = AccidentType::NONE;
    // Hides every accident effect and brings the disc back.
    void ClearAccident();
};
