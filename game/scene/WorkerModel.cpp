// The worker on the loadout screen, from the art's model (in metres, children in the order the
// loadout screen relies on: 0 Body, 1 Aprons, 2 FacePieces, 3 Poses with each pose node's
// first child holding the glove variants). The screen controller scales the model's root (14
// on 4:3 screens, 21 on the confirmation), so the four children are scaled down to make a
// metre about as long as in the workshop; the box shape, the drag area of the confirmation, starts
// disabled.

#include "game/scene/art/WorkerModel.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/physics/HitBox.h"
#include "engine/render/StaticBatch.h"
#include "game/core/StaticData.h"
#include "game/effects/ModelViewRotation.h"
#include "game/scene/SceneParts.h"
#include "game/scene/Workshop.h"
#include "game/ui/UIManager.h"

namespace scene {

namespace {
// The model's units per metre: at its loadout scale a metre is a little shorter than in the
// workshop, so the confirmation's enlarged worker keeps room above the head.
constexpr float kUnit = 0.92f * layout::kMetre / layout::kModelScale;
// Turned a little toward the carousels.
constexpr eng::Vec3 kFacing{0, 20, 0};
}  // namespace

void BuildWorkerModel(GameScene& s, eng::Scene& scene) {
    art::WorkerModel worker = art::BuildWorker(scene, nullptr, "Model");
    if (!worker.root) return;
    eng::SceneObject* model = worker.root;
    for (eng::Transform* child : model->transform().Children()) {
        child->localPosition = child->localPosition * kUnit;
        child->localScale = child->localScale * kUnit;
    }
    if (worker.box) {
        worker.box->center = worker.box->center * kUnit;
        worker.box->size = worker.box->size * kUnit;
        worker.box->SetEnabled(false);
        s.modelBox = worker.box;
    }
    // The loadout screen shows variant i for list item i: say so when the counts disagree.
    if (const StaticData* d = s.catalogue.Get()) {
        const auto& children = model->transform().Children();
        auto count = [&](size_t child) {
            return child < children.size() ? children[child]->Children().size() : size_t{0};
        };
        const std::pair<size_t, size_t> checks[] = {
            {count(1), d->eyeWearInfos.size()},
            {count(2), d->headGearInfos.size()},
            {count(3), d->grinderGripInfos.size() + 1},
        };
        for (const auto& [variants, items] : checks)
            if (variants != items)
                GS_LOG_HERE("the worker has " + std::to_string(variants) + " variants for " +
                            std::to_string(items) + " catalogue entries");
    }
    // The worker turns and grows as a whole, so its parts draw as a few merged meshes that
    // follow the root (the see-through visor and lenses on their own, sorted).
    model->Add<eng::StaticBatch>();
    model->transform().localPosition = layout::kModelPosition;
    model->transform().SetLocalEulerAngles(kFacing);
    model->transform().localScale = eng::Vec3::One() * layout::kModelScale;
    model->SetShown(false);
    s.ui->model = model;

    auto startPose = eng::Spawn(scene, "ModelStartPose").Rotate(kFacing);
    model->Add<ModelViewRotation>();
    if (auto* turn = model->Get<ModelViewRotation>()) {
        turn->rotationSpeed = 6.0f;
        turn->init = &startPose->transform();
        turn->modelArea = s.modelBox.Get();
    }
}

}  // namespace scene
