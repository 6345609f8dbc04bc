#pragma once

#include "app/Options.h"

namespace app {

// Runs the game without a window: fixed time step, scripted input, event trace.
// Returns the process exit code (0 ok, 2 bad script or arguments).
int RunHeadless(const Options& options);

}  // namespace app
