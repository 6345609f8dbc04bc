/*
 * Checks that a component chooses one of three text keys by platform, looks it up in the current
 * language and writes the result into a UI label. The tests share the table in kTexts and build a
 * small world with the platform and language set first. The label is filled when the component
 * becomes enabled, so the tests show the object, or hide and show it again, and then read the
 * label without stepping the world.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/effects/PlatformDependentText.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizationTestKit.h"

namespace {

// German has no entry for "Touch and hold", the key used on iOS; that gap produces the empty label
// expected for the iOS and German case.
const char* kTexts = R"({
  "English": {"Click and hold": "Click and hold", "Hold a finger down": "Hold a finger down",
              "Touch and hold": "Touch and hold"},
  "German": {"Click and hold": "Klicken und halten", "Hold a finger down": "Finger halten"}
})";

struct Label {
    loctest::LocalizationWorld w{kTexts};
    eng::SceneObject* go = nullptr;
    eng::ui::Text* label = nullptr;
    PlatformDependentText* pdt = nullptr;

    explicit Label(eng::PlatformKind platform, const char* language = "English") {
        w.world.engine().SetPlatform(platform);
        Localization::currentLanguage() = language;
        go = w.world.Create("Hint");
        // Hidden before the component is added, because adding to a shown object enables it at
        // once, before the three keys below are set.
        go->SetShown(false);
        label = go->Add<eng::ui::Text>();
        label->text = "scene text";
        pdt = go->Add<PlatformDependentText>();
        pdt->standaloneText = "Click and hold";
        pdt->androidText = "Hold a finger down";
        pdt->iosText = "Touch and hold";
    }
};

TEST(PlatformDependentText, ShowsThePlatformsTextInTheCurrentLanguage) {
    struct Case {
        eng::PlatformKind platform;
        const char* language;
        const char* shown;
    };
    const Case cases[] = {
        {eng::PlatformKind::Desktop, "English", "Click and hold"},
        {eng::PlatformKind::Android, "English", "Hold a finger down"},
        {eng::PlatformKind::IOS, "English", "Touch and hold"},
        {eng::PlatformKind::Desktop, "German", "Klicken und halten"},
        {eng::PlatformKind::Android, "German", "Finger halten"},
        {eng::PlatformKind::IOS, "German", ""},  // no text for the key: an empty label
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.platform) << " " << c.language);
        Label l(c.platform, c.language);
        l.go->SetShown(true);
        EXPECT_EQ(l.label->text, c.shown);
        EXPECT_EQ(l.pdt->text, l.label);  // the label on its own object, kept
    }
}

TEST(PlatformDependentText, RefillsWhenEnabledAgainAndUsesAGivenLabel) {
    Label l(eng::PlatformKind::Desktop);
    l.go->SetShown(true);
    Localization::ChangeLanguage("German");
    EXPECT_EQ(l.label->text, "Click and hold");  // not bound to language changes
    l.go->SetShown(false);
    l.go->SetShown(true);
    EXPECT_EQ(l.label->text, "Klicken und halten");

    // A label set in the scene is filled instead of the one on the object.
    eng::SceneObject* other = l.w.world.Create("Elsewhere");
    auto* given = other->Add<eng::ui::Text>();
    // The first enabling stored the object's own label in this field, so this assignment replaces
    // it; the next enabling must keep the new value.
    l.pdt->text = given;
    l.label->text = "kept";
    l.go->SetShown(false);
    l.go->SetShown(true);
    EXPECT_EQ(given->text, "Klicken und halten");
    EXPECT_EQ(l.label->text, "kept");
}

TEST(PlatformDependentText, WithoutALabelItSaysSo) {
    loctest::LocalizationWorld w{kTexts};
    // Capturing starts before Add, since the message is logged while the component is being added
    // to the shown object.
    eng::LogCapture log;
    eng::SceneObject* go = w.world.Create("Bare");
    go->Add<PlatformDependentText>()->standaloneText = "Click and hold";
    EXPECT_TRUE(log.Contains("PlatformDependentText::OnEnabled(): 'Bare' has no text label"));
}

}  // namespace
