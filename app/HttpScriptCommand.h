#pragma once
// The script command that waits for the network: `http-answers [SECONDS]` takes no frame and
// waits (in real time, at most SECONDS, 10 by default) until every HTTP request in flight has
// its answer, which the next frame then delivers. A scripted run that talks to a test server
// is the same frame for frame whatever the machine's speed.

namespace app {

void RegisterHttpScriptCommand();

}  // namespace app
