#pragma once
// The loadout catalogue as plain data: every item the player can choose, by category in
// carousel order, the current choice in each, and the category each accident kind asks the
// player to change. The scene's catalogue (StaticData) is one of these with a scene object
// around it; a test or a tool may hold one on its own.
//
// A catalogue is known by a serial number while it lives, so the ItemRef handles on its items
// read as empty once it is gone.

#include <cstddef>
#include <cstdint>

#include "game/model/AccidentType.h"
#include "game/model/ItemRef.h"
#include "game/model/Loadout.h"
#include "game/model/LoadoutItemInfo.h"
#include "game/model/LoadoutObjectType.h"

class LoadoutCatalogue {
  public:
    LoadoutCatalogue();
    ~LoadoutCatalogue();
    // Its choices are handles into its own lists; a copy would have none of its own.
    LoadoutCatalogue(const LoadoutCatalogue&) = delete;
    LoadoutCatalogue& operator=(const LoadoutCatalogue&) = delete;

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

    // Every non-empty list's choice becomes its first item; an empty list keeps its choice.
    void Reset();

    // The category to change to avoid an accident; Pose for NONE and unknown values.
    static LoadoutObjectType GetItemTypeForAccident(AccidentType type);

    // This catalogue's own list for a category (an empty list for a value outside the seven).
    LoadoutItemList& ListOf(LoadoutObjectType type);
    const LoadoutItemList& ListOf(LoadoutObjectType type) const;

    // The seven current choices as one value, for the rules and the training record; a handle
    // that reads as empty gives an empty choice.
    model::Loadout Chosen() const;
    // The grinder's top speed: the highest RPM of its speed steps; 0 with no steps.
    int32_t TopSpeed() const;

  private:
    friend class ItemRef;
    // The live catalogue numbered `serial`; null once it is gone (and for 0).
    static LoadoutCatalogue* Live(uint64_t serial);
    // The live catalogue one of whose lists holds `item`, with the list and the position.
    static LoadoutCatalogue* Holding(const LoadoutItemInfo* item, LoadoutObjectType& type,
                                     size_t& index);

    uint64_t serial_ = 0;
};
