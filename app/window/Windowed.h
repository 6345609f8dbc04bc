#pragma once

#include "app/Options.h"

namespace app {

// Runs the game in an SDL window with an OpenGL ES 3 context. Returns the exit code.
int RunWindowed(const Options& options);

}  // namespace app
