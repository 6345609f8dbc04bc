#pragma once
// One selectable item of the catalogue, as the designer enters it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/LoadoutObjectType.h"

namespace eng {
class Sprite;
}

struct LoadoutItemInfo {
    LoadoutObjectType type = LoadoutObjectType::EyeGear;
    // Identity within the category; the rules and the glove choice test it.
    int32_t id = 0;
    // Localization keys.
    std::string name;
    std::string description;
    std::string selectedItemInfo;
    // Picture for the carousel entry and the popup; owned by the scene's assets.
    eng::Sprite* image = nullptr;
    // Disc: its RPM tolerance. Grinder: its RPM setting. Unused elsewhere.
    int32_t rpm = 0;
    // Object to grind, or the hands-and-grinder model of a grip.
    eng::Ref<eng::GameObject> model;
};

// The current choices point into these lists, so a list is filled before its catalogue is
// created and not resized afterwards.
using LoadoutItemList = std::vector<LoadoutItemInfo>;
