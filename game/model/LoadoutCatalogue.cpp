// The plain catalogue: its lists by category, the first-item choices, the choices as a loadout,
// and the list of live catalogues the item handles look theirs up in.

#include "game/model/LoadoutCatalogue.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {
// Holding searches only the lists of the categories named here, so an item of a category left out
// of this table would never be found.
constexpr LoadoutObjectType kTypes[] = {
    LoadoutObjectType::EyeGear,     LoadoutObjectType::HandGear,       LoadoutObjectType::HeadGear,
    LoadoutObjectType::GrinderDisc, LoadoutObjectType::GrindingObject, LoadoutObjectType::Grinder,
    LoadoutObjectType::Pose};

// The address finds the object and the serial identifies it: a new catalogue may be built at the
// address of one that is gone, but it gets another number.
struct LiveCatalogue {
    LoadoutCatalogue* catalogue;
    uint64_t serial;
};
// Never destroyed: a catalogue may outlive the other statics at exit. Holds one or two.
std::vector<LiveCatalogue>& Catalogues() {
    static auto* live = new std::vector<LiveCatalogue>();
    return *live;
}
// Raised before use, so the first catalogue is number 1 and 0 stays free to mean no catalogue.
uint64_t lastSerial = 0;
}  // namespace

LoadoutCatalogue::LoadoutCatalogue() : serial_(++lastSerial) {
    Catalogues().push_back({this, serial_});
}

// Matching by address removes exactly this entry, as two live objects cannot share one. The body
// runs before the members are destroyed, so the catalogue is off the list before its item lists
// are freed.
LoadoutCatalogue::~LoadoutCatalogue() {
    std::vector<LiveCatalogue>& live = Catalogues();
    live.erase(std::remove_if(live.begin(), live.end(),
                              [this](const LiveCatalogue& c) { return c.catalogue == this; }),
               live.end());
}

LoadoutCatalogue* LoadoutCatalogue::Live(uint64_t serial) {
    if (serial == 0) return nullptr;
    for (const LiveCatalogue& c : Catalogues())
        if (c.serial == serial) return c.catalogue;
    return nullptr;
}

// Each list is tested as a half-open range, so the address just past the last item does not count
// as inside. `type` and `index` are written only on a match; after a null result they hold
// whatever the caller put there.
LoadoutCatalogue* LoadoutCatalogue::Holding(const LoadoutItemInfo* item, LoadoutObjectType& type,
                                            size_t& index) {
    // The item's address against each list's storage (std::less: a total order on pointers
    // into different lists).
    const std::less<const LoadoutItemInfo*> before;
    for (const LiveCatalogue& c : Catalogues())
        for (LoadoutObjectType t : kTypes) {
            const LoadoutItemList& list = c.catalogue->ListOf(t);
            if (list.empty() || before(item, list.data()) ||
                !before(item, list.data() + list.size()))
                continue;
            type = t;
            // Subtracting pointers is defined only within one array, which the range test above
            // has established. The address of a list's third item gives 2.
            index = static_cast<size_t>(item - list.data());
            return c.catalogue;
        }
    return nullptr;
}

void LoadoutCatalogue::Reset() {
    auto first = [this](LoadoutObjectType type, ItemRef& choice) {
        // The handle is made from category and position 0, so the list must be filled before Reset
        // is called for its first item to be chosen.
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

LoadoutItemList& LoadoutCatalogue::ListOf(LoadoutObjectType type) {
    // Shares the const overload's switch, so the mapping from category to list exists once.
    // Casting const away is allowed because the lists are non-const members of a non-const object.
    return const_cast<LoadoutItemList&>(std::as_const(*this).ListOf(type));
}

const LoadoutItemList& LoadoutCatalogue::ListOf(LoadoutObjectType type) const {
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

// Scans all steps instead of taking the last, so their order does not matter: 3000, 9000, 6000
// gives 9000.
int32_t LoadoutCatalogue::TopSpeed() const {
    int32_t top = 0;
    for (const LoadoutItemInfo& step : grinderInfos)
        top = std::max(top, step.rpm);
    return top;
}

model::Loadout LoadoutCatalogue::Chosen() const {
    using model::LoadoutChoice;
    // Handles are resolved at the moment of the call, so a later change of choice needs a new call
    // to show up.
    auto choice = [](const ItemRef& ref) -> std::optional<LoadoutChoice> {
        const LoadoutItemInfo* item = ref.Get();
        if (!item) return std::nullopt;
        return LoadoutChoice{.id = item->id, .rpm = item->rpm, .name = item->name};
    };
    return {.eyeWear = choice(selectedEyeWear),
            .handGear = choice(selectedHandGear),
            .headGear = choice(selectedHeadGear),
            .grinderDisc = choice(selectedGrinderDisc),
            .grindingObject = choice(selectedGrindingObject),
            .grinder = choice(selectedGrinder),
            .grip = choice(selectedGrip)};
}

LoadoutObjectType LoadoutCatalogue::GetItemTypeForAccident(AccidentType type) {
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
    // GRIPBREAK gets here as well, and for it Pose is the real answer and not a fallback.
    return LoadoutObjectType::Pose;
}
