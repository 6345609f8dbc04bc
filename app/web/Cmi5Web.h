#pragma once
// The browser front end's side of a cmi5 launch: when the page was launched by a learning
// system (app/web/cmi5.js fetched the token and read LMS.LaunchData before main), a
// cmi5::Session is made, told of the training record's changes and polled each frame; its
// posts go out through the page, which holds the token. The page going away or being hidden
// calls back in (gs_cmi5_leave, gs_cmi5_flush).

#include "engine/core/Engine.h"
#include "game/training/Cmi5Session.h"

#include "app/Options.h"

namespace app::web {

// The learner's preferences the learning system keeps (cmi5LearnerPreferences): the first
// of their languages the game knows as the device's language (a language chosen in the
// game's settings still wins), and whether sound is wanted. Before the services start.
void ApplyCmi5Preferences(Options& options, bool& sound);

// Starts the session when the page has a launch for it; after the services are installed.
void StartCmi5(eng::Engine& engine);
// The run is over: "terminated" (and, once it is taken, the learning system's return address).
void EndCmi5();

}  // namespace app::web
