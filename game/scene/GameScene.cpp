// The entry point of the designer's scene: builds every area in one build scope, in the order
// the creation calls need (the catalogue first, so everything created after it finds its
// choices), then binds the parts to each other.

#include "game/scene/GameScene.h"

#include "engine/core/Engine.h"
#include "game/scene/SceneParts.h"

namespace scene {

GameScene BuildGameScene(eng::Engine& engine) {
    eng::Scene& world = engine.scene();
    GameScene s;
    eng::BuildScope scope(world);
    BuildCatalogue(s, world);
    BuildAudio(s, world);
    BuildCameras(s, world);
    BuildWorkshop(s, world);
    BuildWorkerModel(s, world);
    BuildGripRigs(s, world);
    BuildCarousels(s, world);
    BuildCanvases(s, world);
    BuildStartScreen(s);
    BuildLoadoutScreen(s);
    BuildSelectedItemsBar(s);
    BuildHud(s);
    BuildOutcomeScreen(s);
    BuildLanguageChoice(s);
    BuildSplash(s);
    // The settings dialog before the other dialogs: the quit prompt opens over it.
    BuildAccessibility(s, world);
    BuildDialogs(s);
    BuildAds(s, world);
    BindScene(s, world);
    return s;
}

}  // namespace scene
