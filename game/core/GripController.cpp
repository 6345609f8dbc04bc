/*
 * Runs one attempt on a grip model. StartHolding dresses the hands and launches the timed entry,
 * StartGrinding and StopGrinding then switch the animator and sparks together, and StartAccident
 * replaces whatever plays with a single accident state and effect. Init and StartAccident both go
 * through ClearAccident, so the previous effect is hidden and the disc is back before anything new
 * shows. Animator, sparks, disc and effects may each be unset, and a step then skips just that
 * part.
 */
#include "game/core/GripController.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "game/core/StaticData.h"

namespace {
constexpr const char* kHoldingSequence = "HoldingAnimation";
constexpr float kComeInDelay = 0.1f;    // game seconds out of sight
constexpr float kBehindCamera = 2.0f;   // world units
constexpr float kGrindingBlend = 0.4f;  // of the playing state's length
}  // namespace

void GripController::OnCreated() {
    Reset();
}

void GripController::OnDisabled() {
    SetSparks(false);
}

void GripController::Reset() {
    // Sparks kept elsewhere in the scene go out with the model.
    SetSparks(false);
    ClearAccident();
    sceneObject().SetShown(false);
}

void GripController::SetSparks(bool shown) {
    if (eng::SceneObject* sparks = sparksParticleSystem.Get()) sparks->SetShown(shown);
}

// An index past the end is ignored, so a model may list fewer than four gloves.
void GripController::ShowGlove(size_t index) {
    if (index < gloves.size())
        if (eng::SceneObject* glove = gloves[index].Get()) glove->SetShown(true);
}

void GripController::Init() {
    // A model without its own animator keeps the one set in the scene.
    if (auto* own = Get<eng::Animator>()) animator = own;
    SetSparks(false);
    ClearAccident();
    for (const eng::Ref<eng::SceneObject>& glove : gloves)
        if (glove) glove->SetShown(false);
}

void GripController::StartHolding() {
    Init();
    // With no catalogue, no choice or another id, the hands stay bare, because Init has just
    // hidden every glove.
    const StaticData* catalogue = StaticData::data.Get();
    const LoadoutItemInfo* hands = catalogue ? catalogue->selectedHandGear : nullptr;
    if (hands && hands->id == 0) {
        ShowGlove(2);
        ShowGlove(3);
    } else if (hands && hands->id == 1) {
        ShowGlove(0);
        ShowGlove(1);
    }
    // A new attempt replaces an entry still under way.
    StopSequence(kHoldingSequence);
    StartSequence(kHoldingSequence, HoldingAnimation());
}

eng::Sequence GripController::HoldingAnimation() {
    eng::Transform& model = transform();
    // After an entry was cut short the model still stands behind the camera; saving that position
    // would make it the model's permanent place.
    if (!awayFromPlace) originalPos = model.Position();
    if (const eng::Camera* cam = eng::Camera::Main()) {
        const eng::Transform& view = cam->transform();
        // With the camera at z = 0 looking along +z, the model waits at z = -2.
        model.SetPosition(view.Position() - view.Forward() * kBehindCamera);
        awayFromPlace = true;
    } else {
        GS_LOG_HERE("no main camera; the model comes in at its place");
    }
    co_await eng::Seconds{kComeInDelay};
    model.SetPosition(originalPos);
    awayFromPlace = false;
    if (eng::Animator* a = animator.Get()) {
        a->speed = 1.0f;
        a->Play(holdingAnimationName, 0);
    }
}

void GripController::StartGrinding() {
    if (eng::Animator* a = animator.Get()) {
        a->speed = 1.0f;
        a->CrossFade(grindingAnimationName, kGrindingBlend, 0);
    }
    SetSparks(true);
}

void GripController::StopGrinding() {
    // Speed 0 holds the current pose, so every method that starts a state first sets the speed
    // back to 1.
    if (eng::Animator* a = animator.Get()) a->speed = 0.0f;
    SetSparks(false);
}

void GripController::ClearAccident() {
    for (const eng::Ref<eng::SceneObject>& effect : accidentEffects)
        if (eng::SceneObject* e = effect.Get()) e->SetShown(false);
    if (eng::SceneObject* d = disc.Get()) d->SetShown(true);
    accidentShown = AccidentType::NONE;
}

void GripController::StartAccident(AccidentType kind) {
    SetSparks(false);
    ClearAccident();
    // A negative kind becomes a huge index here, so the one upper bound rejects it too: -1 fails
    // just as 6 does, and 1 to 5 pass. The fallback's index is not checked again, so GRIPBREAK
    // must keep a value below 6.
    auto index = static_cast<size_t>(static_cast<int32_t>(kind));
    if (index == 0 || index >= accidentEffects.size()) {
        GS_LOG_HERE("no accident " + std::to_string(static_cast<int32_t>(kind)) +
                    "; the kickback plays");
        kind = AccidentType::GRIPBREAK;
        index = static_cast<size_t>(static_cast<int32_t>(kind));
    }
    accidentShown = kind;
    const std::string& own = accidentKindAnimationNames[index];
    if (eng::Animator* a = animator.Get()) {
        a->speed = 1.0f;
        a->CrossFade(own.empty() ? accidentAnimationName : own, 0.0f, 0);
    }
    // This has to follow ClearAccident, which shows the disc again.
    if (kind == AccidentType::DISCBREAK)
        if (eng::SceneObject* d = disc.Get()) d->SetShown(false);
    if (eng::SceneObject* effect = accidentEffects[index].Get()) {
        effect->SetShown(true);
        // What flies off at the moment of the accident goes at once; the rest keeps coming.
        auto burst = [this](eng::SceneObject& o) {
            if (auto* e = o.Get<eng::ParticleEmitter>()) e->Emit(accidentBurst);
        };
        burst(*effect);
        for (int i = 0; i < effect->transform().ChildCount(); ++i)
            burst(effect->transform().Child(i)->sceneObject());
    }
}
