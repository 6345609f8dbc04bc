// Binds the built parts to the behaviours that read them: the catalogue's models, the director
// with its camera, markers, button, grinder and overlay, and the cameras of everything that
// casts rays through the screen.

#include "game/carousel/CarouselLayoutGroup.h"
#include "game/carousel/CarouselLayoutScrollController.h"
#include "game/core/Director.h"
#include "game/core/GripController.h"
#include "game/core/StaticData.h"
#include "game/effects/ModelViewRotation.h"
#include "game/input/ButtonPressGestureRecognizer.h"
#include "game/scene/SceneParts.h"

namespace scene {

void BindScene(GameScene& s, eng::Scene& scene) {
    // The catalogue's models, by list position.
    if (StaticData* d = s.catalogue.Get()) {
        for (size_t i = 0; i < d->grindingObjectInfos.size() && i < s.grindingObjects.size(); ++i)
            d->grindingObjectInfos[i].model = s.grindingObjects[i];
        for (size_t i = 0; i < d->grinderGripInfos.size() && i < s.gripRigs.size(); ++i)
            if (GripController* rig = s.gripRigs[i].Get())
                d->grinderGripInfos[i].model = &rig->gameObject();
    }
    eng::Camera* cam = s.camera.Get();
    for (auto& view : s.views)
        if (view && view->carousel) view->carousel->cam = cam;
    if (auto* touch = scene.FindObjectOfType<ButtonPressGestureRecognizer>(true))
        touch->uiCamera = cam;
    if (s.model)
        if (auto* turn = s.model->GetComponent<ModelViewRotation>()) turn->cam = cam;

    // The director on its object, beside its markers.
    if (eng::GameObject* d = scene.Find("Director")) d->AddComponent<Director>();
}

}  // namespace scene
