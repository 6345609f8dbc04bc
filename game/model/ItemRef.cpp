// Handles on catalogue items: made from an item's address or a position, read by finding the
// item again in its catalogue.

#include "game/model/ItemRef.h"

#include "engine/core/Log.h"
#include "game/model/LoadoutCatalogue.h"

ItemRef::ItemRef(const LoadoutItemInfo* item) {
    if (!item) return;
    LoadoutObjectType type;
    size_t index = 0;
    if (const LoadoutCatalogue* d = LoadoutCatalogue::Holding(item, type, index)) {
        *this = At(*d, type, index);
        return;
    }
    eng::Log("ItemRef: '" + item->name + "' is not an item of the catalogue; nothing chosen");
}

ItemRef ItemRef::At(const LoadoutCatalogue& catalogue, LoadoutObjectType type, size_t index) {
    const LoadoutItemList& list = catalogue.ListOf(type);
    if (index >= list.size()) return {};
    ItemRef r;
    r.catalogue_ = catalogue.serial_;
    r.type_ = type;
    r.index_ = index;
    r.id_ = list[index].id;
    return r;
}

LoadoutItemInfo* ItemRef::Get() const {
    LoadoutCatalogue* d = LoadoutCatalogue::Live(catalogue_);
    if (!d) return nullptr;
    LoadoutItemList& list = d->ListOf(type_);
    if (index_ < list.size() && list[index_].id == id_) return &list[index_];
    // The list changed around the item: find it again by its id.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id_) {
            index_ = i;
            return &list[i];
        }
    return nullptr;
}
