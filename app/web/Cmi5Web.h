#pragma once
// The browser front end's side of a cmi5 launch: when the page was launched by a learning
// system (app/web/cmi5.js fetched the token and read LMS.LaunchData before main), a
// cmi5::Session is made, told of the training record's changes and polled each frame; its
// posts go out through the page, which holds the token. The page going away or being hidden
// calls back in (gs_cmi5_leave, gs_cmi5_flush).

#include "engine/core/Engine.h"
#include "game/training/Cmi5Session.h"

namespace app::web {

// Starts the session when the page has a launch for it; after the services are installed.
void StartCmi5(eng::Engine& engine);
// The run is over: "terminated" (and, once it is taken, the learning system's return address).
void EndCmi5();

}  // namespace app::web
