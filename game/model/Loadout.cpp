// A loadout's choices by category.

#include "game/model/Loadout.h"

namespace model {

// The result refers into this loadout, so it must not be kept longer than the loadout itself.
const std::optional<LoadoutChoice>& Loadout::Of(LoadoutObjectType type) const {
    switch (type) {
        case LoadoutObjectType::EyeGear:
            return eyeWear;
        case LoadoutObjectType::HandGear:
            return handGear;
        case LoadoutObjectType::HeadGear:
            return headGear;
        case LoadoutObjectType::GrinderDisc:
            return grinderDisc;
        case LoadoutObjectType::GrindingObject:
            return grindingObject;
        case LoadoutObjectType::Grinder:
            return grinder;
        case LoadoutObjectType::Pose:
            return grip;
    }
    // A reference is returned, so the empty choice has to outlive the call; one constant static
    // serves every loadout.
    static const std::optional<LoadoutChoice> none;
    return none;
}

}  // namespace model
