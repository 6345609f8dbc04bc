#pragma once
// The loadout catalogue: every item the player can choose, by category, and the current choice
// in each. One per scene, reached through StaticData::data.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SharedInstance.h"
#include "game/core/ItemRef.h"
#include "game/core/LoadoutItemInfo.h"
#include "game/model/AccidentType.h"
#include "game/model/LoadoutObjectType.h"

class StaticData : public eng::Behaviour {
  public:
    // Designer data, in carousel order.
    LoadoutItemList handGearInfos;
    LoadoutItemList headGearInfos;
    LoadoutItemList eyeWearInfos;  // aprons
    LoadoutItemList grinderInfos;  // entry i is the grinder of RPM slider step i
    LoadoutItemList grinderDiscInfos;
    LoadoutItemList grindingObjectInfos;
    LoadoutItemList grinderGripInfos;

    // Current choices: each a handle on an item of the matching list, or empty. The lists may
    // change after creation without a choice ever reading freed memory.
    ItemRef selectedHeadGear;
    ItemRef selectedHandGear;
    ItemRef selectedEyeWear;
    ItemRef selectedGrinderDisc;
    ItemRef selectedGrindingObject;
    ItemRef selectedGrip;
    ItemRef selectedGrinder;

    // The catalogue everybody uses: the one created last.
    static eng::SharedInstance<StaticData> data;

    // Every non-empty list's choice becomes its first item; an empty list keeps its choice.
    void Reset();

    // The category to change to avoid an accident; Pose for NONE and unknown values.
    static LoadoutObjectType GetItemTypeForAccident(AccidentType type);

    // Both answer from `data`, whichever catalogue they are called on; a category outside the
    // seven (or no catalogue) gives null.
    LoadoutItemList* CategoryWithType(LoadoutObjectType type) const;
    LoadoutItemInfo* SelectedCategoryWithType(LoadoutObjectType type) const;

    // This catalogue's own list for a category (an empty list for a value outside the seven).
    LoadoutItemList& ListOf(LoadoutObjectType type);
    const LoadoutItemList& ListOf(LoadoutObjectType type) const;

  protected:
    void OnCreated() override;
};
