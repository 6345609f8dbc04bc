#include "app/Setup.h"

namespace app {

void InstallServices(eng::Engine& engine, const Options& options) {
    (void)engine;
    (void)options;
}

void BuildScene(eng::Engine& engine, const Options& options) {
    (void)engine;
    (void)options;
}

}  // namespace app
