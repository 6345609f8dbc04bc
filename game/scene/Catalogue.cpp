// The catalogue object: the designer's lists from assets/Catalogue.json, the art registered
// for them, and each item given its picture from the asset registry. The models of the objects
// to grind and of the grips are linked when those are built (BindScene).

#include <algorithm>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Check.h"
#include "engine/core/Memory.h"
#include "engine/scene/Spawn.h"
#include "game/core/StaticData.h"
#include "game/model/CatalogueLoader.h"
#include "game/scene/AssetNames.h"
#include "game/scene/SceneParts.h"
#include "game/scene/art/Art.h"

namespace scene {

void BuildCatalogue(GameScene& s, eng::Scene& scene) {
    StaticData* data = nullptr;
    eng::Spawn(scene, "StaticData").Add(data);
    s.catalogue = data;
    // Inside the build scope: the catalogue's creation call starts its choices on these items.
    LoadCatalogueResource(*data);
    // The art, made for this catalogue: disc labels print the ratings the rules judge, and
    // there is a nameplate and a grinding loop for every speed step.
    art::ArtFacts facts;
    for (const LoadoutItemInfo& disc : data->grinderDiscInfos)
        facts.discs.push_back({disc.id, disc.rpm, 125});
    for (const LoadoutItemInfo& step : data->grinderInfos)
        facts.grinderSpeeds.push_back(step.rpm);
    eng::ArtCache cache(s.artStart.cacheFolder, art::GeneratorVersion());
    if (s.artStart.behindSplash) {
        s.art = std::make_shared<art::ArtJobs>(facts, std::move(cache));
        // One core is left to the frames (no threads in a page: stepped a few a frame there).
        s.art->Jobs().Start(std::max(1u, eng::JobList::DefaultThreads() - 1));
        s.art->RegisterEarly(eng::AssetRegistry::Current());
    } else {
        using Paint = art::ArtJobs::Paint;
        art::ArtJobs(facts, std::move(cache),
                     s.artStart.pictures ? Paint::Pictures : Paint::SizesOnly)
            .Register(eng::AssetRegistry::Current());
        eng::ReturnFreedMemory();  // the painters' scratch, freed on the workers
    }
    for (int t = 0; t < 7; ++t) {
        auto type = static_cast<LoadoutObjectType>(t);
        for (LoadoutItemInfo& item : data->ListOf(type))
            item.image = SpriteNamed(names::ItemPicture(type, item.id), GS_CALLER);
    }
}

}  // namespace scene
