// Built by the layer tests with the settings of the game or of the engine's core. With
// GS_PROBE_HEADER it includes a header those layers may not use and must fail; without it, it
// includes what they may use and must build.

#ifdef GS_PROBE_HEADER
#include GS_PROBE_HEADER
#else
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/HttpPolicy.h"
#include "engine/scene/Spawn.h"
#include "engine/ui/Build.h"
#endif

int gsLayerProbe = 0;
