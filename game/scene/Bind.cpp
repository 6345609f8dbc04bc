// Binds the built parts to the behaviours that read them: the catalogue's models, the cameras
// of everything that casts rays through the screen, the director with its camera, markers,
// button, grinder and overlay, the screen controller with every screen, widget and picture,
// the buttons' clicks, the quit prompt and the partner link.

#include "engine/ui/Canvas.h"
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
    if (eng::ui::Button* b = button.Get())
        b->OnClick.Add([ui, call] {
            if (UIManager* u = ui.Get()) call(*u);
        });
}

UIManager* BuildScreenController(GameScene& s, eng::Scene& scene, Director* director) {
    UIManager* ui = nullptr;
    eng::Spawn(scene, "UIManager").Add(ui);
    ui->uiCamera = s.camera.Get();
    ui->splashScreen = s.splashScreen;
    ui->startScreen = s.startScreen;
    ui->loadoutScreen = s.loadoutScreen;
    ui->loadoutPopup = s.loadoutPopup;
    ui->simulationHUD = s.simulationHUD;
    ui->accidentScreen = s.accidentScreen;
    ui->selectedItemIndicator = s.selectedItemIndicator;
    ui->selectedItemsHUD = s.selectedItemsHUD;
    ui->categoryButtons.assign(s.categoryButtons.begin(), s.categoryButtons.end());
    ui->languageButton = s.languageButton;
    using T = LoadoutObjectType;
    auto view = [&](T t) { return s.views[static_cast<int>(t)]; };
    auto tmpl = [&](T t) { return s.templates[static_cast<int>(t)]; };
    ui->attireGearView = view(T::EyeGear);
    ui->handGearView = view(T::HandGear);
    ui->headGearView = view(T::HeadGear);
    ui->grinderDiscView = view(T::GrinderDisc);
    ui->grindingObjectsView = view(T::GrindingObject);
    ui->grinderView = view(T::Grinder);
    ui->poseView = view(T::Pose);
    ui->attireGearPrefab = tmpl(T::EyeGear);
    ui->handGearPrefab = tmpl(T::HandGear);
    ui->headGearPrefab = tmpl(T::HeadGear);
    ui->grinderDiscPrefab = tmpl(T::GrinderDisc);
    ui->grindingObjectsPrefab = tmpl(T::GrindingObject);
    ui->grinderPrefab = tmpl(T::Grinder);
    ui->poseObjectsPrefab = tmpl(T::Pose);
    ui->rpmSlider = s.rpmSlider;
    ui->warningPopup = s.warningPopup;
    ui->introPopup = s.introPopup;
    ui->director = director;
    ui->itemNameDisplay = s.itemNameDisplay;
    ui->itemDescriptionDisplay = s.itemDescriptionDisplay;
    ui->accidentNameDisplay = s.accidentNameDisplay;
    ui->accidentDescriptionDisplay = s.accidentDescriptionDisplay;
    ui->loadoutHeader = s.loadoutHeader;
    ui->GrindingSpeedText = s.GrindingSpeedText;
    ui->selectedItemAnimation = s.selectedItemAnimation;
    ui->accidentImage = s.accidentImage;
    ui->selectedItemsImageList.assign(s.selectedItemsImageList.begin(),
                                      s.selectedItemsImageList.end());
    ui->facebreakSprite = s.facebreakSprite;
    ui->handbreakSprite = s.handbreakSprite;
    ui->successSprite = s.successSprite;
    if (s.canvas) ui->canvas0 = s.canvas->Get<eng::ui::Canvas>();
    if (s.dialogCanvas) ui->canvas1 = s.dialogCanvas->Get<eng::ui::Canvas>();
    ui->localizationController = s.localizationController;
    ui->overLay.assign(s.overLay.begin(), s.overLay.end());
    ui->overLaySprites.assign(s.overLaySprites.begin(), s.overLaySprites.end());
    ui->model = s.model;
    ui->modelView = s.modelView;
    ui->itemLoadOut = s.itemLoadOut;
    ui->splashFill = s.splashFill;
    if (SelectedItemAnimatedPopup* popup = s.selectedItemAnimation.Get()) popup->uiManager = ui;
    return ui;
}

void BindButtons(GameScene& s, UIManager* manager) {
    eng::Ref<UIManager> ui = manager;
    OnClick(s.playButton, ui, [](UIManager& u) { u.OnPlayButtonPressed(); });
    OnClick(s.doneButton, ui, [](UIManager& u) { u.OnDoneButtonPressed(); });
    OnClick(s.leftArrowButton, ui, [](UIManager& u) { u.OnScrollItemButtonPressed(-1); });
    OnClick(s.rightArrowButton, ui, [](UIManager& u) { u.OnScrollItemButtonPressed(1); });
    for (int t = 0; t < 7; ++t)
        OnClick(s.categoryButtons[t], ui, [t](UIManager& u) { u.OnShowGearLoadoutPressed(t); });
    OnClick(s.modelConfirmButton, ui, [](UIManager& u) { u.OnClickModelConfirm(); });
    OnClick(s.modelBackButton, ui, [](UIManager& u) { u.OnClickBackFromConfirmModel(); });
    OnClick(s.backToLoadoutButton, ui, [](UIManager& u) { u.OnBackFromSimulationButtonPressed(); });
    OnClick(s.backToMenuButton, ui,
            [](UIManager& u) { u.OnBackFromSimulationButtonPressedToStartScreen(); });
    OnClick(s.outcomeRetryButton, ui, [](UIManager& u) { u.OnBackFromSimulationButtonPressed(); });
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
    if (s.model)
        if (auto* turn = s.model->Get<ModelViewRotation>()) turn->cam = cam;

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
    UIManager* ui = BuildScreenController(s, scene, director);
    if (director) director->uiManager = ui;
    BindButtons(s, ui);

    // The quit prompt, and the partner link on the start screen.
    eng::Spawn(scene, "ApplicationExit").Add<ApplicationExit>([&](ApplicationExit& e) {
        e.quitPrompt = s.quitPrompt;
    });
    if (eng::SceneObject* partner = s.partnerLink.Get()) {
        eng::Ref<MorvellLink> link = partner->Add<MorvellLink>();
        if (auto* b = partner->Get<eng::ui::Button>())
            b->OnClick.Add([link] {
                if (MorvellLink* l = link.Get()) l->OnClick();
            });
    }
}

}  // namespace scene
