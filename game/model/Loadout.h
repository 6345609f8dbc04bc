#pragma once
// The seven choices of a loadout as one value: what the accident rules judge and what the
// training record keeps of an attempt. Built once from the catalogue's current choices
// (LoadoutCatalogue::Chosen) and then passed around, so the rules and the record see the same
// loadout. A category with nothing chosen has an empty choice; the rules judge it unprotected.
// The rules' values and functions sit in namespace model, apart from the designer's names.

#include <cstdint>
#include <optional>
#include <string>

#include "game/model/LoadoutObjectType.h"

namespace model {

// One chosen item, as much of it as the rules and the record read.
struct LoadoutChoice {
    int32_t id = 0;
    int32_t rpm = 0;   // disc: its rating; grinder: its speed; unused elsewhere
    std::string name;  // localization key
    bool operator==(const LoadoutChoice&) const = default;
};

struct Loadout {
    std::optional<LoadoutChoice> eyeWear;   // the apron (the category kept its old name)
    std::optional<LoadoutChoice> handGear;  // gloves
    std::optional<LoadoutChoice> headGear;  // face protection
    std::optional<LoadoutChoice> grinderDisc;
    std::optional<LoadoutChoice> grindingObject;
    std::optional<LoadoutChoice> grinder;  // the grinder speed
    std::optional<LoadoutChoice> grip;

    // The choice in a category; empty for a value outside the seven.
    const std::optional<LoadoutChoice>& Of(LoadoutObjectType type) const;

    bool operator==(const Loadout&) const = default;
};

}  // namespace model
