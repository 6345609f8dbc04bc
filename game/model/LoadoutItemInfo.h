#pragma once
// One selectable item of the catalogue, as the designer enters it. Its picture and its model
// are the scene's: the scene fills them in and shows them, the model only carries the two
// handles (their types are declared here, not included, so nothing here needs the scene).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/model/LoadoutObjectType.h"

namespace eng {
class SceneObject;
struct Sprite;
}  // namespace eng

struct LoadoutItemInfo {
    LoadoutObjectType type = LoadoutObjectType::EyeGear;
    // Identity within the category; the rules and the glove choice test it (ItemIds.h).
    int32_t id = 0;
    // Localization keys.
    std::string name;
    std::string description;
    std::string selectedItemInfo;
    // Picture for the carousel entry and the popup, shared with the widgets that show it.
    std::shared_ptr<const eng::Sprite> image;
    // Disc: its RPM tolerance. Grinder: its RPM setting. Unused elsewhere.
    int32_t rpm = 0;
    // Object to grind, or the hands-and-grinder model of a grip.
    eng::Ref<eng::SceneObject> model;
};

// The current choices and the carousel entries hold ItemRef handles into these lists, never
// raw pointers, so a list may change after its catalogue is created.
using LoadoutItemList = std::vector<LoadoutItemInfo>;
