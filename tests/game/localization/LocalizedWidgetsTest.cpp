/*
 * Drives localized labels and the language picker in a test scene and checks what their text and
 * image components show. WidgetWorld builds labels in a world whose stored language is English;
 * ControllerWorld adds the button text, flag and popup that a LocalizationController is linked to.
 * A language change, started directly or by a click on the controller, reaches each enabled label
 * through its subscription, and OnLanguageChanged() then writes the text of the label's key. The
 * checks follow at once, without a world step, except where a destroyed object must be gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizationController.h"
#include "game/localization/LocalizationTestKit.h"
#include "game/localization/LocalizedText.h"

namespace {

// Counts its own retexts, to show the subscription calls the object's own override.
class CountingText : public LocalizedText {
  public:
    int calls = 0;

  protected:
    // Counting comes before the base class retexts, so the count rises even when there is no text
    // to show. A subscription bound to the base version would skip the count.
    void OnLanguageChanged() override {
        ++calls;
        LocalizedText::OnLanguageChanged();
    }
};

// English is stored up front, so labels built later find a text as soon as they are enabled.
struct WidgetWorld : loctest::LocalizationWorld {
    WidgetWorld() : LocalizationWorld(loctest::kSampleResource, {{"Language", "English"}}) {}

    // Builds an object with a text component and a label of the type asked for. The key is
    // assigned while the build scope is still open, because the label is expected to show its
    // key's text, after a single retext, once this returns. The scene text is what remains when
    // the key has no text or the label is built hidden.
    template <class T = LocalizedText>
    T* Label(const std::string& name, const std::string& key, const std::string& sceneText,
             bool active = true) {
        eng::BuildScope scope(world.scene());
        eng::SceneObject* go = world.Create(name);
        // Set before the components are added, so that they join an object already in its starting
        // state.
        go->SetShown(active);
        go->Add<eng::ui::Text>()->text = sceneText;
        T* label = go->Add<T>();
        label->localizationKey = key;
        return label;
    }
    static std::string Shown(LocalizedText* label) { return label->Get<eng::ui::Text>()->text; }
};

TEST(LocalizedText, RetextsOnEnableAndOnEveryLanguageChange) {
    WidgetWorld w;
    LocalizedText* hello = w.Label("Hello", "Hello", "scene hello");
    LocalizedText* bye = w.Label("Bye", "Bye", "scene bye");
    LocalizedText* unknown = w.Label("Unknown", "No such key", "scene unknown");
    EXPECT_EQ(WidgetWorld::Shown(hello), "Hello");
    EXPECT_EQ(WidgetWorld::Shown(bye), "Bye");
    EXPECT_EQ(WidgetWorld::Shown(unknown), "scene unknown");

    Localization::ChangeLanguage("German");
    EXPECT_EQ(WidgetWorld::Shown(hello), "Hallo");
    EXPECT_EQ(WidgetWorld::Shown(bye), "Bye");  // no German text: keeps what it showed
    EXPECT_EQ(WidgetWorld::Shown(unknown), "scene unknown");

    // SetValue shows another key's text for now; the label's own key comes back on a change.
    hello->SetValue("Fact");
    EXPECT_EQ(WidgetWorld::Shown(hello), "Fakt");
    EXPECT_EQ(hello->localizationKey, "Hello");
    Localization::ChangeLanguage("English");
    EXPECT_EQ(WidgetWorld::Shown(hello), "Hello");
}

TEST(LocalizedText, AHiddenLabelIsLeftAloneAndCatchesUpWhenShown) {
    WidgetWorld w;
    LocalizedText* hidden = w.Label("Hidden", "Hello", "scene text", /*active=*/false);
    LocalizedText* disabled = w.Label("Disabled", "Hello", "scene text");
    // Two ways of being switched off are compared: an object never shown, whose label has not
    // retexted yet, and a label that was enabled first and so holds the English text when it
    // stops.
    disabled->SetEnabled(false);
    EXPECT_EQ(WidgetWorld::Shown(hidden), "scene text");

    Localization::ChangeLanguage("German");
    EXPECT_EQ(WidgetWorld::Shown(hidden), "scene text");
    EXPECT_EQ(WidgetWorld::Shown(disabled), "Hello");

    // No further change is sent here; being enabled again is enough to pick up German.
    hidden->sceneObject().SetShown(true);
    disabled->SetEnabled(true);
    EXPECT_EQ(WidgetWorld::Shown(hidden), "Hallo");
    EXPECT_EQ(WidgetWorld::Shown(disabled), "Hallo");
}

TEST(LocalizedText, SubscribedExactlyWhileEnabled) {
    WidgetWorld w;
    // The count goes to 1 on enable, 2 on the change to German, 3 on enabling again (disabling
    // adds nothing) and 4 on the change back. A subscription left over from the first enable would
    // make that last change count twice.
    auto* label = w.Label<CountingText>("Counting", "Hello", "");
    EXPECT_EQ(label->calls, 1);  // on enable
    EXPECT_EQ(Localization::OnLanguageChanged().Count(), 1u);

    Localization::ChangeLanguage("German");
    EXPECT_EQ(label->calls, 2);
    label->SetEnabled(false);
    label->SetEnabled(true);
    EXPECT_EQ(label->calls, 3);
    EXPECT_EQ(Localization::OnLanguageChanged().Count(), 1u);
    Localization::ChangeLanguage("English");
    EXPECT_EQ(label->calls, 4);

    // Hiding the object must end the subscription just as disabling the component does.
    label->sceneObject().SetShown(false);
    EXPECT_EQ(Localization::OnLanguageChanged().Count(), 0u);
    // Subscribed again first, so that the zero after the step comes from the destruction.
    label->sceneObject().SetShown(true);
    w.world.scene().Destroy(&label->sceneObject());
    w.world.Step();
    EXPECT_EQ(Localization::OnLanguageChanged().Count(), 0u);
    Localization::ChangeLanguage("German");  // must not reach the destroyed label
}

TEST(LocalizedText, ALabelWithoutATextComponentIsIgnored) {
    WidgetWorld w;
    eng::SceneObject* go = w.world.Create("Bare");
    // There is no text component yet, so SetValue() and the change to German have nothing to write
    // to and must pass quietly.
    auto* label = go->Add<LocalizedText>();
    label->localizationKey = "Hello";
    label->SetValue("Hello");
    Localization::ChangeLanguage("German");
    // Given a label later, it is found on the next retext.
    auto* text = go->Add<eng::ui::Text>();
    Localization::ChangeLanguage("English");
    EXPECT_EQ(text->text, "Hello");
}

// A world with the language button's text, its flag and the popup linked to a controller. The
// sprites are shared, so the tests can tell by pointer which one the button shows: index 0 is
// English, 1 German, 2 French.
struct ControllerWorld : WidgetWorld {
    LocalizationController* controller = nullptr;
    eng::ui::Text* buttonText = nullptr;
    eng::ui::Image* buttonFlag = nullptr;
    eng::SceneObject* popup = nullptr;
    std::vector<std::shared_ptr<const eng::Sprite>> flags = {eng::Sprite::Make("English", nullptr),
                                                             eng::Sprite::Make("German", nullptr),
                                                             eng::Sprite::Make("French", nullptr)};

    ControllerWorld() {
        eng::BuildScope scope(world.scene());
        controller = world.Create("Localization")->Add<LocalizationController>();
        buttonText = world.Create("LanguageButtonText")->Add<eng::ui::Text>();
        buttonFlag = world.Create("LanguageButtonFlag")->Add<eng::ui::Image>();
        // The button starts on the English flag, matching the stored language, so a switch to
        // another flag can be seen.
        buttonFlag->sprite = flags[0];
        popup = world.Create("LanguagePopup");
        // Hidden at first, so that the first click opens it and the second closes it.
        popup->SetShown(false);
        controller->languageButtonText = &buttonText->sceneObject();
        controller->languageButtonFlag = &buttonFlag->sceneObject();
        controller->languagePopup = popup;
        controller->flags = flags;
    }
};

TEST(LocalizationController, LanguageButtonShowsTheNameAndItsFlagAndStoresIt) {
    ControllerWorld w;
    LocalizedText* label = w.Label("Hello", "Hello", "");
    w.controller->OnClickLanguageButton("German");
    EXPECT_EQ(WidgetWorld::Shown(label), "Hallo");  // before the call returned, no frame since
    EXPECT_EQ(Localization::currentLanguage(), "German");
    EXPECT_EQ(w.buttonText->text, "German");
    EXPECT_EQ(w.buttonFlag->sprite, w.flags[1]);
    EXPECT_EQ(w.settings->Get("Language"), "German");

    // No flag of that name: the flag stays, the language still changes and is stored.
    w.controller->OnClickLanguageButton("Klingon");
    EXPECT_EQ(w.buttonText->text, "Klingon");
    EXPECT_EQ(w.buttonFlag->sprite, w.flags[1]);
    EXPECT_EQ(w.settings->Get("Language"), "Klingon");
    EXPECT_EQ(Localization::currentLanguage(), "Klingon");
    // The resource's entry for Klingon is not a table, so the label finds no text and keeps the
    // German one.
    EXPECT_EQ(WidgetWorld::Shown(label), "Hallo");

    // The name is matched exactly.
    w.controller->OnClickLanguageButton("french");
    // The lower-case name finds no flag, so the German one set two clicks earlier remains.
    EXPECT_EQ(w.buttonFlag->sprite, w.flags[1]);
    w.controller->OnClickLanguageButton("French");
    EXPECT_EQ(w.buttonFlag->sprite, w.flags[2]);
}

TEST(LocalizationController, ButtonOpensAndClosesThePopup) {
    ControllerWorld w;
    w.controller->OnClickButton();
    EXPECT_TRUE(w.popup->IsShownInTree());
    w.controller->OnClickButton();
    EXPECT_FALSE(w.popup->IsShownInTree());
    // The popup stays as it is when a language is picked.
    w.controller->OnClickButton();
    w.controller->OnClickLanguageButton("German");
    EXPECT_TRUE(w.popup->IsShownInTree());
}

TEST(LocalizationController, MissingSceneLinksStillChangeAndStoreTheLanguage) {
    WidgetWorld w;
    auto* controller = w.world.Create("Localization")->Add<LocalizationController>();
    // None of the links to the button text, flag and popup is set, and the list starts with a null
    // flag. Both clicks must still return, and the language must reach the store and the settings.
    controller->flags = {nullptr, eng::Sprite::Make("German", nullptr)};
    controller->OnClickLanguageButton("German");
    controller->OnClickButton();
    EXPECT_EQ(Localization::currentLanguage(), "German");
    EXPECT_EQ(w.settings->Get("Language"), "German");
}

}  // namespace
