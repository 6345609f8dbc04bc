#pragma once
// Names of the worker model's variants: each variant object is named after the item it shows,
// by category and id ("HandGear0" is the leather gloves), so the scene and its test can tell
// which variant stands where.

#include <string>

#include "game/core/LoadoutObjectType.h"

namespace scene {

inline std::string VariantName(LoadoutObjectType type, int id) {
    static constexpr const char* kCategory[7] = {
        "EyeGear", "HandGear", "HeadGear", "GrinderDisc", "GrindingObject", "Grinder", "Pose"};
    const int t = static_cast<int>(type);
    return std::string(t >= 0 && t < 7 ? kCategory[t] : "Item") + std::to_string(id);
}

}  // namespace scene
