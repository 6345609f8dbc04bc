/*
 * Assembles a complete scene in a test world when a UiScene is constructed, wires it into one
 * UIManager, and offers helpers to drive that screen controller and read back what it shows. The
 * options are taken in first, then the device facts, time step and screen size are set, and Build
 * creates and connects the objects last. The walking helpers build on each other: ToGrinding runs
 * ToLoadout, which runs ToStart, so each expects a fresh scene. The director moves nothing, so a
 * test makes the calls that would follow a camera move itself, or runs a stored completion through
 * Arrive.
 */
#pragma once
// A compact scene for the screen controller: every screen and link it uses, a catalogue of three
// items per category, six real carousels, a dressed model, the speed selector, two dialogs, the
// confirmation popup and the overlays, in a stepped world with scripted device facts, recorded
// analytics and recorded director calls (RecordingDirector in place of the real director).
//
// The localization resource has every English key of the game's resource (each shown as
// itself) plus the catalogue's test keys, and a language "German" showing each key as "de:" and
// the key, so a label's text names the key it was written from.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/HitBox.h"
#include "engine/platform/DeviceFacts.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdk/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/carousel/CarouselLayoutGroup.h"
#include "game/carousel/CarouselLayoutScrollController.h"
#include "game/core/SimulationFlow.h"
#include "game/core/StaticData.h"
#include "game/effects/FadeinFadeOut.h"
#include "game/localization/LocalizationController.h"
#include "game/localization/LocalizationTestKit.h"
#include "game/ui/UIManager.h"

namespace uimtest {

using LOT = LoadoutObjectType;

// A director that records the calls made to it, with the completion callback that goes with
// them, and moves nothing.
class RecordingDirector : public SimulationFlow {
  public:
    // One recorded call. The completion stays here until Arrive runs it, and is empty for director
    // methods that take none.
    struct Call {
        std::string name;
        CompletionCallback onArrived;
    };
    std::vector<Call> calls;
    // Runs after each call is recorded, as a director that answers at once would.
    std::function<void(const std::string&)> onCall;

    // Names in the order of the calls, repeats included, so a test can compare the whole sequence
    // at once.
    std::vector<std::string> CallNames() const {
        std::vector<std::string> out;
        for (const Call& c : calls)
            out.push_back(c.name);
        return out;
    }
    // Runs the completion of the last call with this name (the camera has arrived).
    void Arrive(const std::string& name) {
        // Searches from the newest entry, so after two calls of "Reset" the second one's
        // completion runs. The entry is not removed: a second Arrive with the same name runs the
        // same completion again.
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->name == name) {
                // Copied out first because the completion may lead to further director calls.
                // Those append to calls, which can move its elements and destroy the function
                // object while it is running.
                CompletionCallback cb = it->onArrived;
                // A fatal assertion only leaves this helper, and the calling test goes on. It
                // triggers for calls recorded without a completion, such as OnPlayButtonPressed.
                ASSERT_TRUE(cb) << name << " has no completion";
                cb();
                // The loop must end here: the completion may have grown calls, which leaves the
                // iterator invalid, and older calls with the same name must not complete as well.
                return;
            }
        ADD_FAILURE() << "no call " << name;
    }

    void OnPlayButtonPressed() override { Record("OnPlayButtonPressed"); }
    void ShowShowLoadoutButtonItem() override { Record("ShowShowLoadoutButtonItem"); }
    void OnLoadoutSelected() override { Record("OnLoadoutSelected"); }
    // The completion is stored, not run, so the controller is left waiting in the middle of its
    // reset until the test calls Arrive("Reset").
    void Reset(CompletionCallback OnComplete) override { Record("Reset", std::move(OnComplete)); }
    void ResetToFirstScene(CompletionCallback OnComplete) override {
        Record("ResetToFirstScene", std::move(OnComplete));
    }
    void OnPlayerIgnoredWarning() override { Record("OnPlayerIgnoredWarning"); }

  private:
    // The shared path of all the overrides. Without a second argument the completion is an empty
    // function, which Arrive reports as a failure.
    void Record(const char* name, CompletionCallback onArrived = {}) {
        // The entry is added before the hook runs, so a hook can call Arrive with the name it
        // receives and find this very call.
        calls.push_back({name, std::move(onArrived)});
        if (onCall) onCall(calls.back().name);
    }
};

// A device whose language, random numbers and integer draws are set by the test.
class FakeDevice : public eng::DeviceFacts {
  public:
    std::string language = "English";
    std::vector<std::string> lessWanted;  // the system's further languages, after `language`
    std::vector<float> values;            // RandomValue, in order; then `value`
    float value = 0;
    std::vector<int> draws;  // RandomRange, in order; then its minimum
    // Positions in the two scripted lists. They stop at the end of their list, so they tell how
    // many scripted entries were used, not how often a number was asked for.
    size_t valuesUsed = 0, drawsUsed = 0;

    std::string SystemLanguage() const override { return language; }
    // The main language comes first and the further ones keep their order; with "German" and one
    // further entry "English" the result is German, English.
    std::vector<std::string> SystemLanguages() const override {
        std::vector<std::string> all{language};
        all.insert(all.end(), lessWanted.begin(), lessWanted.end());
        return all;
    }
    // The same default-constructed time on each call, so results do not depend on the machine's
    // clock.
    eng::LocalDateTime Now() const override { return {}; }
    float RandomValue() override {
        // With values {0.5} and value 0, the first call gives 0.5 and all later ones give 0.
        return valuesUsed < values.size() ? values[valuesUsed++] : value;
    }
    // The upper bound is ignored and a scripted draw is returned unchecked, so a test must script
    // draws that fit the range asked for. With nothing scripted, a range starting at 2 gives 2.
    int RandomRange(int minInclusive, int) override {
        return drawsUsed < draws.size() ? draws[drawsUsed++] : minInclusive;
    }
};

// Settings read while UiScene is being constructed, so a test fills them in beforehand and passes
// them to the constructor.
struct Options {
    int width = 1920, height = 1080;
    // Seconds per frame. Helpers that step a fixed number of frames cover more time with a larger
    // value: the 241 frames of ToStart are about 4.02 seconds here, but 24.1 seconds at 0.1.
    float dt = 1.0f / 60.0f;
    std::string deviceLanguage = "English";
    std::vector<std::string> deviceLessWanted;  // further system languages, in order
    eng::SettingsStore::Map stored;
    // Each name becomes one flag sprite of the localization controller. The defaults equal the two
    // languages that TestResource writes.
    std::vector<std::string> flags = {"English", "German"};
};

// ItemKey("disc", 1) gives "disc 1". TestResource and Items both build their strings with it,
// which keeps the catalogue's texts and the resource's keys equal.
inline std::string ItemKey(const char* category, int i) {
    return std::string(category) + " " + std::to_string(i);
}

// Collects the keys once and writes them under both languages, so English and German have the same
// key set. The text values of the game's own file are dropped; only its keys are used.
inline std::string TestResource() {
    std::ifstream file(std::filesystem::path(GS_SOURCE_DIR) / "assets" / "AllLanguageText.json");
    std::stringstream text;
    text << file.rdbuf();
    // The last argument turns exceptions off. A missing or malformed file then gives a discarded
    // value, which is not an object, and the resource ends up with the catalogue keys alone.
    const nlohmann::json game = nlohmann::json::parse(text.str(), nullptr, false);
    nlohmann::json english = nlohmann::json::object(), german = nlohmann::json::object();
    std::vector<std::string> keys;
    // The contains check has to come before the lookup, because indexing a constant JSON object
    // with an absent key is undefined.
    if (game.is_object() && game.contains("English") && game["English"].is_object())
        for (const auto& [key, value] : game["English"].items())
            keys.push_back(key);
    // Seven categories with three items and three texts each make 63 keys, for example "apron 0",
    // "apron 0 about" and "apron 0 chosen". The category words and endings must match what Build
    // and Items use, or an item's text has no entry.
    for (const char* c : {"apron", "gloves", "face", "disc", "object", "grinder", "grip"})
        for (int i = 0; i < 3; ++i)
            for (const char* part : {"", " about", " chosen"})
                keys.push_back(ItemKey(c, i) + part);
    // A key that occurs twice does no harm, since the second pass writes the same value again.
    for (const std::string& key : keys) {
        english[key] = key;
        german[key] = "de:" + key;
    }
    // Each inner list is a pair starting with a string, so the JSON library builds an object from
    // them and not an array.
    return nlohmann::json{{"English", english}, {"German", german}}.dump();
}

// Only the name is set. Each call makes a new sprite, so two pictures with the same name are still
// different objects when compared by pointer.
inline std::shared_ptr<eng::Sprite> Picture(const std::string& name) {
    auto s = std::make_shared<eng::Sprite>();
    s->name = name;
    return s;
}

// The scene a test holds. The constructor relies on the order of the data members: options comes
// before loc, and the pointers have their null defaults before Build fills them in.
struct UiScene {
    // Reads the stored settings from the member, because the parameter has already been moved
    // from. This works only while options is declared before loc.
    explicit UiScene(Options o = {}) : options(std::move(o)), loc(TestResource(), options.stored) {
        device->language = options.deviceLanguage;
        device->lessWanted = options.deviceLessWanted;
        // Provided before Build, so the scripted facts are already in place when the components
        // are created.
        eng::ProvideService<eng::DeviceFacts>(world().engine(), device);
        world().dt = options.dt;
        world().SetScreen(options.width, options.height);
        Build();
    }

    // The world lives inside loc, so the raw pointers below are of use only as long as this
    // UiScene exists.
    test::TestWorld& world() { return loc.world; }
    void Step(int frames = 1) { world().Step(frames); }
    int StepSeconds(float s) { return world().StepSeconds(s); }

    // ---- Getting somewhere ----

    void ToStart() { Step(241); }
    // Play, the camera's arrival, the 3D button and an answer to the caution.
    void ToLoadout() {
        ToStart();
        ui->OnPlayButtonPressed();
        // The director only records the Play call, so the two intro steps that would follow in the
        // game are called by hand.
        ui->DisplayIntro1();
        ui->DisplayIntro3();
        ClickIntro(0);
    }
    // Done, then frames until the item has landed in the bar (whatever the time step).
    void Done() {
        ui->OnDoneButtonPressed();
        Land();
    }
    void Land() {
        // Waits on the animation itself rather than on a frame count, and returns at once when no
        // sequence runs. The limit of 10000 frames keeps an animation that never ends from hanging
        // the test.
        for (int i = 0; i < 10000 && selectedAnimation->SequenceCount() > 0; ++i)
            Step();
    }
    // Done on every category the validation opens until the model moves in.
    void ConfirmAll() {
        // Stops as soon as the model view shows, so the number of categories left to confirm need
        // not be known. The bound ends the loop if the view never appears, and the assertion below
        // then reports it.
        for (int i = 0; i < 8 && !modelView->IsShown(); ++i)
            Done();
        ASSERT_TRUE(modelView->IsShown()) << "the confirmation never started";
    }
    void ToGrinding() {
        ToLoadout();
        ConfirmAll();
        // At the default time step, 31 frames are about 0.52 seconds. The wait comes after the
        // model view is shown and before the model is confirmed.
        Step(31);
        ui->OnClickModelConfirm();
    }

    // An arrow button on the open carousel, then frames until every carousel stands still. One
    // frame first, so a carousel opened just now has laid its ring out.
    void Scroll(int direction) {
        Step();
        ui->OnScrollItemButtonPressed(direction);
        for (int i = 0; i < 10000 && AnyCarouselMoving(); ++i)
            Step();
    }
    bool AnyCarouselMoving() const {
        // The null check is needed: carousels has seven places, but Build fills only six, and the
        // one for Grinder stays null.
        for (const auto* c : carousels)
            if (c && c->IsMoving()) return true;
        return false;
    }
    // Gives the address of the catalogue's entry. The index is not checked; Items makes three
    // entries per category, so 0 to 2 are valid.
    const LoadoutItemInfo* Item(LOT type, int i) const {
        return &(*data->CategoryWithType(type))[static_cast<size_t>(i)];
    }

    // Raises the click event directly, with no pointer input involved, so it does not depend on
    // where the button lies. The index is 0 or 1 here and 0 to 2 for the warning.
    void ClickIntro(int i) { introButtons[static_cast<size_t>(i)]->OnClick.Raise(); }
    void ClickWarning(int i) { warningButtons[static_cast<size_t>(i)]->OnClick.Raise(); }

    // ---- Reading the screen ----

    static bool Shown(const eng::SceneObject* o) { return o->IsShownInTree(); }
    // The one child of `group` that is shown, or -1 (several or none shown: -2).
    static int ShownChild(const eng::Transform& group) {
        // With no child shown the result stays -1. Child 2 alone gives 2; children 0 and 2
        // together give 0 and then -2, and a further shown child keeps it at -2. It asks for the
        // child's own state, not the tree's as Shown does.
        int found = -1;
        for (int i = 0; i < group.ChildCount(); ++i)
            if (group.Child(i)->sceneObject().IsShown()) found = found == -1 ? i : -2;
        return found;
    }
    // The child numbers here and in the next readers follow the creation order in MakeModel: body
    // 0, aprons 1, faces 2, poses 3. A part inserted between them would make these methods read
    // the wrong group.
    int ApronShown() const { return ShownChild(*model->transform().Child(1)); }
    int FaceShown() const { return ShownChild(*model->transform().Child(2)); }
    int PoseShown() const { return ShownChild(*model->transform().Child(3)); }
    // The pose node is 0 to 3. Each node has its own set of gloves as its first child, so the
    // answer can differ from pose to pose.
    int GlovesShown(int poseNode) const {
        return ShownChild(*model->transform().Child(3)->Child(poseNode)->Child(0));
    }
    // Indexed by the numeric value of the type; the result is null for Grinder, which has no
    // carousel.
    CarouselLayoutScrollController* Carousel(LOT type) const {
        return carousels[static_cast<size_t>(type)];
    }
    // The categories whose carousel shows.
    std::vector<LOT> ShownCarousels() const {
        // The result is in the order of the enum's values, not the order in which carousels were
        // opened, so expected lists must be written that way.
        std::vector<LOT> out;
        for (size_t i = 0; i < carousels.size(); ++i)
            if (carousels[i] && Shown(&carousels[i]->sceneObject()))
                out.push_back(static_cast<LOT>(i));
        return out;
    }
    // Turns each hit into one line that tests can compare as text. An event reads category,
    // action, label, value, while a timing has its value second, before name and label.
    std::vector<std::string> HitsText() const {
        std::vector<std::string> out;
        for (const eng::AnalyticsHit& h : analytics->Hits()) {
            switch (h.type) {
                case eng::AnalyticsHit::Type::Event:
                    out.push_back("event " + h.category + "/" + h.action + "/" + h.label + "/" +
                                  std::to_string(h.value));
                    break;
                case eng::AnalyticsHit::Type::Screen:
                    out.push_back("screen " + h.name);
                    break;
                case eng::AnalyticsHit::Type::Timing:
                    out.push_back("timing " + h.category + "/" + std::to_string(h.value) + "/" +
                                  h.name + "/" + h.label);
                    break;
            }
        }
        return out;
    }

    Options options;
    loctest::LocalizationWorld loc;
    std::shared_ptr<FakeDevice> device = std::make_shared<FakeDevice>();
    std::shared_ptr<eng::RecordingAnalytics> analytics =
        std::make_shared<eng::RecordingAnalytics>();

    StaticData* data = nullptr;
    UIManager* ui = nullptr;
    RecordingDirector* director = nullptr;
    eng::SceneObject *splash = nullptr, *start = nullptr, *loadout = nullptr, *popupPanel = nullptr,
                     *hud = nullptr, *accident = nullptr, *indicator = nullptr, *bar = nullptr,
                     *languageButton = nullptr, *model = nullptr, *modelView = nullptr,
                     *controls = nullptr, *itemLoadOut = nullptr;
    eng::ui::Image* fill = nullptr;
    eng::ui::Text *itemName = nullptr, *itemDescription = nullptr, *accidentName = nullptr,
                  *accidentDescription = nullptr, *header = nullptr, *speed = nullptr,
                  *languageLabel = nullptr, *outcomePageNumber = nullptr;
    eng::ui::Button *outcomePrevious = nullptr, *outcomeNext = nullptr;
    eng::ui::Image *accidentImage = nullptr, *languageFlag = nullptr;
    std::vector<eng::ui::Image*> slots;
    std::vector<eng::ui::Button*> slotButtons;  // on the slots' objects, as in the scene
    // One place per item type, all null until Build fills them, because the type's numeric value
    // serves as the index.
    std::vector<CarouselLayoutScrollController*> carousels =
        std::vector<CarouselLayoutScrollController*>(7, nullptr);
    RPMSlider* rpm = nullptr;
    eng::ui::Slider* slider = nullptr;
    DialogueBox *intro = nullptr, *warning = nullptr;
    std::vector<eng::ui::Button*> introButtons, warningButtons;
    SelectedItemAnimatedPopup* selectedAnimation = nullptr;
    std::vector<eng::SceneObject*> overlays;
    std::vector<FadeinFadeOut*> pulses;
    // Kept as members so a test can compare the sprite an image shows with the exact object handed
    // to the controller.
    std::shared_ptr<eng::Sprite> alert = Picture("alert"), plain = Picture("plain"),
                                 facebreak = Picture("facebreak"), handbreak = Picture("handbreak"),
                                 success = Picture("success");
    eng::HitBox* box = nullptr;
    LocalizationController* languages = nullptr;
    eng::ui::Button* done = nullptr;
    eng::SceneObject *barInvite = nullptr, *buttonHint = nullptr, *languagePopup = nullptr;
    eng::ui::Text* speedSlot = nullptr;

  private:
    // Without a parent the object is created at the top of the scene; with one, hiding the parent
    // also hides it for Shown.
    eng::SceneObject* Make(const std::string& name, eng::SceneObject* parent = nullptr) {
        return world().Create(name, parent ? &parent->transform() : nullptr);
    }
    eng::ui::Text* Label(const std::string& name, eng::SceneObject* parent) {
        return Make(name, parent)->Add<eng::ui::Text>();
    }

    // The key must be one of the words listed in TestResource, and rpms needs at least three
    // entries. For the discs, item 1 gets id 1, name "disc 1" and rpm 11000; categories without a
    // speed keep 0.
    LoadoutItemList Items(LOT type, const char* key, std::vector<int> rpms = {0, 0, 0}) {
        LoadoutItemList list;
        for (int i = 0; i < 3; ++i) {
            LoadoutItemInfo item;
            item.type = type;
            item.id = i;
            item.name = ItemKey(key, i);
            item.description = ItemKey(key, i) + " about";
            item.selectedItemInfo = ItemKey(key, i) + " chosen";
            item.image = Picture(ItemKey(key, i));
            item.rpm = rpms[static_cast<size_t>(i)];
            list.push_back(item);
        }
        return list;
    }

    CarouselLayoutScrollController* MakeCarousel(const std::string& name, float x) {
        eng::SceneObject* o = Make(name);
        o->transform().localPosition = {x, 0, 0};
        auto* group = o->Add<CarouselLayoutGroup>();
        group->radius = 1;
        group->direction = {0, 0, 1};
        group->axis = {0, 1, 0};
        group->projectionMethod = CarouselLayoutProjection::Perspective;
        auto* c = o->Add<CarouselLayoutScrollController>();
        c->carousel = group;
        c->movementMode = CarouselLayoutScrollController::CarouselMovementMode::Indexed;
        // At the default time step this is about six frames, far below the limit in Scroll.
        c->fixedMovementDuration = 0.1f;
        return c;
    }

    // Returns a function that builds a new item object under the given parent on each call, so
    // displays made from one template share no components.
    static eng::Template<LoadoutItemDisplay> DisplayTemplate() {
        return [](eng::Scene& scene, eng::Transform* parent) {
            eng::SceneObject* o = scene.CreateObject("Item", parent);
            auto* d = o->Add<LoadoutItemDisplay>();
            d->image = o->Add<eng::SpriteRenderer>();
            d->minAlpha = 0.2f;
            return d;
        };
    }

    // Adds the buttons to the dialog and to out in the same order, so index i in a click helper is
    // button i of the dialog.
    DialogueBox* Dialog(const std::string& name, int buttons, std::vector<eng::ui::Button*>& out) {
        eng::SceneObject* root = Make(name);
        // This local hides the member of the same name, which is the model's hit box; within this
        // method the name means the dialog.
        auto* box = root->Add<DialogueBox>();
        box->title = Label("Title", root);
        box->message = Label("Message", root);
        for (int i = 0; i < buttons; ++i) {
            auto* b = Make("Button" + std::to_string(i), root)->Add<eng::ui::Button>();
            box->buttons.emplace_back(b);
            out.push_back(b);
        }
        // Hidden from the start, so a dialog seen later was shown by the code under test.
        root->SetShown(false);
        return box;
    }

    // The worker: child 1 aprons, child 2 face protection, child 3 pose nodes (node 0 and one per
    // grip), each with its gloves first. The scene shows apron 2, face 0, pose node 0 and glove
    // variant 2 everywhere.
    void MakeModel() {
        model = Make("Model");
        model->transform().localPosition = {3, -2, 0};
        model->transform().localScale = {10, 10, 10};
        box = model->Add<eng::HitBox>();
        box->SetEnabled(false);
        Make("Body", model);
        eng::SceneObject* aprons = Make("Aprons", model);
        eng::SceneObject* faces = Make("Faces", model);
        eng::SceneObject* poses = Make("Poses", model);
        for (int i = 0; i < 3; ++i) {
            // Apron 2 is shown at first but face 0, so an apron reading of 0 proves a change,
            // while a face reading of 0 is also the untouched state.
            Make("Apron" + std::to_string(i), aprons)->SetShown(i == 2);
            Make("Face" + std::to_string(i), faces)->SetShown(i == 0);
        }
        for (int n = 0; n < 4; ++n) {
            eng::SceneObject* pose = Make("Pose" + std::to_string(n), poses);
            pose->SetShown(n == 0);
            eng::SceneObject* gloves = Make("Gloves", pose);
            for (int g = 0; g < 3; ++g)
                Make("Glove" + std::to_string(g), gloves)->SetShown(g == 2);
        }
    }

    // Creates the parts first and assigns them to the controller at the end, since the assignments
    // copy pointers that must already be set.
    void Build() {
        // Stays open until the method returns, so all the creating and wiring below happens inside
        // it.
        eng::BuildScope scope(world().scene());

        data = Make("StaticData")->Add<StaticData>();
        // The type names do not match the contents everywhere: EyeGear carries the aprons here and
        // HeadGear the face protection.
        data->eyeWearInfos = Items(LOT::EyeGear, "apron");
        data->handGearInfos = Items(LOT::HandGear, "gloves");
        data->headGearInfos = Items(LOT::HeadGear, "face");
        data->grinderDiscInfos = Items(LOT::GrinderDisc, "disc", {9000, 11000, 13000});
        data->grindingObjectInfos = Items(LOT::GrindingObject, "object");
        // Each grinder is 1000 below the disc with the same index, so both relations can be
        // tested: grinder 1 at 10000 is below disc 1 at 11000 but above disc 0 at 9000.
        data->grinderInfos = Items(LOT::Grinder, "grinder", {8000, 10000, 12000});
        data->grinderGripInfos = Items(LOT::Pose, "grip");

        eng::SceneObject* host = Make("UIManager");
        ui = host->Add<UIManager>();
        // The same object that HitsText reads, so whatever the controller reports can be checked
        // there.
        ui->googleAnalyticsObject = analytics;
        director = Make("Director")->Add<RecordingDirector>();
        ui->director = director;

        splash = Make("Splash");
        eng::SceneObject* fillObject = Make("Fill", splash);
        fill = fillObject->Add<eng::ui::Image>();
        fill->filled = true;
        fill->SetFillAmount(0);
        start = Make("StartScreen");
        loadout = Make("LoadoutScreen");
        // A child of the loadout screen, so it counts as shown only while that screen is shown
        // too.
        popupPanel = Make("LoadoutPopup", loadout);
        hud = Make("SimulationHUD");
        accident = Make("AccidentScreen");
        indicator = Make("SelectedItemIndicator");
        indicator->transform().localPosition = {5, 6, 0};
        bar = Make("SelectedItemsHUD");
        languageButton = Make("LanguageButton");
        itemLoadOut = Make("ItemLoadOut");
        itemLoadOut->transform().localPosition = {1, -1, 0};
        for (int i = 0; i < 7; ++i)
            slots.push_back(Make("Slot" + std::to_string(i), bar)->Add<eng::ui::Image>());
        for (eng::ui::Image* slot : slots)
            slotButtons.push_back(slot->sceneObject().Add<eng::ui::Button>());

        itemName = Label("ItemName", popupPanel);
        itemDescription = Label("ItemDescription", popupPanel);
        header = Label("Header", loadout);
        speed = Label("GrindingSpeed", loadout);
        accidentName = Label("AccidentName", accident);
        accidentDescription = Label("AccidentDescription", accident);
        accidentImage = Make("AccidentImage", accident)->Add<eng::ui::Image>();
        outcomePrevious = Make("PreviousPage", accident)->Add<eng::ui::Button>();
        outcomeNext = Make("NextPage", accident)->Add<eng::ui::Button>();
        outcomePageNumber = Label("PageNumber", accident);

        // The two arrays run in parallel: entry i of names labels the carousel for entry i of
        // order. Grinder is absent, as its choice is represented by the speed slider below.
        const LOT order[] = {LOT::EyeGear,     LOT::HandGear,       LOT::HeadGear,
                             LOT::GrinderDisc, LOT::GrindingObject, LOT::Pose};
        const char* names[] = {"Aprons", "Gloves", "Faces", "Discs", "Objects", "Grips"};
        for (size_t i = 0; i < 6; ++i)
            carousels[static_cast<size_t>(order[i])] =
                MakeCarousel(std::string("Carousel") + names[i], 10.0f * static_cast<float>(i));

        eng::SceneObject* rpmObject = Make("RpmSlider", loadout);
        slider = Make("Slider", rpmObject)->Add<eng::ui::Slider>();
        slider->SetWholeNumbers(true);
        // Whole steps from 0 to 2 give three positions, matching the three toggles and the three
        // grinders.
        slider->SetRange(0, 2);
        rpm = rpmObject->Add<RPMSlider>();
        rpm->slider = slider;
        for (int i = 0; i < 3; ++i)
            rpm->toggles.emplace_back(
                Make("Step" + std::to_string(i), rpmObject)->Add<eng::ui::Toggle>());

        intro = Dialog("IntroPopup", 2, introButtons);
        warning = Dialog("WarningPopup", 3, warningButtons);

        eng::SceneObject* animHost = Make("SelectedItemAnimation");
        selectedAnimation = animHost->Add<SelectedItemAnimatedPopup>();
        eng::SceneObject* popupRoot = Make("Popup", animHost);
        selectedAnimation->popup = popupRoot;
        selectedAnimation->selectedItemImage = Make("Picture", popupRoot)->Add<eng::ui::Image>();
        selectedAnimation->itemName = Label("Caption", popupRoot);
        selectedAnimation->startingPosition = &Make("From")->transform();
        selectedAnimation->middlePosition = &Make("Middle")->transform();
        // Seven targets, the same number as the slots in the bar. They share a name but are
        // separate objects.
        for (int i = 0; i < 7; ++i)
            selectedAnimation->targetPositions.emplace_back(&Make("Target")->transform());
        selectedAnimation->duration = 0.25f;

        // Image and pulse sit on the same object, so overlays[i] and pulses[i] always belong
        // together.
        for (int i = 0; i < 5; ++i) {
            eng::SceneObject* o = Make("Overlay" + std::to_string(i), bar);
            o->Add<eng::ui::Image>();
            auto* pulse = o->Add<FadeinFadeOut>();
            pulse->animSpeed = 0.25f;
            o->SetShown(false);
            overlays.push_back(o);
            pulses.push_back(pulse);
        }

        MakeModel();
        modelView = Make("ModelView");
        controls = Make("Controls", modelView);
        // Hidden in its own right as well, so showing the model view alone does not reveal the
        // controls.
        controls->SetShown(false);
        // ConfirmAll takes the showing of this view as its end signal, so it must start hidden.
        modelView->SetShown(false);

        eng::SceneObject* lc = Make("LocalizationController");
        languages = lc->Add<LocalizationController>();
        languageLabel = Label("Name", lc);
        languageFlag = Make("Flag", lc)->Add<eng::ui::Image>();
        languages->languageButtonText = &languageLabel->sceneObject();
        languages->languageButtonFlag = &languageFlag->sceneObject();
        for (const std::string& f : options.flags)
            languages->flags.push_back(Picture(f));

        ui->splashScreen = splash;
        ui->startScreen = start;
        ui->loadoutScreen = loadout;
        ui->loadoutPopup = popupPanel;
        ui->simulationHUD = hud;
        ui->accidentScreen = accident;
        ui->selectedItemIndicator = indicator;
        ui->selectedItemsHUD = bar;
        ui->categoryButtons.assign(slotButtons.begin(), slotButtons.end());
        ui->languageButton = languageButton;
        // The six views are looked up by type, which works only after the carousel loop above has
        // run; before it, each lookup gives null.
        ui->headGearView = Carousel(LOT::HeadGear);
        ui->handGearView = Carousel(LOT::HandGear);
        ui->attireGearView = Carousel(LOT::EyeGear);
        ui->grinderDiscView = Carousel(LOT::GrinderDisc);
        ui->grindingObjectsView = Carousel(LOT::GrindingObject);
        ui->poseView = Carousel(LOT::Pose);
        ui->handGearPrefab = DisplayTemplate();
        ui->headGearPrefab = DisplayTemplate();
        ui->attireGearPrefab = DisplayTemplate();
        ui->grinderDiscPrefab = DisplayTemplate();
        ui->grindingObjectsPrefab = DisplayTemplate();
        ui->poseObjectsPrefab = DisplayTemplate();
        ui->rpmSlider = rpm;
        ui->warningPopup = warning;
        ui->introPopup = intro;
        ui->itemNameDisplay = itemName;
        ui->itemDescriptionDisplay = itemDescription;
        ui->accidentNameDisplay = accidentName;
        ui->accidentDescriptionDisplay = accidentDescription;
        ui->loadoutHeader = header;
        ui->GrindingSpeedText = speed;
        ui->selectedItemAnimation = selectedAnimation;
        ui->accidentImage = accidentImage;
        ui->outcomePreviousPage = outcomePrevious;
        ui->outcomeNextPage = outcomeNext;
        ui->outcomePageNumber = outcomePageNumber;
        for (eng::ui::Image* s : slots)
            ui->selectedItemsImageList.emplace_back(s);
        ui->facebreakSprite = facebreak;
        ui->handbreakSprite = handbreak;
        ui->successSprite = success;
        ui->localizationController = languages;
        for (eng::SceneObject* o : overlays)
            ui->overLay.emplace_back(o);
        ui->overLaySprites = {alert, plain};
        ui->model = model;
        ui->modelView = modelView;
        ui->itemLoadOut = itemLoadOut;
        // The controller gets the scene object here, while tests read the image on it through
        // fill.
        ui->splashFill = fillObject;

        eng::SceneObject* doneObject = Make("DoneButton", loadout);
        doneObject->Add<eng::ui::Image>();
        done = doneObject->Add<eng::ui::Button>();
        ui->doneButton = done;
        barInvite = Make("TapHint", bar);
        barInvite->SetShown(false);
        ui->barInvite = barInvite;
        buttonHint = Make("LoadoutButtonHint");
        buttonHint->SetShown(false);
        ui->loadoutButtonHint = buttonHint;
        // Placed under slot 5, so the label is visible in the tree only while that slot and the
        // bar are.
        speedSlot = Label("Speed", &slots[5]->sceneObject());
        ui->speedSlotLabel = speedSlot;
        languagePopup = Make("LanguagePopup");
        languagePopup->SetShown(false);
        // Assigned to the localization controller, not to the screen controller like the hints
        // above.
        languages->languagePopup = languagePopup;
    }
};

}  // namespace uimtest
