// The grip rigs, from the art's models: one per grip item, in catalogue order, each with its
// animator (holding, a looping grinding state and the accident), the sparks at the disc and
// its gloves in the grip controller's order (entries 0 and 1 the rubber gloves of hand gear 1,
// 2 and 3 the leather ones of hand gear 0). A rig's origin is where the disc meets the work,
// so each stands at the workshop's cut point, scaled into the world like the workshop. Every
// rig hides itself when created.

#include "game/scene/art/GripRigs.h"
#include "game/core/GripController.h"
#include "game/core/StaticData.h"
#include "game/scene/SceneParts.h"
#include "game/scene/Workshop.h"

namespace scene {

void BuildGripRigs(GameScene& s, eng::Scene& scene) {
    StaticData* catalogue = s.catalogue.Get();
    if (!catalogue) return;
    auto rigs = eng::Spawn(scene, "GripRigs");
    for (const LoadoutItemInfo& grip : catalogue->grinderGripInfos) {
        art::GripRig rig = art::BuildGripRig(scene, &rigs->transform(), grip.id);
        if (!rig.root || !rig.controller) continue;
        rig.root->transform().localPosition = layout::kCutPoint;
        rig.root->transform().localScale = eng::Vec3::One() * layout::kMetre;
        s.gripRigs.push_back(rig.controller);
    }
}

}  // namespace scene
