#pragma once
// The designer's scene: every object, model, sprite, sound and binding of the game, built by
// one call from the app's scene setup. Each area has a file of its own (cameras and markers,
// workshop, worker model, grip rigs, catalogue, audio, canvases and screens, dialogs, ads);
// this header names what they build, so the screen controller and the director are bound in
// one place and the scene test can check every link the game reads.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/HitBox.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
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
class LocalizationController;
class LoadoutItemDisplay;
class RPMSlider;
class RizurIvovideTip;
class SelectedItemAnimatedPopup;
class StaticData;

namespace scene {

// The six carousels in the order the screen controller fills them, with their category.
enum class CarouselSlot : int { Apron, Gloves, Face, Disc, Object, Grip, Count };

struct GameScene {
    // Catalogue and sound.
    eng::Ref<StaticData> catalogue;
    eng::Ref<AudioManager> audio;

    // Camera and the three view markers (start, loadout, grinding).
    eng::Ref<eng::Camera> camera;
    eng::Ref<eng::Transform> camPos1, camPos2, camPos3;

    // 3D side of the loadout view.
    eng::Ref<eng::SceneObject> grinder;  // the grinder shown beside the 3D button
    eng::Ref<Button3D> showLoadoutButtonItem;
    eng::Ref<eng::SceneObject> model;  // the worker who wears the front items
    eng::Ref<eng::HitBox> modelBox;
    eng::Ref<eng::SceneObject> itemLoadOut;  // the carousels' anchor
    eng::Ref<eng::SceneObject> selectedItemIndicator;
    std::array<eng::Ref<CarouselLayoutScrollController>, 7> views;  // by LoadoutObjectType
    // One template per category (by LoadoutObjectType; the grinder's is unused).
    std::array<std::function<LoadoutItemDisplay*(eng::Scene&, eng::Transform*)>, 7> templates;
    std::vector<eng::Ref<GripController>> gripRigs;           // catalogue grip order
    std::vector<eng::Ref<eng::SceneObject>> grindingObjects;  // catalogue object order

    // Canvases and screens.
    eng::Ref<eng::SceneObject> canvas, dialogCanvas;
    eng::Ref<eng::SceneObject> splashScreen, splashFill;
    eng::Ref<eng::SceneObject> startScreen, languageButton;
    eng::Ref<eng::ui::Button> playButton;
    eng::Ref<LocalizationController> localizationController;
    eng::Ref<RizurIvovideTip> factOfTheDay;
    eng::Ref<eng::SceneObject> loadoutScreen, loadoutPopup, selectedItemsHUD;
    eng::Ref<eng::ui::Text> loadoutHeader, itemNameDisplay, itemDescriptionDisplay,
        GrindingSpeedText;
    eng::Ref<RPMSlider> rpmSlider;
    eng::Ref<eng::ui::Button> doneButton, leftArrowButton, rightArrowButton;
    // The selected-items bar's slots open their category (by LoadoutObjectType).
    std::array<eng::Ref<eng::ui::Button>, 7> categoryButtons;
    std::array<eng::Ref<eng::ui::Image>, 7> selectedItemsImageList;  // by LoadoutObjectType
    eng::Ref<SelectedItemAnimatedPopup> selectedItemAnimation;
    std::array<eng::Ref<eng::SceneObject>, 5> overLay;  // apron, gloves, face, disc, grip
    std::array<std::shared_ptr<const eng::Sprite>, 2> overLaySprites;  // alert, plain
    eng::Ref<eng::SceneObject> modelView;  // its first child holds confirm and back
    eng::Ref<eng::ui::Button> modelConfirmButton, modelBackButton;
    eng::Ref<eng::ui::Text> loadoutSummary;  // the loadout in words, on the confirmation
    eng::Ref<eng::SceneObject> simulationHUD;
    eng::Ref<eng::ui::Button> backToLoadoutButton, backToMenuButton;
    eng::Ref<eng::ui::Image> hurtScreenEffect;
    eng::Ref<eng::SceneObject> accidentScreen;
    eng::Ref<eng::ui::Text> accidentNameDisplay, accidentDescriptionDisplay;
    eng::Ref<eng::ui::Image> accidentImage;
    eng::Ref<eng::ui::Button> outcomeRetryButton, outcomeMenuButton;
    std::shared_ptr<const eng::Sprite> facebreakSprite, handbreakSprite, successSprite;
    eng::Ref<DialogueBox> introPopup, warningPopup, quitPrompt;
    eng::Ref<eng::SceneObject> preloader;
    eng::Ref<eng::SceneObject> partnerLink;

    // Accessibility: the settings panel, the captions and their canvas.
    eng::Ref<AccessibilityPanel> accessibilityPanel;
    eng::Ref<Captions> captions;
    eng::Ref<eng::SceneObject> captionCanvas;
};

// Builds the whole scene into the engine's scene (one build scope, so every creation call sees
// finished values) and binds the parts to each other.
GameScene BuildGameScene(eng::Engine& engine);

}  // namespace scene
