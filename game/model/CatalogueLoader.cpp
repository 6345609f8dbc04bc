// Reading the designer's catalogue file into the seven lists, item by item, leaving out what
// does not read.

#include "game/model/CatalogueLoader.h"

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "game/model/LoadoutCatalogue.h"

namespace {

using nlohmann::json;

// Ties a key of the JSON root to the category whose list it fills. LoadCatalogue uses the table
// both to recognise keys and to load, so a list without a row is reported as unknown and not read.
struct ListField {
    const char* key;
    LoadoutObjectType type;
    bool needsRpm;  // discs carry their rating, grinder steps their speed
};

constexpr ListField kLists[] = {
    {"eyeWearInfos", LoadoutObjectType::EyeGear, false},
    {"handGearInfos", LoadoutObjectType::HandGear, false},
    {"headGearInfos", LoadoutObjectType::HeadGear, false},
    {"grinderDiscInfos", LoadoutObjectType::GrinderDisc, true},
    {"grindingObjectInfos", LoadoutObjectType::GrindingObject, false},
    {"grinderInfos", LoadoutObjectType::Grinder, true},
    {"grinderGripInfos", LoadoutObjectType::Pose, false},
};

bool ReadInt(const json& item, const char* key, int32_t& out) {
    auto it = item.find(key);
    // A number written as 3.0 or as the string "3" is not an integer here and fails; out then
    // keeps its value.
    if (it == item.end() || !it->is_number_integer()) return false;
    // Taken as 64 bits so that the range can be checked before narrowing: 2147483648 is one past
    // the top and is refused, not wrapped to a negative number.
    const auto v = it->get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

// A text that is there must be a string; only the name must be there (the grinder steps have
// no description).
bool ReadText(const json& item, const char* key, bool required, std::string& out) {
    // An optional text that is absent counts as read and leaves out untouched, so the item keeps
    // its default.
    auto it = item.find(key);
    if (it == item.end()) return !required;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// One item, or false with the reason in `why`.
bool ReadItem(const json& item, const ListField& list, LoadoutItemInfo& out, std::string& why) {
    if (!item.is_object()) {
        why = "is not an object";
        return false;
    }
    out.type = list.type;
    if (!ReadInt(item, "id", out.id)) {
        why = "has no whole-number id";
        return false;
    }
    // The chain stops at the first text that fails, so the reason names one field even when
    // several are bad.
    const char* missing = !ReadText(item, "name", true, out.name)                  ? "name"
                          : !ReadText(item, "description", false, out.description) ? "description"
                          : !ReadText(item, "selectedItemInfo", false, out.selectedItemInfo)
                              ? "selectedItemInfo"
                              : nullptr;
    if (missing) {
        why = std::string("has no text '") + missing + "'";
        return false;
    }
    // The flag is tested first, so an rpm given in any other list is ignored and the item still
    // loads.
    if (list.needsRpm && (!ReadInt(item, "rpm", out.rpm) || out.rpm <= 0)) {
        why = "has no positive rpm";
        return false;
    }
    return true;
}

}  // namespace

CatalogueLoadReport LoadCatalogue(std::string_view jsonText, LoadoutCatalogue& into) {
    CatalogueLoadReport report;
    // The false turns parse exceptions off: broken text gives a discarded value, which fails the
    // object test below like any other non-object.
    const json root = json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (!root.is_object()) {
        GS_LOG_HERE("the catalogue is not a JSON object; no items loaded");
        return report;
    }
    report.parsed = true;
    for (const auto& [key, value] : root.items()) {
        bool known = false;
        for (const ListField& list : kLists)
            known = known || key == list.key;
        // An unknown key is only logged; it does not add to report.skipped.
        if (!known) GS_LOG_HERE("unknown list '" + key + "' ignored");
    }
    // Walking the table, not the file, loads the lists in table order however the JSON arranges
    // them.
    for (const ListField& list : kLists) {
        auto it = root.find(list.key);
        if (it == root.end()) continue;
        if (!it->is_array()) {
            GS_LOG_HERE(std::string("'") + list.key + "' is not a list; left as it was");
            ++report.skipped;
            continue;
        }
        // Items gather here first, so the catalogue's old list stays whole until the new one
        // replaces it in a single move.
        LoadoutItemList items;
        // A fresh set for each list: ids must differ within a list but may recur across lists, as
        // the protective items with id 0 do.
        std::set<int32_t> ids;
        for (size_t i = 0; i < it->size(); ++i) {
            LoadoutItemInfo item;
            std::string why;
            if (!ReadItem((*it)[i], list, item, why)) {
                GS_LOG_HERE(std::string(list.key) + " item " + std::to_string(i) + " " + why +
                            "; left out");
                ++report.skipped;
                continue;
            }
            // The rules and the choices tell items apart by id.
            if (!ids.insert(item.id).second) {
                // The first item keeps the id: with ids 0, 1, 1 the third item is the one left
                // out.
                GS_LOG_HERE(std::string(list.key) + " item " + std::to_string(i) + " repeats id " +
                            std::to_string(item.id) + "; left out");
                ++report.skipped;
                continue;
            }
            items.push_back(std::move(item));
        }
        if (items.empty()) GS_LOG_HERE(std::string("'") + list.key + "' has no items");
        // Counted before the move below, after which the size of items can't be relied on. An
        // empty result is stored too and clears the catalogue's list.
        report.items += static_cast<int>(items.size());
        into.ListOf(list.type) = std::move(items);
    }
    return report;
}

CatalogueLoadReport LoadCatalogueResource(LoadoutCatalogue& into, std::string_view name) {
    std::optional<std::string> text = eng::Resources::Current().LoadText(name);
    if (!text) {
        GS_LOG_HERE("no catalogue resource '" + std::string(name) + "'; no items loaded");
        return {};
    }
    return LoadCatalogue(*text, into);
}
