#pragma once
// What a run (window or headless) sets up around the engine.

#include "app/Options.h"
#include "engine/core/Engine.h"

namespace app {

// Platform services (settings, device facts, resources, HTTP, browser, ads, analytics),
// configured from the options. Called once, before the scene is built. Each is one the engine
// then expects: a front end calls engine.CheckServices() once its set-up is done, which names
// any that nobody provided.
void InstallServices(eng::Engine& engine, const Options& options);

// Ends a training run still open when the program closes (its line is written).
void CloseTrainingRecord(eng::Engine& engine);

// How a front end has the art made (GameScene.h): behind the splash's bar instead of before
// the scene (a player's window or page), and kept in the data folder's art cache.
struct SceneArt {
    bool behindSplash = false;
    bool cached = false;
    bool pictures = true;  // false: nothing is drawn, so no picture is painted
};

// Builds the game's scene over the UI and scene systems.
void BuildScene(eng::Engine& engine, const Options& options, SceneArt art = {});

}  // namespace app
