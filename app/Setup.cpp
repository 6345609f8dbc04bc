#include "app/Setup.h"

#include "engine/render/SceneSystems.h"
#include "engine/ui/UiSystem.h"

namespace app {

void InstallServices(eng::Engine& engine, const Options& options) {
    (void)engine;
    (void)options;
}

void BuildScene(eng::Engine& engine, const Options& options) {
    (void)options;
    eng::InstallSceneSystems(engine);
    eng::ui::InstallUiSystem(engine);
}

}  // namespace app
