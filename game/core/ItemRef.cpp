/*
 * Turns a pointer to a catalogue item into a category, position and id, and back into a fresh
 * pointer on each read. The constructor finds the list by address and leaves the building to At;
 * Get uses the stored position only while the id there still matches.
 */
#include "game/core/ItemRef.h"

#include "engine/core/Log.h"
#include "game/core/StaticData.h"

namespace {
constexpr LoadoutObjectType kTypes[] = {
    LoadoutObjectType::EyeGear,     LoadoutObjectType::HandGear,       LoadoutObjectType::HeadGear,
    LoadoutObjectType::GrinderDisc, LoadoutObjectType::GrindingObject, LoadoutObjectType::Grinder,
    LoadoutObjectType::Pose};
}  // namespace

ItemRef::ItemRef(const LoadoutItemInfo* item) {
    if (!item) return;
    if (StaticData* d = StaticData::data.Get()) {
        for (LoadoutObjectType type : kTypes) {
            const LoadoutItemList& list = d->ListOf(type);
            // Membership goes by address, not by id, so a copy of an item matches no list. A
            // pointer to a list's third element gives index 2.
            if (list.empty() || item < list.data() || item >= list.data() + list.size()) continue;
            *this = At(*d, type, static_cast<size_t>(item - list.data()));
            return;
        }
    }
    eng::Log("ItemRef: '" + item->name + "' is not an item of the catalogue; nothing chosen");
}

ItemRef ItemRef::At(const StaticData& catalogue, LoadoutObjectType type, size_t index) {
    const LoadoutItemList& list = catalogue.ListOf(type);
    if (index >= list.size()) return {};
    ItemRef r;
    r.catalogue_ = const_cast<StaticData*>(&catalogue);
    r.type_ = type;
    r.index_ = index;
    r.id_ = list[index].id;
    return r;
}

LoadoutItemInfo* ItemRef::Get() const {
    StaticData* d = catalogue_.Get();
    if (!d) return nullptr;
    LoadoutItemList& list = d->ListOf(type_);
    // If the list's first item is erased, a handle at index 2 meets another id or the list's end,
    // and the search below moves it to 1. This relies on ids being unique within a list.
    if (index_ < list.size() && list[index_].id == id_) return &list[index_];
    // The list changed around the item: find it again by its id.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id_) {
            index_ = i;
            return &list[i];
        }
    return nullptr;
}
