// The scene's catalogue: taking over as the shared one, and the lookups that answer from it.

#include "game/core/StaticData.h"

// Empty until a catalogue's OnCreated claims it, which is why each lookup below tests for null.
eng::SharedInstance<StaticData> StaticData::data;

void StaticData::OnCreated() {
    // The item lists must be filled by now: the current choices point into them, and a later
    // resize would leave those pointers dangling.
    data.Claim(this, eng::SharedRule::LastWins);
    Reset();
}

model::Loadout StaticData::CurrentLoadout() {
    const StaticData* d = data.Get();
    return d ? d->Chosen() : model::Loadout{};
}

// The pointer leads to the shared catalogue's own list, so changes made through it reach every
// user, even though the method is const.
LoadoutItemList* StaticData::CategoryWithType(LoadoutObjectType type) const {
    StaticData* d = data.Get();
    if (!d) return nullptr;
    switch (type) {
        case LoadoutObjectType::EyeGear:
            return &d->eyeWearInfos;
        case LoadoutObjectType::HandGear:
            return &d->handGearInfos;
        case LoadoutObjectType::HeadGear:
            return &d->headGearInfos;
        case LoadoutObjectType::GrinderDisc:
            return &d->grinderDiscInfos;
        case LoadoutObjectType::GrindingObject:
            return &d->grindingObjectInfos;
        case LoadoutObjectType::Grinder:
            return &d->grinderInfos;
        case LoadoutObjectType::Pose:
            return &d->grinderGripInfos;
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer.
    return nullptr;
}

// Null can also mean that nothing is chosen in the category, so callers must test the result.
LoadoutItemInfo* StaticData::SelectedCategoryWithType(LoadoutObjectType type) const {
    StaticData* d = data.Get();
    if (!d) return nullptr;
    switch (type) {
        case LoadoutObjectType::EyeGear:
            return d->selectedEyeWear;
        case LoadoutObjectType::HandGear:
            return d->selectedHandGear;
        case LoadoutObjectType::HeadGear:
            return d->selectedHeadGear;
        case LoadoutObjectType::GrinderDisc:
            return d->selectedGrinderDisc;
        case LoadoutObjectType::GrindingObject:
            return d->selectedGrindingObject;
        case LoadoutObjectType::Grinder:
            return d->selectedGrinder;
        case LoadoutObjectType::Pose:
            return d->selectedGrip;
    }
    return nullptr;
}
