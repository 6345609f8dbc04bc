// The screen controller's flow: start-up (language, splash, carousels, the layout for the screen
// shape), the start screen and Play, the intro that leads to the loadout, the two ways back from
// the grinding, the play-time counter, the analytics hits and the calls into the director.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceFacts.h"
#include "engine/platform/Services.h"
#include "engine/platform/SettingsStore.h"
#include "game/audio/AudioManager.h"
#include "game/core/StaticData.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizationKey.h"
#include "game/training/TrainingRecord.h"
#include "game/ui/UIManager.h"

namespace {

// The class's static strings, kept with the running engine so every run starts from them.
struct UIManagerStatics {
    std::string title;
    std::string description;
};

// title() and description() hand out references into this object, so a write through one of them
// is what later callers read.
UIManagerStatics& Statics() {
    return eng::CurrentService<UIManagerStatics, UIManagerStatics>();
}

// Cuts whitespace off both ends and leaves inner spaces alone: "  English\n" has its first letter
// at 2 and its last at 8, so 7 characters from 2 are kept.
std::string Trim(const std::string& s) {
    const char* space = " \t\n\r\f\v";
    const size_t first = s.find_first_not_of(space);
    // A blank or empty string has no first character to keep; going on would hand npos to substr,
    // which throws.
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// Whole seconds, halves to the even neighbour (2.5 gives 2, 3.5 gives 4), held inside int64.
int64_t WholeSeconds(float seconds) {
    const double t = seconds;
    if (std::isnan(t)) {
        GS_LOG_HERE("the play time is not a number; 0 sent");
        return 0;
    }
    if (!(t < 0x1p63) || !(t >= -0x1p63)) {
        GS_LOG_HERE("the play time is out of range; clamped");
        return t > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    // remainder() rounds its quotient to the nearest integer, ties to even.
    return static_cast<int64_t>(t - std::remainder(t, 1.0));
}

}  // namespace

// ---- Shared helpers ----

std::string& UIManager::title() {
    return Statics().title;
}

std::string& UIManager::description() {
    return Statics().description;
}

const char* UIManager::StateName(ScreenState state) {
    switch (state) {
        case ScreenState::Splash:
            return "splash";
        case ScreenState::Start:
            return "start";
        case ScreenState::Approach:
            return "approach";
        case ScreenState::Caution:
            return "caution";
        case ScreenState::Loadout:
            return "loadout";
        case ScreenState::Confirmation:
            return "confirmation";
        case ScreenState::Grinding:
            return "grinding";
        case ScreenState::Warning:
            return "warning";
        case ScreenState::Outcome:
            return "outcome";
        case ScreenState::Returning:
            return "returning";
    }
    return "?";
}

void UIManager::Enter(ScreenState state) {
    // A popup of languages left open would float over the next screen.
    if (state != state_)
        if (LocalizationController* c = localizationController.Get()) c->ClosePopup();
    // The 3D button's hint shows only while the button waits (DisplayIntro2 shows it).
    if (state != ScreenState::Approach) SetShown(loadoutButtonHint, false);
    state_ = state;
    // The warning's marks and the outcome's faults stay in sight over the dimmer.
    if (eng::SceneObject* bar = selectedItemsHUD.Get())
        if (auto* c = bar->Get<eng::ui::Canvas>())
            c->overrideSorting = state == ScreenState::Warning || state == ScreenState::Outcome;
    // Elsewhere the slots' clicks would only be ignored, and Tab would pass them first.
    for (const auto& slot : categoryButtons)
        if (eng::ui::Button* b = slot.Get()) b->interactable = state == ScreenState::Loadout;
}

bool UIManager::In(ScreenState allowed, std::string_view call) const {
    if (state_ == allowed) return true;
    eng::Log(std::string(call) + "(): ignored on the " + StateName(state_) + " screen");
    return false;
}

bool UIManager::FromTheGrinding(std::string_view call) const {
    if (state_ == ScreenState::Grinding || state_ == ScreenState::Warning ||
        state_ == ScreenState::Outcome)
        return true;
    eng::Log(std::string(call) + "(): ignored on the " + StateName(state_) + " screen");
    return false;
}

// A key without a text gives an empty string, so the label goes blank instead of showing the key.
std::string UIManager::Localized(const std::string& key) {
    return Localization::LocalizedString(key).value_or("");
}

void UIManager::SetLabel(const eng::Ref<eng::ui::Text>& label, const std::string& key,
                         std::optional<std::string>& remembered) {
    // The key is remembered even when the label link is empty, and it is the key rather than the
    // text, because Retext has to look it up again in the new language.
    remembered = key;
    if (eng::ui::Text* text = label.Get()) text->text = Localized(key);
}

void UIManager::SetShown(const eng::Ref<eng::SceneObject>& object, bool shown) {
    if (eng::SceneObject* o = object.Get()) o->SetShown(shown);
}

eng::Analytics& UIManager::Hits() const {
    return googleAnalyticsObject ? *googleAnalyticsObject : eng::Analytics::Current();
}

void UIManager::Retext() {
    auto again = [](const eng::Ref<eng::ui::Text>& label, const std::optional<std::string>& key) {
        if (eng::ui::Text* text = label.Get(); text && key) text->text = Localized(*key);
    };
    again(loadoutHeader, headerKey_);
    again(itemNameDisplay, itemNameKey_);
    again(itemDescriptionDisplay, itemDescriptionKey_);
    again(accidentNameDisplay, accidentNameKey_);
    if (!outcomePages_.empty()) ShowOutcomePage(outcomePage_);
    if (speedTextWritten_) WriteGrindingSpeedText();
    if (speedConfirmed_) WriteSpeedSlot();
}

// ---- Director calls ----

SimulationFlow* UIManager::DirectorFor(std::string_view call) const {
    SimulationFlow* d = director.Get();
    if (!d) GS_LOG_HERE("no director for " + std::string(call));
    return d;
}

// ---- Start-up ----

void UIManager::OnCreated() {
    // Labels written here follow a language change like the scene's own localized labels.
    Localization::SubscribeLanguageChanged([this] { Retext(); }, this);
}

void UIManager::OnDestroyed() {
    Localization::UnsubscribeLanguageChanged(this);
    for (auto* view : {&headGearView, &handGearView, &attireGearView, &grinderDiscView,
                       &grindingObjectsView, &poseView})
        if (CarouselLayoutScrollController* c = view->Get()) c->OnValueChanged.RemoveOwner(this);
    if (RPMSlider* s = rpmSlider.Get()) s->OnValueChanged.RemoveOwner(this);
}

void UIManager::OnStarted() {
    InitLocalization();

    SetShown(splashScreen, true);
    SetShown(startScreen, false);
    SetShown(loadoutScreen, false);
    SetShown(model, false);
    SetShown(selectedItemsHUD, false);
    Enter(ScreenState::Splash);
    StartSequence("SplashScreen", SplashScreen());

    if (StaticData* d = StaticData::data.Get()) {
        SetListData(d->eyeWearInfos, attireGearPrefab, attireGearView.Get());
        SetListData(d->handGearInfos, handGearPrefab, handGearView.Get());
        SetListData(d->headGearInfos, headGearPrefab, headGearView.Get());
        SetListData(d->grinderDiscInfos, grinderDiscPrefab, grinderDiscView.Get());
        SetListData(d->grindingObjectInfos, grindingObjectsPrefab, grindingObjectsView.Get());
        SetListData(d->grinderGripInfos, poseObjectsPrefab, poseView.Get());
    } else {
        GS_LOG_HERE("no catalogue; the carousels stay empty");
    }

    DeactivateAllCarousels();
    SetShown(loadoutPopup, false);
    SetShown(selectedItemIndicator, false);
    SetShown(simulationHUD, false);
    if (RPMSlider* s = rpmSlider.Get()) {
        s->sceneObject().SetShown(false);
        s->OnValueChanged.Add([this] { OnGrinderSpeedChanged(); }, this);
    } else {
        GS_LOG_HERE("no RPM slider; the grinder speed cannot be chosen");
    }

    LayOutForScreen();

    if (eng::SceneObject* m = model.Get()) {
        origPos = m->transform().Position();
        oScale = m->transform().localScale;
        oRot = m->transform().Rotation();
    }
    tarPos = {0, -2.9f, 0};
    tScale = {21, 21, 21};
    CaptureSceneLook();
}

void UIManager::LayOutForScreen() {
    const int width = eng::Input::ScreenWidth(), height = eng::Input::ScreenHeight();
    if (height <= 0 || width < 0) {
        GS_LOG_HERE("screen " + std::to_string(width) + "x" + std::to_string(height) +
                    " has no shape; the scene's layout is kept");
        return;
    }
    const int64_t k = static_cast<int64_t>(width) * 10 / height;
    eng::SceneObject* m = model.Get();
    auto placeModel = [m](eng::Vec3 p) {
        if (m) m->transform().SetPosition(p);
    };
    auto placeLoadout = [this](eng::Vec3 p) {
        if (eng::SceneObject* o = itemLoadOut.Get()) o->transform().SetPosition(p);
    };
    if (k == 13) {
        placeModel({2.9f, -2.62f, 0});
        if (m) m->transform().localScale = {14, 14, 14};
        if (eng::SceneObject* i = selectedItemIndicator.Get())
            i->transform().localPosition = {30, -57, 0};
        placeLoadout({1.31f, -1.42f, 0});
    } else if (k == 17) {
        placeModel({4.1f, -2.62f, 0});
    } else if (k == 19 || k == 20) {
        placeModel({4.65f, -2.62f, 0});
        placeLoadout({1.85f, -1.42f, 0});
    } else if (k == 21) {
        placeModel({5.15f, -2.62f, 0});
        placeLoadout({2.05f, -1.42f, 0});
    }
}

// ---- Language ----

void UIManager::InitLocalization() {
    eng::SettingsStore& settings = eng::SettingsStore::Current();
    std::optional<std::string> stored = settings.Get("Language");
    if (stored) {
        const LocalizationController* c = localizationController.Get();
        bool offered = !c;  // with no controller there is nothing to judge it by
        if (c)
            for (const auto& flag : c->flags)
                offered = offered || (flag && flag->name == *stored);
        if (!offered) {
            GS_LOG_HERE("stored language '" + eng::LogValue(*stored) +
                        "' is not offered; chosen again");
            stored.reset();
        }
    }
    if (!stored && !CheckLocalLanguage()) settings.Set("Language", "English");

    Localization::currentLanguage() = settings.GetOr("Language", "English");
    if (LocalizationController* c = localizationController.Get())
        c->OnClickLanguageButton(Localization::currentLanguage());
    else
        GS_LOG_HERE("no language controller; the button is not set");
}

bool UIManager::CheckLocalLanguage() {
    const LocalizationController* c = localizationController.Get();
    if (!c) return false;
    // A browser lists several languages: the first one offered wins, not only the first.
    for (const std::string& wanted : eng::DeviceFacts::Current().SystemLanguages()) {
        const std::string device = Trim(wanted);
        // An empty device language names no language, whatever a flag is called.
        if (device.empty()) continue;
        for (const auto& flag : c->flags) {
            if (flag && Trim(flag->name) == device) {
                eng::SettingsStore::Current().Set("Language", flag->name);
                return true;
            }
        }
    }
    return false;
}

// ---- Splash and start screen ----

eng::Sequence UIManager::SplashScreen() {
    eng::Ref<eng::ui::Image> fill;
    if (eng::SceneObject* o = splashFill.Get()) fill = o->Get<eng::ui::Image>();
    if (!fill) GS_LOG_HERE("no fill image; the splash only waits");
    // The bar never runs ahead of the art still being made behind it (all made already where
    // a run makes it before the first frame, so there it is the creep alone).
    int shown = 0;
    auto setFill = [&fill, &shown](int c) {
        shown = c;
        if (eng::ui::Image* image = fill.Get())
            image->SetFillAmount(
                std::min(static_cast<float>(c) / 240, eng::AssetRegistry::Current().Made()));
    };

    // 241 frames whatever the frame rate: a random creep, then a smooth rise to full.
    int c = 0;
    while (c <= 200) {
        if (eng::DeviceFacts::Current().RandomValue() > 0.6f)
            setFill(c);
        else
            setFill(shown);  // follows the art as it comes
        ++c;
        co_await eng::EndOfFrame{};
    }
    while (c >= 200 && c <= 240) {
        setFill(c);
        ++c;
        co_await eng::EndOfFrame{};
    }
    // The start screen needs the whole art (its sounds' lengths time the cues).
    while (eng::AssetRegistry::Current().Made() < 1) {
        setFill(240);
        co_await eng::EndOfFrame{};
    }
    ShowStartScreen();
}

void UIManager::ShowStartScreen() {
    SetShown(splashScreen, false);
    SetShown(startScreen, true);
    Enter(ScreenState::Start);
}

void UIManager::PlayButtonSound() {
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayOneShot(AudioList::BUTTONCLICK);
    else
        GS_LOG_HERE("no audio manager");
}

void UIManager::OnPlayButtonPressed() {
    if (!In(ScreenState::Start, GS_CALLER)) return;
    SetShown(startScreen, false);
    SetShown(selectedItemsHUD, true);
    SetShown(languageButton, true);
    Enter(ScreenState::Approach);
    if (SimulationFlow* d = DirectorFor("OnPlayButtonPressed")) d->OnPlayButtonPressed();
    Hits().LogEvent("PlayButtonPressed", "ButtonPressed", "EnterToCaution", 0);
}

// ---- Intro ----

void UIManager::DisplayIntro1() {
    DisplayIntro2();
}

void UIManager::DisplayIntro2() {
    if (SimulationFlow* d = DirectorFor("ShowShowLoadoutButtonItem"))
        d->ShowShowLoadoutButtonItem();
    // The one step with nothing to read: the hint says where to tap.
    if (state_ == ScreenState::Approach) SetShown(loadoutButtonHint, true);
}

void UIManager::DisplayIntro3() {
    // The 3D button stays beside the grinder; only the first press on the way in counts.
    if (!In(ScreenState::Approach, GS_CALLER)) return;
    Hits().LogEvent("GrinderArrowButtonPressed", "ButtonPressed", "EnterToGame", 0);
    Enter(ScreenState::Caution);
    if (DialogueBox* intro = introPopup.Get()) {
        eng::Ref<UIManager> self(this);
        // The caution names hearing protection too, which no item of the loadout stands for.
        intro->ShowLines("CAUTION",
                         {LocalizationKey("Wait a moment!\nBefore you start grinding, you should "
                                          "gear up with all the equipment you need."),
                          LocalizationKey("Wear hearing protection too: an angle grinder is loud "
                                          "enough to damage hearing.")},
                         [self](int32_t id) {
                             if (UIManager* m = self.Get()) m->OnIntroAnswered(id);
                         });
    } else {
        GS_LOG_HERE("no intro dialog; going straight to the loadout");
        OnIntroAnswered(0);
    }
}

void UIManager::OnIntroAnswered(int32_t) {
    if (!In(ScreenState::Caution, GS_CALLER)) return;
    if (DialogueBox* intro = introPopup.Get()) intro->Hide();
    ShowLoadoutScreen();
    SetShown(model, true);
    Enter(ScreenState::Loadout);
    OpenCategory(static_cast<int32_t>(LoadoutObjectType::EyeGear));
    StartCountTime();
    // Training record: the training run starts with the answer.
    TrainingRecord::Current().BeginRun();
    Hits().LogScreen("GameplayScreenActive");
}

void UIManager::ShowLoadoutScreen() {
    SetShown(loadoutScreen, true);
    categoryOpen_ = false;
    activeController.Reset();
    doneInFlight_ = false;
    SetDoneWaiting(false);
    // No category is open until the player picks one: the column says so, and Done goes on
    // with the gear as it is.
    DeactivateAllCarousels();
    SetShown(loadoutPopup, false);
    SetShown(selectedItemIndicator, false);
    if (RPMSlider* slider = rpmSlider.Get()) slider->sceneObject().SetShown(false);
    SetLabel(loadoutHeader,
             LocalizationKey("Tap an item in the bar above to change it, or press Done to grind "
                             "with this gear."),
             headerKey_);
    SetShown(barInvite, true);
}

void UIManager::SetDoneWaiting(bool waiting) {
    eng::ui::Button* done = doneButton.Get();
    if (!done) return;
    done->interactable = !waiting;
    auto* image = done->Get<eng::ui::Image>();
    if (!image) return;
    if (waiting && !doneColor_) {
        doneColor_ = image->color;
        image->color.a *= 0.45f;
    } else if (!waiting && doneColor_) {
        image->color = *doneColor_;
        doneColor_.reset();
    }
}

// ---- Play time ----

void UIManager::StartCountTime() {
    // One counter at a time: one still waiting for its next step would count along.
    StopSequence("CountTime");
    isCountTime = true;
    StartSequence("CountTime", CountTime());
}

eng::Sequence UIManager::CountTime() {
    time = 0;
    // Clearing isCountTime ends the loop at its next step; the total then stays in time until a
    // new count starts.
    while (isCountTime) {
        time += eng::Time::deltaTime();
        co_await eng::NextFrame{};
    }
}

void UIManager::CalculateTime() {
    isCountTime = false;
    // A count of 92.5 seconds is sent as 92.
    Hits().LogTiming("GameplayActive", WholeSeconds(time), "Timing", "GamePlay");
}

// ---- Ways back ----

void UIManager::OnBackFromSimulationButtonPressed() {
    if (!FromTheGrinding(GS_CALLER)) return;
    ShowLoadoutScreen();
    SetShown(model, true);
    SetShown(simulationHUD, false);
    SetShown(accidentScreen, false);
    if (DialogueBox* w = warningPopup.Get()) w->Hide();
    Enter(ScreenState::Loadout);
    if (SimulationFlow* d = DirectorFor("Reset")) d->Reset([] {});
}

void UIManager::OnBackFromSimulationButtonPressedToStartScreen() {
    if (!FromTheGrinding(GS_CALLER)) return;
    SetShown(loadoutScreen, false);
    SetShown(model, false);
    CalculateTime();
    SetShown(simulationHUD, false);
    SetShown(accidentScreen, false);
    SetShown(selectedItemIndicator, false);
    if (DialogueBox* w = warningPopup.Get()) w->Hide();
    DeactivateAllCarousels();
    Enter(ScreenState::Returning);
    eng::Ref<UIManager> self(this);
    if (SimulationFlow* d = DirectorFor("ResetToFirstScene"))
        d->ResetToFirstScene([self] {
            if (UIManager* m = self.Get()) m->ArrivedAtStartView();
        });
    // Training record: the run ends with the way back to the start screen.
    TrainingRecord::Current().EndRun(RunEnd::Menu);
    Hits().LogEvent("BackButtonPressed", "ButtonPressed", "BackToMenu", 0);
}

void UIManager::ArrivedAtStartView() {
    if (!In(ScreenState::Returning, GS_CALLER)) return;
    SetShown(startScreen, true);
    // The start screen stands alone; Play brings the bar and the language button back.
    SetShown(selectedItemsHUD, false);
    SetShown(languageButton, false);
    Enter(ScreenState::Start);
}
