#pragma once
// The per-frame scene systems of an engine: after the behaviours' per-frame steps and the
// sequence resumes (the LateStep phase) every active animator is evaluated, then every shown
// particle emitter is stepped. Also registers the built-in shader names. Installing twice on
// one engine does nothing more.

namespace eng {

class Engine;

void InstallSceneSystems(Engine& engine);

}  // namespace eng
