// Binds the built parts to the behaviours that read them: the catalogue's models, the cameras
// of everything that casts rays through the screen, the director with its camera, markers,
// button, grinder and overlay, the director and the screen controller to each other (the
// areas wrote the controller's other links as they built them), the buttons' clicks, the quit
// prompt and the partner link.

#include "game/carousel/CarouselLayoutGroup.h"
#include "game/carousel/CarouselLayoutScrollController.h"
#include "game/core/Director.h"
#include "game/core/GripController.h"
#include "game/core/StaticData.h"
#include "game/effects/ModelViewRotation.h"
#include "game/input/Button3D.h"
#include "game/input/ButtonPressGestureRecognizer.h"
#include "game/scene/SceneParts.h"
#include "game/shell/ApplicationExit.h"
#include "game/shell/MorvellLink.h"
#include "game/ui/UIManager.h"

namespace scene {

namespace {

// A click that calls the screen controller, if it is still there.
template <class F>
void OnClick(const eng::Ref<eng::ui::Button>& button, eng::Ref<UIManager> ui, F call) {
    // A missing button is skipped, so the remaining buttons still get bound. Add joins a handler
    // to the event rather than replacing one, so binding the same scene twice would run the call
    // twice per click.
    if (eng::ui::Button* b = button.Get())
        b->OnClick.Add([ui, call] {
            if (UIManager* u = ui.Get()) call(*u);
        });
}

void BindButtons(GameScene& s, UIManager* manager) {
    eng::Ref<UIManager> ui = manager;
    OnClick(s.playButton, ui, [](UIManager& u) { u.OnPlayButtonPressed(); });
    OnClick(s.doneButton, ui, [](UIManager& u) { u.OnDoneButtonPressed(); });
    OnClick(s.leftArrowButton, ui, [](UIManager& u) { u.OnScrollItemButtonPressed(-1); });
    OnClick(s.rightArrowButton, ui, [](UIManager& u) { u.OnScrollItemButtonPressed(1); });
    for (size_t t = 0; t < manager->categoryButtons.size(); ++t)
        OnClick(manager->categoryButtons[t], ui,
                [t](UIManager& u) { u.OnShowGearLoadoutPressed(static_cast<int32_t>(t)); });
    OnClick(s.modelConfirmButton, ui, [](UIManager& u) { u.OnClickModelConfirm(); });
    OnClick(s.modelBackButton, ui, [](UIManager& u) { u.OnClickBackFromConfirmModel(); });
    OnClick(s.backToLoadoutButton, ui, [](UIManager& u) { u.OnBackFromSimulationButtonPressed(); });
    OnClick(s.backToMenuButton, ui,
            [](UIManager& u) { u.OnBackFromSimulationButtonPressedToStartScreen(); });
    OnClick(s.outcomeRetryButton, ui, [](UIManager& u) { u.OnBackFromSimulationButtonPressed(); });
    OnClick(manager->outcomePreviousPage, ui, [](UIManager& u) { u.OnOutcomePage(-1); });
    OnClick(manager->outcomeNextPage, ui, [](UIManager& u) { u.OnOutcomePage(1); });
    OnClick(s.outcomeMenuButton, ui,
            [](UIManager& u) { u.OnBackFromSimulationButtonPressedToStartScreen(); });
    if (Button3D* button = s.showLoadoutButtonItem.Get())
        button->OnClick.Add([ui] {
            if (UIManager* u = ui.Get()) u->DisplayIntro3();
        });
}

}  // namespace

void BindScene(GameScene& s, eng::Scene& scene) {
    // The catalogue's models, by list position.
    if (StaticData* d = s.catalogue.Get()) {
        for (size_t i = 0; i < d->grindingObjectInfos.size() && i < s.grindingObjects.size(); ++i)
            d->grindingObjectInfos[i].model = s.grindingObjects[i];
        for (size_t i = 0; i < d->grinderGripInfos.size() && i < s.gripRigs.size(); ++i)
            if (GripController* rig = s.gripRigs[i].Get())
                d->grinderGripInfos[i].model = &rig->sceneObject();
    }
    eng::Camera* cam = s.camera.Get();
    for (auto& view : s.views)
        if (view && view->carousel) view->carousel->cam = cam;
    if (auto* touch = scene.FindFirst<ButtonPressGestureRecognizer>(true)) touch->uiCamera = cam;
    UIManager* ui = s.ui.Get();
    if (eng::SceneObject* model = ui ? ui->model.Get() : nullptr)
        if (auto* turn = model->Get<ModelViewRotation>()) turn->cam = cam;

    // The director on its object, beside its markers.
    Director* director = nullptr;
    if (eng::SceneObject* d = scene.Find("Director")) director = d->Add<Director>();
    if (director) {
        director->camera = cam;
        director->camPos1 = s.camPos1;
        director->camPos2 = s.camPos2;
        director->camPos3 = s.camPos3;
        director->showLoadoutButtonItem = s.showLoadoutButtonItem;
        director->grinder = s.grinder;
        director->hurtScreenEffect = s.hurtScreenEffect;
    }
    if (ui) {
        ui->director = director;
        if (director) director->uiManager = ui;
        BindButtons(s, ui);
    }

    // The quit prompt, and the partner link on the start screen.
    eng::Spawn(scene, "ApplicationExit").Add<ApplicationExit>([&](ApplicationExit& e) {
        e.quitPrompt = s.quitPrompt;
    });
    if (eng::SceneObject* partner = s.partnerLink.Get()) {
        // Without an address it can open, the link would be a button that does nothing.
        if (!MorvellLink::HasAddress()) partner->SetShown(false);
        eng::Ref<MorvellLink> link = partner->Add<MorvellLink>();
        if (auto* b = partner->Get<eng::ui::Button>())
            b->OnClick.Add([link] {
                if (MorvellLink* l = link.Get()) l->OnClick();
            });
    }
}

}  // namespace scene
