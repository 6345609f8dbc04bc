#include "game/core/StaticData.h"

#include <utility>

eng::SharedInstance<StaticData> StaticData::data;

void StaticData::OnCreated() {
    data.Claim(this, eng::SharedRule::LastWins);
    Reset();
}

void StaticData::Reset() {
    auto first = [this](LoadoutObjectType type, ItemRef& choice) {
        if (!ListOf(type).empty()) choice = ItemRef::At(*this, type, 0);
    };
    first(LoadoutObjectType::HandGear, selectedHandGear);
    first(LoadoutObjectType::HeadGear, selectedHeadGear);
    first(LoadoutObjectType::EyeGear, selectedEyeWear);
    first(LoadoutObjectType::Grinder, selectedGrinder);
    first(LoadoutObjectType::GrinderDisc, selectedGrinderDisc);
    first(LoadoutObjectType::GrindingObject, selectedGrindingObject);
    first(LoadoutObjectType::Pose, selectedGrip);
}

LoadoutItemList& StaticData::ListOf(LoadoutObjectType type) {
    return const_cast<LoadoutItemList&>(std::as_const(*this).ListOf(type));
}

const LoadoutItemList& StaticData::ListOf(LoadoutObjectType type) const {
    switch (type) {
        case LoadoutObjectType::EyeGear:
            return eyeWearInfos;
        case LoadoutObjectType::HandGear:
            return handGearInfos;
        case LoadoutObjectType::HeadGear:
            return headGearInfos;
        case LoadoutObjectType::GrinderDisc:
            return grinderDiscInfos;
        case LoadoutObjectType::GrindingObject:
            return grindingObjectInfos;
        case LoadoutObjectType::Grinder:
            return grinderInfos;
        case LoadoutObjectType::Pose:
            return grinderGripInfos;
    }
    // Never written: callers only read from a list outside the seven.
    static const LoadoutItemList none;
    return none;
}

LoadoutObjectType StaticData::GetItemTypeForAccident(AccidentType type) {
    switch (type) {
        case AccidentType::DISCBREAK:
            return LoadoutObjectType::GrinderDisc;
        case AccidentType::HANDBREAK:
            return LoadoutObjectType::HandGear;
        case AccidentType::FACEBREAK:
            return LoadoutObjectType::HeadGear;
        case AccidentType::BODYBREAK:
            return LoadoutObjectType::EyeGear;
        case AccidentType::NONE:
        case AccidentType::GRIPBREAK:
            break;
    }
    return LoadoutObjectType::Pose;
}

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
    return nullptr;
}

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
