#pragma once
// A handle to one item of a catalogue list that cannot dangle: it keeps the catalogue, the
// category, the position and the item's id, and finds the item again on every read. A list
// that grows (a reallocation) keeps the handle on the same item; a list that loses the item,
// or a catalogue that is gone, makes the handle read as empty. Reads like the pointer it
// replaces:
//   if (d->selectedGrip) Use(d->selectedGrip->id);
//   d->selectedGrip = &d->grinderGripInfos[2];

#include <cstddef>
#include <cstdint>

#include "game/model/LoadoutItemInfo.h"
#include "game/model/LoadoutObjectType.h"

class LoadoutCatalogue;

class ItemRef {
  public:
    ItemRef() = default;
    ItemRef(std::nullptr_t) {}
    // An item of a live catalogue's lists. Anything else (a copy, an item of no catalogue)
    // gives an empty handle and a log line: a choice is always a catalogue item.
    ItemRef(const LoadoutItemInfo* item);
    // The item at `index` of the catalogue's list for `type`; empty when there is none.
    static ItemRef At(const LoadoutCatalogue& catalogue, LoadoutObjectType type, size_t index);

    LoadoutItemInfo* Get() const;
    LoadoutItemInfo* operator->() const { return Get(); }
    LoadoutItemInfo& operator*() const { return *Get(); }
    operator LoadoutItemInfo*() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const LoadoutItemInfo* item) const { return Get() == item; }
    bool operator==(LoadoutItemInfo* item) const { return Get() == item; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const ItemRef& other) const { return Get() == other.Get(); }

    LoadoutObjectType Type() const { return type_; }
    // The position the item was last found at.
    size_t Index() const { return index_; }

  private:
    // The catalogue by its serial number (0: none), which is never given out twice: a new
    // catalogue made where an old one was is not taken for it.
    uint64_t catalogue_ = 0;
    LoadoutObjectType type_ = LoadoutObjectType::EyeGear;
    mutable size_t index_ = 0;
    int32_t id_ = 0;
};
