#pragma once
// The designer's scene: every object, model, sprite, sound and binding of the game, built by
// one call from the app's scene setup. Each area has a file of its own (cameras and markers,
// workshop, worker model, grip rigs, catalogue, audio, canvases and screens, dialogs, ads).
// The screen controller is made first and every area writes its links into it as it builds
// them; this header names the rest of what they build, so the director, the buttons and the
// other behaviours are bound in one place and the scene test can check every link the game
// reads.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/HitBox.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace eng {
class Engine;
}
class AccessibilityPanel;
class AudioManager;
class Button3D;
class Captions;
class CarouselLayoutScrollController;
class DialogueBox;
class GripController;
class RizurIvovideTip;
class StaticData;
class UIManager;
namespace art {
class ArtJobs;
}

namespace scene {

// The six carousels in the order the screen controller fills them, with their category.
enum class CarouselSlot : int { Apron, Gloves, Face, Disc, Object, Grip, Count };

// How the art is made. All of it before the scene is built (headless and scripted runs, so
// their frames never depend on the machine's speed), or behind the splash's bar (a player's
// window and page: the first frame shows without waiting for it); and from the on-disk art
// cache in `cacheFolder` where one is given.
struct ArtStart {
    bool behindSplash = false;
    std::string cacheFolder;
    // False where nothing is drawn (the headless runner): the pictures are registered at their
    // sizes without being painted.
    bool pictures = true;
};

struct GameScene {
    ArtStart artStart;
    std::shared_ptr<art::ArtJobs> art;  // while it is still being made

    // The screen controller, made first: each area writes the links it reads straight into it.
    eng::Ref<UIManager> ui;

    // Catalogue and sound.
    eng::Ref<StaticData> catalogue;
    eng::Ref<AudioManager> audio;

    // Camera and the three view markers (start, loadout, grinding).
    eng::Ref<eng::Camera> camera;
    eng::Ref<eng::Transform> camPos1, camPos2, camPos3;

    // 3D side of the loadout view.
    eng::Ref<eng::SceneObject> grinder;  // the grinder shown beside the 3D button
    eng::Ref<Button3D> showLoadoutButtonItem;
    eng::Ref<eng::HitBox> modelBox;
    std::array<eng::Ref<CarouselLayoutScrollController>, 7> views;  // by LoadoutObjectType
    std::vector<eng::Ref<GripController>> gripRigs;                 // catalogue grip order
    std::vector<eng::Ref<eng::SceneObject>> grindingObjects;        // catalogue object order

    // Canvases, and the parts of the screens the screen controller does not hold.
    eng::Ref<eng::SceneObject> canvas, dialogCanvas;
    eng::Ref<eng::ui::Button> playButton;
    eng::Ref<RizurIvovideTip> factOfTheDay;
    eng::Ref<eng::ui::Button> doneButton, leftArrowButton, rightArrowButton;
    eng::Ref<eng::ui::Button> modelConfirmButton, modelBackButton;
    eng::Ref<eng::ui::Text> loadoutSummary;  // the loadout in words, on the confirmation
    eng::Ref<eng::ui::Button> backToLoadoutButton, backToMenuButton;
    eng::Ref<eng::ui::Image> hurtScreenEffect;
    eng::Ref<eng::ui::Button> outcomeRetryButton, outcomeMenuButton;
    eng::Ref<DialogueBox> quitPrompt;
    eng::Ref<eng::SceneObject> preloader;
    eng::Ref<eng::SceneObject> partnerLink;

    // Accessibility: the settings panel, the captions and their canvas.
    eng::Ref<AccessibilityPanel> accessibilityPanel;
    eng::Ref<Captions> captions;
    eng::Ref<eng::SceneObject> captionCanvas;
};

// Builds the whole scene into the engine's scene (one build scope, so every creation call sees
// finished values) and binds the parts to each other.
// Behind the splash the art is made by jobs (threads; a few a frame without threads)
// collected at the start of each frame until it is whole.
GameScene BuildGameScene(eng::Engine& engine, ArtStart art = {});

}  // namespace scene
