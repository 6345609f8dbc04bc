#include "app/Setup.h"

#include "engine/render/SceneSystems.h"

namespace app {

void InstallServices(eng::Engine& engine, const Options& options) {
    (void)engine;
    (void)options;
}

void BuildScene(eng::Engine& engine, const Options& options) {
    (void)options;
    eng::InstallSceneSystems(engine);
}

}  // namespace app
