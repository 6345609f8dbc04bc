// The catalogue object: the designer's lists from assets/Catalogue.json, each item given its
// picture from the asset registry. The models of the objects to grind and of the grips are
// linked when those are built (BindScene).

#include "engine/scene/Spawn.h"
#include "game/core/CatalogueLoader.h"
#include "game/core/StaticData.h"
#include "game/scene/AssetNames.h"
#include "game/scene/SceneParts.h"

namespace scene {

void BuildCatalogue(GameScene& s, eng::Scene& scene) {
    StaticData* data = nullptr;
    eng::Spawn(scene, "StaticData").Add(data);
    s.catalogue = data;
    // Inside the build scope: the catalogue's creation call starts its choices on these items.
    LoadCatalogueResource(*data);
    for (int t = 0; t < 7; ++t) {
        auto type = static_cast<LoadoutObjectType>(t);
        for (LoadoutItemInfo& item : data->ListOf(type))
            item.image = SpriteNamed(names::ItemPicture(type, item.id), "scene::BuildCatalogue()");
    }
}

}  // namespace scene
