#pragma once
// The 125 mm angle grinder, built in metres: motor body along +x from the gear head at the
// origin, spindle pointing down (-y) with the disc under the head, the guard over the disc's
// back half, the side handle out of the head on the chosen side, and the nameplate on the
// body, which shows the chosen speed. Used by the grinder on the bench, the grip rigs and the
// worker's poses.

#include <string>

#include "engine/scene/Spawn.h"

namespace scene {

// Left: out of the head's -z side (the body pointing right, spindle down); Right: +z.
enum class SideHandle { None, Left, Right };

struct GrinderParts {
    eng::GameObject* root = nullptr;
    eng::GameObject* disc = nullptr;
    eng::GameObject* sparksPoint = nullptr;  // the disc's edge where it meets the work
};

GrinderParts BuildGrinder(const eng::Parent& parent, std::string name, SideHandle handle,
                          bool nameplate);

}  // namespace scene
