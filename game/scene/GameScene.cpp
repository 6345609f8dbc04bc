// The entry point of the designer's scene: makes the screen controller, builds every area in
// one build scope, in the order the creation calls need (the catalogue first, so everything
// created after it finds its choices), then binds the parts to each other.

#include "game/scene/GameScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Memory.h"
#include "engine/core/Threads.h"
#include "game/scene/SceneParts.h"
#include "game/scene/art/Art.h"
#include "game/ui/UIManager.h"

namespace scene {

namespace {
constexpr size_t kArtJobsAFrame = 2;
}  // namespace

GameScene BuildGameScene(eng::Engine& engine, ArtStart art) {
    eng::Scene& world = engine.scene();
    GameScene s;
    s.artStart = std::move(art);
    {
        eng::BuildScope scope(world);
        // Made first so that every area writes its links into it, and hidden until the scene
        // is whole: its creation and start calls come after every other part's, as its start
        // fills the carousels only once they have started.
        UIManager* ui = nullptr;
        eng::Spawn(world, "UIManager").Hidden().Add(ui);
        s.ui = ui;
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
    }
    if (UIManager* ui = s.ui.Get()) ui->sceneObject().SetShown(true);
    if (s.art)
        engine.AddHook(eng::FramePhase::Poll, [art = s.art, first = true]() mutable {
            if (!art) return;
            // The first frame shows the splash: its pictures, painted first while the rest
            // of the scene and the renderer were made, are waited for.
            if (first) art->WaitForSplash();
            first = false;
            // Without threads the page makes a few a frame, so it draws from the first.
            if (!eng::kHaveThreads) art->Jobs().RunSome(kArtJobsAFrame);
            if (!art->Collect()) return;
            art.reset();
            eng::ReturnFreedMemory();  // the painters' scratch, freed on the workers
        });
    return s;
}

}  // namespace scene
