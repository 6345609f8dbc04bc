#pragma once
// The page's news of the training: each attempt that reached an outcome is handed to the
// page's JavaScript (Module.onTrainingJudged) as it is judged, so that the page can report it
// to a learning system (scorm.js). The page does nothing with it when nobody listens.

#include "engine/core/Engine.h"

namespace app::web {

// Listens to the engine's training record from now on; a run without one logs a line.
void ConnectTrainingBridge(eng::Engine& engine);

}  // namespace app::web
