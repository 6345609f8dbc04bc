#pragma once
// The scene's loadout catalogue: the plain catalogue (game/model/LoadoutCatalogue.h) on a scene
// object, made the one everybody uses when it is created. One per scene, reached through
// StaticData::data.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SharedInstance.h"
#include "game/model/Loadout.h"
#include "game/model/LoadoutCatalogue.h"
#include "game/model/LoadoutItemInfo.h"
#include "game/model/LoadoutObjectType.h"

class StaticData : public eng::Behaviour, public LoadoutCatalogue {
  public:
    // The catalogue everybody uses: the one created last.
    static eng::SharedInstance<StaticData> data;

    // Both answer from `data`, whichever catalogue they are called on; a category outside the
    // seven (or no catalogue) gives null.
    LoadoutItemList* CategoryWithType(LoadoutObjectType type) const;
    LoadoutItemInfo* SelectedCategoryWithType(LoadoutObjectType type) const;

    // The shared catalogue's current choices as one value; every choice empty without one.
    static model::Loadout CurrentLoadout();

  protected:
    void OnCreated() override;
};
