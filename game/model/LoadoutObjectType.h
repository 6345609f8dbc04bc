#pragma once
// The categories of the loadout, numbered as the designer's catalogue and the training record
// number them.

#include <cstdint>

// The seven loadout categories. EyeGear holds the aprons: the name stayed when the category's
// content changed, and the body rule is judged on it.
enum class LoadoutObjectType : int32_t {
    EyeGear = 0,
    HandGear = 1,
    HeadGear = 2,
    GrinderDisc = 3,
    GrindingObject = 4,
    Grinder = 5,
    Pose = 6,
};
