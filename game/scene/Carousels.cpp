// The loadout's 3D side: the anchor the screen controller's layout places (ItemLoadOut), the
// six carousel rings standing on it (one per category with items; the grinder speed is a
// slider), the item templates they are filled from, and the marker of the front item.

#include "engine/input/Input.h"
#include "engine/physics/HitBox.h"
#include "engine/render/SpriteRenderer.h"
#include "game/carousel/CarouselLayoutGroup.h"
#include "game/carousel/CarouselLayoutScrollController.h"
#include "game/core/StaticData.h"
#include "game/effects/BouncingArrow.h"
#include "game/scene/AssetNames.h"
#include "game/scene/SceneParts.h"
#include "game/scene/Workshop.h"
#include "game/ui/LoadoutItemDisplay.h"
#include "game/ui/UIManager.h"

namespace scene {

namespace {

// Each category's carousel: its object's name, and where the screen controller holds it and
// its template (by LoadoutObjectType).
struct CategoryView {
    const char* name;
    eng::Ref<CarouselLayoutScrollController> UIManager::*view;
    eng::Template<LoadoutItemDisplay> UIManager::*tmpl;
};
const CategoryView kViews[7] = {
    {"AttireGearView", &UIManager::attireGearView, &UIManager::attireGearPrefab},
    {"HandGearView", &UIManager::handGearView, &UIManager::handGearPrefab},
    {"HeadGearView", &UIManager::headGearView, &UIManager::headGearPrefab},
    {"GrinderDiscView", &UIManager::grinderDiscView, &UIManager::grinderDiscPrefab},
    {"GrindingObjectsView", &UIManager::grindingObjectsView, &UIManager::grindingObjectsPrefab},
    {"GrinderView", &UIManager::grinderView, &UIManager::grinderPrefab},
    {"PoseView", &UIManager::poseView, &UIManager::poseObjectsPrefab},
};

// The template of one category's carousel entry: the entry with its picture, sized so that
// the category's pictures stand `size` wide at the front.
eng::Template<LoadoutItemDisplay> ItemTemplate(LoadoutObjectType type, float size) {
    return [type, size](eng::Scene& scene, eng::Transform* parent) -> LoadoutItemDisplay* {
        float scale = 1;
        if (StaticData* d = StaticData::data.Get(); d && !d->ListOf(type).empty()) {
            const auto& image = d->ListOf(type).front().image;
            if (image && image->Size().x > 0) scale = size / image->Size().x;
        }
        eng::BuildScope scope(scene);
        eng::Spawned item = parent ? eng::Spawn(*parent, "Item") : eng::Spawn(scene, "Item");
        eng::SpriteRenderer* picture = nullptr;
        eng::Spawn(item, "Picture").Scale(scale).Add(picture);
        LoadoutItemDisplay* display = nullptr;
        item.Add(display);
        display->image = picture;
        display->minAlpha = 0.22f;
        return display;
    };
}

}  // namespace

void BuildCarousels(GameScene& s, eng::Scene& scene) {
    UIManager& ui = *s.ui;
    auto anchor = eng::Spawn(scene, "ItemLoadOut").At(layout::kItemLoadOut);
    ui.itemLoadOut = anchor.object();
    // On a 4:3 screen the worker stands closer to the rings: a smaller ring of smaller pictures
    // keeps the items at its sides and back clear of him.
    const int width = eng::Input::ScreenWidth(), height = eng::Input::ScreenHeight();
    const bool narrow =
        height > 0 && static_cast<float>(width) / static_cast<float>(height) < 1.45f;
    const float radius = narrow ? layout::kNarrowCarouselRadius : layout::kCarouselRadius;
    const float itemSize = narrow ? layout::kNarrowItemSize : layout::kItemSize;
    for (int t = 0; t < 7; ++t) {
        auto type = static_cast<LoadoutObjectType>(t);
        ui.*kViews[t].tmpl = ItemTemplate(type, itemSize);
        auto view = eng::Spawn(anchor, kViews[t].name).Hidden();
        CarouselLayoutGroup* group = nullptr;
        view.Add(group);
        group->radius = radius;
        group->spacingMethod = CarouselLayoutSpacing::BasedOnRadius;
        group->projectionMethod = CarouselLayoutProjection::Perspective;
        group->axis = {0, 1, 0};
        group->direction = {0, 0, 1};
        // The ring's touch area covers the ring and its items.
        eng::HitBox* area = nullptr;
        view.Add(area);
        area->center = {0, 0, radius};
        area->size = {2 * radius + itemSize, itemSize * 1.3f, 2 * radius + 0.5f};
        view.Add<CarouselLayoutScrollController>([&](CarouselLayoutScrollController& c) {
            c.carousel = group;
            c.touchableArea = area;
            c.movementMode = CarouselLayoutScrollController::CarouselMovementMode::Indexed;
            c.indexesToMove = 1;
            c.fixedMovementDuration = 0.35f;
            c.snappingDuration = 0.12f;
            c.swipeThreshold = 40;
            c.horizontal = true;
            c.isInterruptible = false;
            c.referenceScreenResolution = look::kReference;
            s.views[t] = &c;
            ui.*kViews[t].view = &c;
        });
    }
    // The marker under the front item: a glow behind it and an arrow bobbing over it. It sits
    // in a centi-unit frame, so the layout's local position for 4:3 screens (30, -57) and this
    // scene's own value for every other shape put it at the front slot alike.
    auto frame = eng::Spawn(anchor, "IndicatorFrame").At({-0.30f, 0.57f, 0.05f}).Scale(0.01f);
    auto indicator = eng::Spawn(frame, "SelectedItemIndicator").At({30, -57, 0}).Scale(100);
    ui.selectedItemIndicator = indicator.object();
    Part(indicator, "Glow", eng::Mesh::Disc(0.9f, 32), {1.0f, 0.78f, 0.32f, 0.45f},
         {0, -0.78f, 0.1f});
    auto bob = eng::Spawn(indicator, "Arrow").Add<BouncingArrow>([](BouncingArrow& a) {
        a.pos1 = {0, 1.0f, 0};
        a.pos2 = {0, 1.18f, 0};
        a.loopDuration = 1.0f;
    });
    if (auto arrow = SpriteOrNull(names::kPointer)) {
        eng::Spawn(bob, "Picture")
            .Scale(0.45f / std::max(0.01f, arrow->Size().x))
            .Add<eng::SpriteRenderer>([&](eng::SpriteRenderer& r) { r.sprite = arrow; });
    } else {
        Part(bob, "Picture", eng::Mesh::Cone(0.16f, 0.26f, 4), {0.96f, 0.62f, 0.13f, 1}, {},
             {180, 0, 0});
    }
}

}  // namespace scene
