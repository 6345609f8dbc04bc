#pragma once
// The designer's catalogue and languages as the files in assets/ hold them, for checking the
// art against the data rather than against a copy of it.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/model/LoadoutObjectType.h"
#include "game/scene/art/ArtFacts.h"

namespace arttest {

struct Item {
    LoadoutObjectType type;
    int32_t id;
    int32_t rpm;
};

// Members in the file's order.
inline nlohmann::ordered_json ReadJson(const std::string& relative) {
    std::ifstream file(std::string(GS_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << file.rdbuf();
    return nlohmann::ordered_json::parse(text.str(), nullptr, false);
}

// Every item of assets/Catalogue.json, list by list, in carousel order.
inline std::vector<Item> CatalogueItems() {
    const std::pair<const char*, LoadoutObjectType> lists[] = {
        {"eyeWearInfos", LoadoutObjectType::EyeGear},
        {"handGearInfos", LoadoutObjectType::HandGear},
        {"headGearInfos", LoadoutObjectType::HeadGear},
        {"grinderDiscInfos", LoadoutObjectType::GrinderDisc},
        {"grindingObjectInfos", LoadoutObjectType::GrindingObject},
        {"grinderInfos", LoadoutObjectType::Grinder},
        {"grinderGripInfos", LoadoutObjectType::Pose},
    };
    nlohmann::ordered_json j = ReadJson("assets/Catalogue.json");
    std::vector<Item> items;
    for (const auto& [list, type] : lists)
        if (j.contains(list))
            for (const auto& e : j[list])
                items.push_back({type, e.value("id", -1), e.value("rpm", 0)});
    return items;
}

inline std::vector<Item> ItemsOf(LoadoutObjectType type) {
    std::vector<Item> out;
    for (const Item& i : CatalogueItems())
        if (i.type == type) out.push_back(i);
    return out;
}

// What the scene passes to the art: the catalogue's disc labels and speed steps.
inline art::ArtFacts FactsFromCatalogue() {
    art::ArtFacts f;
    for (const Item& i : ItemsOf(LoadoutObjectType::GrinderDisc))
        f.discs.push_back({i.id, i.rpm, 125});
    for (const Item& i : ItemsOf(LoadoutObjectType::Grinder))
        f.grinderSpeeds.push_back(i.rpm);
    return f;
}

inline std::vector<std::string> Languages() {
    std::vector<std::string> names;
    nlohmann::ordered_json resource = ReadJson("assets/AllLanguageText.json");
    for (const auto& [name, table] : resource.items())
        names.push_back(name);
    return names;
}

}  // namespace arttest
