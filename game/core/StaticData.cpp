#include "game/core/StaticData.h"

eng::Ref<StaticData> StaticData::data;

void StaticData::Awake() {
    data = this;
    Reset();
}

void StaticData::Reset() {
    auto first = [](LoadoutItemList& list, LoadoutItemInfo*& choice) {
        if (!list.empty()) choice = &list.front();
    };
    first(handGearInfos, selectedHandGear);
    first(headGearInfos, selectedHeadGear);
    first(eyeWearInfos, selectedEyeWear);
    first(grinderInfos, selectedGrinder);
    first(grinderDiscInfos, selectedGrinderDisc);
    first(grindingObjectInfos, selectedGrindingObject);
    first(grinderGripInfos, selectedGrip);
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
