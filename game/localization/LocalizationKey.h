#pragma once
// Marks for localization keys that do not reach a lookup as a literal at the call: keys kept in
// tables or variables and handed to LocalizedString later. The key-coverage test reads the
// game's sources and requires a text in every language for every key it finds:
//   - literal arguments of LocalizedString, SetValue, Show and ShowAllWarning;
//   - literals assigned to a member named localizationKey;
//   - literals marked with LocalizationKey("..."), or listed in the braced initialiser of a
//     LocalizationKeyTable, a LoadoutItemInfo, a LoadoutItemList or a catalogue list
//     (...Infos = { ... }), except literals passed to a call inside it.

#include <array>
#include <cstddef>

constexpr const char* LocalizationKey(const char* key) {
    return key;
}

template <std::size_t N>
using LocalizationKeyTable = std::array<const char*, N>;
