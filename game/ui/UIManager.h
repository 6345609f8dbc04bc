#pragma once
// The screen controller: decides which screen shows when. Start-up (language, splash, the
// loadout's layout for the screen shape), the start screen and Play, the intro that leads to the
// gear loadout, the loadout screen itself (categories, carousels, Done, the grinder speed), the
// warning dialog and the outcome screen, the confirmation on the enlarged model, the two ways
// back from the grinding, the play-time counter and every analytics hit the game sends.
//
// The director moves the camera and runs the grinding; this class shows and hides the 2D
// screens and the 3D model around those moves. It sees the director only as a SimulationFlow
// (the `director` link), so tests put a recording stand-in there to watch the calls.
//
// The implementation is split by area: UIManagerFlow.cpp (start-up, start screen, intro, ways
// back, play time, analytics), UIManagerLoadout.cpp (categories, carousels, Done, validation),
// UIManagerOutcome.cpp (warning dialog, outcome screen), UIManagerConfirmation.cpp (the model
// moving in and out, confirm).
//
// What the scene gives it (links left empty are logged where they are needed and skipped):
//   - screens as scene objects: splashScreen (with splashFill, an object carrying a filled
//     Image), startScreen, loadoutScreen, loadoutPopup, simulationHUD, accidentScreen,
//     selectedItemIndicator, selectedItemsHUD, languageButton, itemLoadOut; categoryButtons
//     (the bar's seven slots, by category value);
//   - six carousels (each a CarouselLayoutScrollController on the object that also carries its
//     CarouselLayoutGroup) and one display template per carousel; grinderView and
//     grinderPrefab stay unused;
//   - rpmSlider, whose steps index StaticData's grinderInfos;
//   - introPopup and warningPopup (DialogueBox; the warning's button 0 changes gear, 1 carries
//     on); selectedItemAnimation with one target per category value;
//   - labels itemNameDisplay, itemDescriptionDisplay, loadoutHeader, GrindingSpeedText (rich
//     text), accidentNameDisplay, accidentDescriptionDisplay; images accidentImage and
//     selectedItemsImageList (seven, by category value); sprites facebreakSprite,
//     handbreakSprite, successSprite;
//   - overLay: five objects (0 apron, 1 gloves, 2 face, 3 disc, 4 grip), each with an Image and
//     a FadeinFadeOut; overLaySprites: 0 alert, 1 plain;
//   - model: child 1 one apron variant per apron item, child 2 one face variant per face item,
//     child 3 the pose nodes (node 0 before any grip is chosen, node k + 1 for grip item k), the
//     first child of every pose node holding one glove variant per glove item; a HitBox on
//     the model itself;
//   - modelView: the confirmation's frame, drawn over the loadout and catching the pointer so
//     the loadout cannot be used under it; its first child holds the confirm and back controls;
//   - localizationController, whose flag sprites name the offered languages;
//   - director, where every call into the director goes;
//   - doneButton (dimmed and waiting while a confirmed item flies to the bar), barInvite
//     (shown while no category is open: the bar's slots invite a tap), loadoutButtonHint (the
//     hint beside the 3D button while it waits) and speedSlotLabel (the confirmed grinder
//     speed in its slot of the bar).
// The object carrying UIManager stays shown for the whole run: its sequences (splash, play
// time, the model moving) run on it.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/sched/Sequence.h"
#include "engine/sdk/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/carousel/CarouselLayoutScrollController.h"
#include "game/core/Callbacks.h"
#include "game/core/ScreenFlow.h"
#include "game/core/SimulationFlow.h"
#include "game/effects/SelectedItemAnimatedPopup.h"
#include "game/localization/LocalizationController.h"
#include "game/model/AccidentType.h"
#include "game/model/ItemRef.h"
#include "game/model/LoadoutItemInfo.h"
#include "game/model/LoadoutObjectType.h"
#include "game/ui/DialogueBox.h"
#include "game/ui/LoadoutItemDisplay.h"
#include "game/ui/RPMSlider.h"

class UIManager : public ScreenFlow {
  public:
    eng::Ref<eng::Camera> uiCamera;   // scene link; nothing reads it
    float splashScreenDuration = 12;  // nothing reads it: the splash counts frames
    eng::Ref<eng::SceneObject> splashScreen;
    eng::Ref<eng::SceneObject> startScreen;
    eng::Ref<eng::SceneObject> loadoutScreen;
    eng::Ref<eng::SceneObject> loadoutPopup;  // shown while a carousel category is open
    eng::Ref<eng::SceneObject> simulationHUD;
    eng::Ref<eng::SceneObject> accidentScreen;
    eng::Ref<eng::SceneObject> selectedItemIndicator;  // marks the open carousel's front item
    eng::Ref<eng::SceneObject> selectedItemsHUD;       // the selected-items bar
    eng::Ref<eng::SceneObject> languageButton;
    // One carousel per category: face, gloves, apron, disc, object to grind, grinder, grip.
    // grinderView is never filled or shown (the grinder speed has the RPM slider).
    eng::Ref<CarouselLayoutScrollController> headGearView;
    eng::Ref<CarouselLayoutScrollController> handGearView;
    eng::Ref<CarouselLayoutScrollController> attireGearView;
    eng::Ref<CarouselLayoutScrollController> grinderDiscView;
    eng::Ref<CarouselLayoutScrollController> grindingObjectsView;
    eng::Ref<CarouselLayoutScrollController> grinderView;
    eng::Ref<CarouselLayoutScrollController> poseView;
    // Templates cloned once per catalogue item; grinderPrefab is never used.
    eng::Template<LoadoutItemDisplay> handGearPrefab;
    eng::Template<LoadoutItemDisplay> headGearPrefab;
    eng::Template<LoadoutItemDisplay> attireGearPrefab;
    eng::Template<LoadoutItemDisplay> grinderDiscPrefab;
    eng::Template<LoadoutItemDisplay> grinderPrefab;
    eng::Template<LoadoutItemDisplay> grindingObjectsPrefab;
    eng::Template<LoadoutItemDisplay> poseObjectsPrefab;
    eng::Ref<RPMSlider> rpmSlider;
    eng::Ref<DialogueBox> warningPopup;
    eng::Ref<DialogueBox> introPopup;
    eng::Ref<SimulationFlow> director;  // the director the screens report to
    eng::Ref<eng::ui::Text> itemNameDisplay;
    eng::Ref<eng::ui::Text> itemDescriptionDisplay;
    eng::Ref<eng::ui::Text> accidentNameDisplay;
    eng::Ref<eng::ui::Text> accidentDescriptionDisplay;
    eng::Ref<eng::ui::Text> loadoutHeader;
    eng::Ref<eng::ui::Text> GrindingSpeedText;
    eng::Ref<SelectedItemAnimatedPopup> selectedItemAnimation;
    eng::Ref<eng::ui::Image> accidentImage;
    // The outcome's pages (one lesson each): the arrows and the "2 / 5" between them, shown
    // when there is more than one page.
    eng::Ref<eng::ui::Button> outcomePreviousPage, outcomeNextPage;
    eng::Ref<eng::ui::Text> outcomePageNumber;
    std::vector<eng::Ref<eng::ui::Image>> selectedItemsImageList;  // by category value
    // The bar's slots, by category value: interactable (and reached by Tab) only while the
    // loadout screen takes input.
    std::vector<eng::Ref<eng::ui::Button>> categoryButtons;
    std::shared_ptr<const eng::Sprite> facebreakSprite;
    std::shared_ptr<const eng::Sprite> handbreakSprite;
    std::shared_ptr<const eng::Sprite> successSprite;
    std::map<LoadoutObjectType, LoadoutItemInfo> selectedLoadoutItems;  // nothing uses it
    eng::Ref<eng::ui::Canvas> canvas0;                                  // scene links; unread
    eng::Ref<eng::ui::Canvas> canvas1;
    // Receives every analytics hit; empty means the run's client (Analytics::Current()).
    std::shared_ptr<eng::Analytics> googleAnalyticsObject;

  private:
    eng::Ref<CarouselLayoutScrollController> activeController;  // the open carousel, or empty
    LoadoutObjectType categoryType = LoadoutObjectType::EyeGear;
    eng::Ref<LoadoutItemDisplay> selectedItem;  // front item of the carousel read last
    float time = 0;                             // play time, seconds
    bool isCountTime = false;
    std::array<bool, 7> allGearViewed{};  // by category value; never reset

  public:
    eng::Ref<LocalizationController> localizationController;
    std::vector<eng::Ref<eng::SceneObject>> overLay;  // 0 apron, 1 gloves, 2 face, 3 disc, 4 grip
    std::vector<std::shared_ptr<const eng::Sprite>> overLaySprites;  // 0 alert, 1 plain
    // The warning dialog's title ("Warning!" once a warning was shown), and a text nothing
    // uses. Both start empty in every run.
    static std::string& title();
    static std::string& description();
    eng::Ref<eng::SceneObject> model;      // the 3D character wearing the chosen gear
    eng::Ref<eng::SceneObject> modelView;  // the confirmation's frame; child 0 holds its controls
    eng::Ref<eng::SceneObject> itemLoadOut;
    eng::Ref<eng::SceneObject> splashFill;  // carries the splash's filled Image
    eng::Ref<eng::ui::Button> doneButton;
    eng::Ref<eng::SceneObject> barInvite;
    eng::Ref<eng::SceneObject> loadoutButtonHint;
    eng::Ref<eng::ui::Text> speedSlotLabel;

  private:
    eng::Vec3 origPos;  // the model on the loadout screen (after the start-up layout)
    eng::Vec3 tarPos;   // and during the confirmation
    eng::Vec3 oScale;
    eng::Vec3 tScale;
    eng::Quat oRot;  // the model's world rotation at start-up

  public:
    // ---- Flow (UIManagerFlow.cpp) ----
    void InitLocalization();
    bool CheckLocalLanguage();
    void ShowStartScreen();
    void PlayButtonSound();
    void OnPlayButtonPressed();
    void DisplayIntro1() override;
    void DisplayIntro2();
    void DisplayIntro3();
    void CalculateTime();
    void OnBackFromSimulationButtonPressed();
    void OnBackFromSimulationButtonPressedToStartScreen();

    // ---- Loadout (UIManagerLoadout.cpp) ----
    void OnShowGearLoadoutPressed(int32_t index);
    void OnScrollItemButtonPressed(int32_t direction);
    void OnRPMValueChanged(eng::ui::Slider* slider);
    void OnDoneButtonPressed();
    void ValidateAndSubmitLoadoutInfo();

    // ---- Warning and outcome (UIManagerOutcome.cpp) ----
    void ShowWarning(const std::vector<AccidentType>& type) override;
    void OnGameOver(AccidentType option) override;
    // The outcome's previous (-1) or next (1) page; nothing past the first or the last.
    void OnOutcomePage(int32_t step);
    // The page shown and how many there are (0 before any outcome).
    size_t OutcomePage() const { return outcomePage_; }
    size_t OutcomePages() const { return outcomePages_.size(); }

    // ---- Confirmation on the model (UIManagerConfirmation.cpp) ----
    void OnClickModelConfirm();
    void OnClickBackFromConfirmModel();
    void OnDone();

    // ---- What keyboard play asks (KeyboardPlay) ----
    // The loadout screen takes input: shown, with no dialog or confirmation over it.
    bool LoadoutTakesInput() const { return state_ == ScreenState::Loadout; }
    // The open category's carousel, or null (none open, or the grinder speed's slider).
    CarouselLayoutScrollController* OpenCarousel() const { return activeController.Get(); }
    // The figure and unit of a grinder's name ("Speed 4: 9,500 RPM" gives "9,500\nRPM", in the
    // language's own writing), one above the other for the bar's square slot; the whole name
    // when it has no colon.
    static std::string SpeedSlotText(const std::string& name);
    // The camera has brought the player to the loadout view and the 3D button waits.
    bool AwaitsLoadoutButton() const { return state_ == ScreenState::Approach; }
    // Done would act: no choice is still flying (with no category open it goes on with the
    // gear as it is).
    bool DoneApplies() const { return LoadoutTakesInput() && !doneInFlight_; }

  protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

  private:
    // Which screen shows; calls that mean nothing in the current one are logged and ignored.
    enum class ScreenState {
        Splash,
        Start,
        Approach,  // camera on its way to the loadout view, then the 3D button
        Caution,   // the intro dialog
        Loadout,
        Confirmation,  // the model centred and enlarged
        Grinding,
        Warning,
        Outcome,
        Returning,  // camera on its way back to the start view
    };
    static const char* StateName(ScreenState state);
    // Every change of screen goes through here: the bar's slots follow the loadout's input.
    void Enter(ScreenState state);
    // True in `allowed`; otherwise a log line naming the call and the state.
    bool In(ScreenState allowed, std::string_view call) const;
    // The ways back leave the grinding view: from Grinding, Warning or Outcome.
    bool FromTheGrinding(std::string_view call) const;

    // Where the confirmation stands while the state is Confirmation.
    enum class ModelPhase { None, MovingIn, Controls, MovingOut };

    // What a pressed Done confirms, kept while its item flies into the bar.
    struct PendingDone {
        LoadoutObjectType category = LoadoutObjectType::EyeGear;
        ItemRef info;
        int32_t index = -1;  // the item's place on its carousel (and its model variant)
        uint64_t flight = 0;
    };

    // The scene's own model variants, taken at start-up, for categories never confirmed.
    struct SceneLook {
        std::vector<bool> aprons, faces, poses;
        std::vector<std::vector<bool>> gloves;  // per pose node
    };

    // ---- Flow ----
    eng::Sequence SplashScreen();
    eng::Sequence CountTime();
    void LayOutForScreen();
    void OnIntroAnswered(int32_t buttonId);
    void StartCountTime();
    void ArrivedAtStartView();
    eng::Analytics& Hits() const;
    // The director for `call`, or null with a log line naming the call when none is linked.
    SimulationFlow* DirectorFor(std::string_view call) const;
    // Shows the loadout screen with no category open: the column says to pick a slot of the
    // bar or to go on with Done.
    void ShowLoadoutScreen();
    // Done waits (dimmed, taking no press) while a confirmed item flies to the bar.
    void SetDoneWaiting(bool waiting);
    // The confirmed grinder speed in its slot of the bar, in the current language.
    void WriteSpeedSlot();
    // Writes the labels this controller wrote again, in the current language.
    void Retext();
    static std::string Localized(const std::string& key);
    // The speed label's figure (markup): the language's grouping and unit.
    static std::string SpeedFigure(int32_t rpm);
    // Writes the key's text and remembers the key for Retext.
    static void SetLabel(const eng::Ref<eng::ui::Text>& label, const std::string& key,
                         std::optional<std::string>& remembered);
    static void SetShown(const eng::Ref<eng::SceneObject>& object, bool shown);

    // ---- Loadout ----
    void SetListData(LoadoutItemList& infos, const eng::Template<LoadoutItemDisplay>& displayPrefab,
                     CarouselLayoutScrollController* viewController);
    void DeactivateAllCarousels();
    void OpenCategory(int32_t index);
    void OnItemSelected(CarouselLayoutScrollController* viewController);
    void ChangeModelLook(int32_t itemIndex);
    bool ApplyLook(LoadoutObjectType type, int32_t itemIndex, std::string_view caller);
    void RestoreSceneLook(LoadoutObjectType type);
    void CaptureSceneLook();
    void DressModel();
    void SelectItem(const ItemRef& info, int32_t index);
    void OnGrinderSpeedChanged();
    bool SelectGrinder(int32_t step, std::string_view caller);
    void WriteGrindingSpeedText();
    void OnDoneLanded(PendingDone done);
    void HideOverlayOf(LoadoutObjectType category);
    CarouselLayoutScrollController* CarouselFor(int32_t index) const;
    // The loadout takes input only on the loadout screen (not under the confirmation).
    bool LoadoutLive(std::string_view call) const;

    // ---- Warning and outcome ----
    void OnWarningAnswered(const std::vector<AccidentType>& type, int32_t buttonId);
    void ShowOverlay(size_t index, size_t spriteIndex, bool pulse);
    // Fills the outcome screen with page `page` and its arrows.
    void ShowOutcomePage(size_t page);

    // ---- Confirmation ----
    void StartConfirmModel();
    eng::Sequence ConfirmModel();
    eng::Sequence BackFromConfirmModel();
    eng::SceneObject* ConfirmControls() const;
    void SetModelBox(bool enabled);

    ScreenState state_ = ScreenState::Splash;
    ModelPhase modelPhase_ = ModelPhase::None;
    // A category was opened since the loadout screen was last shown.
    bool categoryOpen_ = false;
    bool doneInFlight_ = false;
    uint64_t flight_ = 0;
    // The item index each category was last confirmed with; -1 when never.
    std::array<int32_t, 7> confirmedIndex_{-1, -1, -1, -1, -1, -1, -1};
    SceneLook sceneLook_;
    // Keys of the labels written here, so a language change writes them again.
    std::optional<std::string> headerKey_, itemNameKey_, itemDescriptionKey_, accidentNameKey_;
    // The outcome's pages: an accident's lessons in the order they came (in rule order), or a
    // success (with, first, the note on a disc rated below the grinder's top speed).
    struct OutcomePageText {
        AccidentType kind = AccidentType::NONE;
        std::vector<std::string> keys;      // the text, a paragraph each
        int32_t lowDisc = 0, topSpeed = 0;  // the disc note's numbers; 0: no note
        std::shared_ptr<const eng::Sprite> picture;
    };
    std::vector<OutcomePageText> outcomePages_;
    size_t outcomePage_ = 0;
    bool speedTextWritten_ = false;
    bool speedConfirmed_ = false;
    std::optional<eng::Rgba> doneColor_;  // Done's own colour, while it waits
};
