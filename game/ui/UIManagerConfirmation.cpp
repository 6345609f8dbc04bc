// The screen controller's confirmation on the model: once every category is confirmed the model
// moves to the centre and grows (31 frames), the player may turn it, then either confirms (the
// loadout goes to the grinding) or goes back (21 frames back, then the apron category opens).

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/physics/HitBox.h"
#include "game/ui/UIManager.h"

// ---- Helpers ----

eng::SceneObject* UIManager::ConfirmControls() const {
    eng::SceneObject* frame = modelView.Get();
    eng::Transform* controls = frame ? frame->transform().Child(0) : nullptr;
    if (!controls) eng::Log("UIManager: the model view has no controls (its first child)");
    return controls ? &controls->sceneObject() : nullptr;
}

void UIManager::SetModelBox(bool enabled) {
    eng::SceneObject* m = model.Get();
    auto* box = m ? m->Get<eng::HitBox>() : nullptr;
    if (!box) {
        eng::Log("UIManager: the model has no box to turn it by");
        return;
    }
    box->SetEnabled(enabled);
}

// ---- Moving in ----

void UIManager::StartConfirmModel() {
    if (!In(ScreenState::Loadout, GS_CALLER)) return;
    Enter(ScreenState::Confirmation);
    modelPhase_ = ModelPhase::MovingIn;
    StartSequence("ConfirmModel", ConfirmModel());
}

eng::Sequence UIManager::ConfirmModel() {
    // The model shows exactly the gear the rules will judge.
    DressModel();
    DeactivateAllCarousels();
    SetShown(modelView, true);
    SetShown(loadoutPopup, false);
    SetShown(selectedItemIndicator, false);
    if (RPMSlider* slider = rpmSlider.Get()) slider->sceneObject().SetShown(false);

    for (int c = 0; c <= 30; ++c) {
        const float t = static_cast<float>(c) / 30;
        if (eng::SceneObject* m = model.Get()) {
            m->transform().SetPosition(eng::Vec3::Lerp(origPos, tarPos, t));
            m->transform().localScale = eng::Vec3::Lerp(oScale, tScale, t);
        }
        co_await eng::EndOfFrame{};
    }
    SetModelBox(true);
    if (eng::SceneObject* controls = ConfirmControls()) controls->SetShown(true);
    modelPhase_ = ModelPhase::Controls;
}

// ---- Confirm ----

void UIManager::OnClickModelConfirm() {
    if (!In(ScreenState::Confirmation, GS_CALLER)) return;
    if (modelPhase_ != ModelPhase::Controls) {
        GS_LOG_HERE("the model is still moving; ignored");
        return;
    }
    OnDone();
    if (eng::SceneObject* controls = ConfirmControls()) controls->SetShown(false);
    SetShown(modelView, false);
    // Hidden now, and shown in its loadout pose next time.
    if (eng::SceneObject* m = model.Get()) {
        m->transform().SetPosition(origPos);
        m->transform().localScale = oScale;
        m->transform().SetRotation(oRot);
    }
}

void UIManager::OnDone() {
    if (!In(ScreenState::Confirmation, GS_CALLER)) return;
    StopSequence("ConfirmModel");
    StopSequence("BackFromConfirmModel");
    modelPhase_ = ModelPhase::None;
    SetShown(loadoutPopup, false);
    SetShown(loadoutScreen, false);
    SetShown(model, false);
    SetShown(simulationHUD, true);
    Enter(ScreenState::Grinding);
    if (SimulationFlow* d = DirectorFor("OnLoadoutSelected")) d->OnLoadoutSelected();
}

// ---- Moving back ----

void UIManager::OnClickBackFromConfirmModel() {
    if (!In(ScreenState::Confirmation, GS_CALLER)) return;
    if (modelPhase_ != ModelPhase::Controls) {
        GS_LOG_HERE("the model is still moving; ignored");
        return;
    }
    modelPhase_ = ModelPhase::MovingOut;
    StartSequence("BackFromConfirmModel", BackFromConfirmModel());
}

eng::Sequence UIManager::BackFromConfirmModel() {
    // Whatever turning the player did is undone at once.
    if (eng::SceneObject* m = model.Get()) m->transform().SetRotation(oRot);
    SetModelBox(false);
    if (eng::SceneObject* controls = ConfirmControls()) controls->SetShown(false);

    for (int c = 0; c <= 20; ++c) {
        const float t = static_cast<float>(c) / 20;
        if (eng::SceneObject* m = model.Get()) {
            m->transform().SetPosition(eng::Vec3::Lerp(tarPos, origPos, t));
            m->transform().localScale = eng::Vec3::Lerp(tScale, oScale, t);
        }
        co_await eng::EndOfFrame{};
    }
    Enter(ScreenState::Loadout);
    modelPhase_ = ModelPhase::None;
    OpenCategory(static_cast<int32_t>(LoadoutObjectType::EyeGear));
    SetShown(modelView, false);
}
