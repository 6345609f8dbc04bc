// The workshop the game plays in, from the art's models: the room with its bench, vice, lamp
// and light, set into the scene's world frame; the grinder shown at the loadout view with the
// 3D button that opens the loadout; and the three objects to grind at the vice's jaws (each
// hidden until an attempt shows the chosen one).

#include "game/scene/Workshop.h"
#include "engine/physics/HitBox.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatch.h"
#include "game/core/StaticData.h"
#include "game/effects/BouncingArrow.h"
#include "game/input/Button3D.h"
#include "game/input/ButtonPressGestureRecognizer.h"
#include "game/scene/SceneParts.h"
#include "game/scene/SpeedFollowers.h"
#include "game/scene/art/GrinderModel.h"
#include "game/scene/art/Materials.h"
#include "game/scene/art/WorkshopModel.h"

namespace scene {

namespace {

// The button's place in the workshop's frame (metres).
constexpr eng::Vec3 kButtonOnPegboard{0.3f, 1.46f, 2.72f};

// Puts `object` where `marker` stands (both under the workshop's frame).
void PlaceAt(eng::SceneObject* object, const eng::Transform* marker) {
    if (!object || !marker) return;
    object->transform().localPosition = marker->localPosition;
    object->transform().localRotation = marker->localRotation;
}

}  // namespace

void BuildWorkshop(GameScene& s, eng::Scene& scene) {
    auto root = eng::Spawn(scene, "Workshop").At(layout::kWorkshopAt).Scale(layout::kMetre);
    eng::Transform* frame = &root->transform();
    art::Workshop room = art::BuildWorkshop(scene, frame);
    if (room.root) room.root->name = "Room";

    // The room has walls at the back and on the left; a wide screen sees past its right end,
    // so the scene closes it with a wall of the same paint.
    auto wall = Part(frame, "RightWall", eng::Mesh::Box({0.1f, 3.6f, 5.0f}), {1, 1, 1, 1},
                     {4.45f, 1.8f, 0.4f});
    if (auto* r = wall.Get<eng::MeshRenderer>()) r->sharedMaterial = art::SharedMaterial("Wall");

    // The objects to grind, in catalogue order, each at the vice's jaws.
    if (StaticData* d = s.catalogue.Get()) {
        for (const LoadoutItemInfo& item : d->grindingObjectInfos) {
            eng::SceneObject* object = art::BuildGrindingObject(scene, frame, item.id);
            if (!object) continue;
            object->transform().SetPosition(room.viceJaws ? room.viceJaws->Position()
                                                          : layout::kCutPoint);
            object->SetShown(false);
            s.grindingObjects.push_back(object);
        }
    }

    // The grinder on its stand, and the button that opens the loadout beside it.
    eng::SceneObject* grinder =
        art::BuildGrinder(scene, frame, art::SideHandle::Left, "DisplayGrinder");
    PlaceAt(grinder, room.grinderStand);
    s.grinder = grinder;
    // The button stands on the pegboard over the bench: in full view at the loadout view and
    // above the grinding view's picture, where it would only be in the way.
    art::LoadoutButton button = art::BuildLoadoutButton(scene, frame);
    if (button.root) button.root->transform().localPosition = kButtonOnPegboard;
    s.showLoadoutButtonItem = button.button;

    // Every grinder shows the chosen speed on its nameplate and the chosen disc's label.
    root.Add<GrinderLabels>();
    // The set stands still: its parts draw as a few merged meshes (the objects to grind join
    // when shown; a part that moves draws itself while it moves). The room's floor and walls,
    // built first, are drawn last, so that what stands in front of them hides their pixels
    // before they are shaded.
    root.Add<eng::StaticBatch>([](eng::StaticBatch& b) { b.enclosingShare = 0.3f; });

    // Touches pick 3D objects through the main camera.
    eng::Spawn(scene, "TouchInput")
        .Add<ButtonPressGestureRecognizer>([](ButtonPressGestureRecognizer& g) { g.use3D = true; });
}

}  // namespace scene
