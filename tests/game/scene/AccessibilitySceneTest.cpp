// The accessibility parts in the whole scene: every label of every screen reads on what lies
// under it (WCAG AA) at each text size, the settings panel on the start screen in every
// language, and the captions over the screens while a cue plays.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTexts.h"
#include "TestWorld.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/audio/AudioManager.h"
#include "game/localization/LanguageNames.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizedText.h"
#include "game/scene/GameScene.h"
#include "game/shell/AccessibilitySettings.h"
#include "game/ui/AccessibilityPanel.h"
#include "game/ui/Captions.h"
#include "game/ui/Contrast.h"
#include "game/ui/DialogueBox.h"
#include "game/ui/TextBoxGrowth.h"
#include "game/ui/UIManager.h"

namespace {

// Builds the measured scene at one screen size and text size and settles its layout, so a test can
// read rectangles without stepping a frame first. The member order matters: `world` is constructed
// before the scene made in it and destroyed after `s`.
struct SceneWorld {
    test::TestWorld world;
    scene::GameScene s;

    // `textSize` is a percentage, so 100 is the unscaled text.
    SceneWorld(int width, int height, int32_t textSize = 100) {
        s = scenetest::BuildMeasuredScene(world, width, height, textSize);
        // The growing text boxes are fitted by hand because no frame has run yet. The search takes
        // in hidden objects too, so screens not yet shown are fitted as well.
        for (eng::Transform* root : world.scene().Roots())
            for (TextBoxGrowth* g : root->sceneObject().FindBelow<TextBoxGrowth>(true))
                g->Fit(true);
        // This must follow the fitting: the rectangles the tests read have to come from the boxes'
        // fitted sizes.
        eng::ui::UiSystem::Of(world.engine())->Refresh();
    }
};

}  // namespace

TEST(AccessibleScene, EveryLabelReadsOnWhatLiesUnderIt) {
    struct Case {
        int width, height, textSize;
    };
    for (Case c : {Case{1024, 768, 100}, Case{1920, 1080, 100}, Case{1024, 768, 150}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " +
                     std::to_string(c.textSize) + "%");
        SceneWorld w(c.width, c.height, c.textSize);
        // Findings are gathered into one string, so a failure prints every bad label of this case
        // at once; an empty string is a pass.
        std::string found;
        for (const contrast::Finding& f : contrast::CheckScene(w.world.scene()))
            found += contrast::Describe(f) + "\n";
        EXPECT_EQ(found, "");
    }
}

TEST(AccessibleScene, TheSettingsPanelOpensFromTheStartScreenInEveryLanguage) {
    SceneWorld w(1920, 1080);
    w.world.Step(245);  // past the splash: the start screen shows
    ASSERT_TRUE(w.s.ui->startScreen->IsShownInTree());
    AccessibilityPanel* panel = w.s.accessibilityPanel.Get();
    ASSERT_NE(panel, nullptr);
    eng::SceneObject& gear = panel->gearButton->sceneObject();
    EXPECT_EQ(gear.Path(), "Canvas/StartScreen/TitleCard/SettingsButton");
    // The quit prompt (the back key) opens over the open panel, not under it.
    EXPECT_EQ(panel->dialog->transform().Parent(), w.s.quitPrompt->transform().Parent());
    // Comparing indices means something only between siblings, which the check above establishes.
    // The lower index lies underneath.
    EXPECT_LT(panel->dialog->transform().IndexInParent(),
              w.s.quitPrompt->transform().IndexInParent());
    // One scene serves every language, so each pass also shows that the texts left by the previous
    // language are replaced. No frame runs between the change and the checks.
    for (const auto& language : kOfferedLanguages) {
        SCOPED_TRACE(language.english);
        Localization::ChangeLanguage(language.english);
        panel->Open();
        // A missing translation becomes an empty string and stops the test here; otherwise it
        // could match a label that is empty too.
        const std::string settings = Localization::LocalizedString("Settings").value_or("");
        ASSERT_FALSE(settings.empty());
        EXPECT_EQ(gear.transform().Find("Label")->sceneObject().Get<eng::ui::Text>()->text,
                  settings);
        for (const char* path : {"Frame/Title", "Frame/CaptionsToggle/Label", "Frame/TextSizeLabel",
                                 "Frame/LessFlashingToggle/Label", "Frame/CloseButton/Label"}) {
            eng::Transform* t = panel->dialog->transform().Find(path);
            ASSERT_NE(t, nullptr) << path;
            // The expected words come from the label's own key, so the test holds no translations
            // and survives rewording.
            auto* key = t->sceneObject().Get<LocalizedText>();
            ASSERT_NE(key, nullptr) << path;
            // The fallback is visible text, so a key without a translation fails even when the
            // label is blank.
            EXPECT_EQ(t->sceneObject().Get<eng::ui::Text>()->text,
                      Localization::LocalizedString(key->localizationKey).value_or("(none)"))
                << path;
        }
        panel->Close();
    }
}

TEST(AccessibleScene, ACueShowsItsCaptionAboveTheBanner) {
    SceneWorld w(1024, 768);
    AccessibilitySettings::Current().SetCaptions(true);
    Localization::ChangeLanguage("German");
    AudioManager::Instance()->PlayOneShot(AudioList::ACCIDENT);
    w.world.Step();
    Captions* captions = w.s.captions.Get();
    ASSERT_NE(captions, nullptr);
    ASSERT_TRUE(captions->panel->IsShownInTree());
    EXPECT_EQ(captions->label->text, "[Scheibe birst]");
    const float banner = eng::AdNetwork::Current().BannerHeight(eng::AdSize::Banner, 1024, 768);
    // Screen y grows upwards from the bottom edge, where the banner sits, so the panel's lower
    // edge must be at least the banner's height.
    EXPECT_GE(eng::ui::RectLayout::Of(*captions->panel).ScreenRect().y, banner);
    AudioManager::Instance()->Stop(AudioList::ACCIDENT);
    // The caption need not vanish the moment the cue stops, only within this time.
    w.world.StepSeconds(1.5f);
    EXPECT_FALSE(captions->panel->IsShownInTree());
}

TEST(AccessibleScene, EveryToggleShowsItsStateByAMarkInsideItsBox) {
    SceneWorld w(1920, 1080);
    int toggles = 0;
    for (eng::Transform* root : w.world.scene().Roots())
        for (eng::ui::Toggle* t : root->sceneObject().FindBelow<eng::ui::Toggle>(true)) {
            SCOPED_TRACE(t->sceneObject().Path());
            ++toggles;
            ASSERT_TRUE(t->visual);
            // The mark is a shape of its own inside the box (the toggle shows it while on).
            EXPECT_NE(&t->visual->sceneObject(), &t->sceneObject());
            const eng::ui::Rect mark = t->visual->Layout().ScreenRect();
            eng::Transform* boxObject = t->visual->transform().Parent();
            ASSERT_NE(boxObject, nullptr);
            const eng::ui::Rect box =
                eng::ui::RectLayout::Of(boxObject->sceneObject()).ScreenRect();
            // Both rectangles are axis-aligned, so two opposite corners inside the box put the
            // whole mark inside it.
            EXPECT_TRUE(box.Contains(mark.Min()) && box.Contains(mark.Max()));
        }
    // Without this lower bound, a search that found no toggles would pass.
    EXPECT_GE(toggles, 5 + 5);  // the speed steps and the settings panel's
}

// The expected widths grow by 110 units for each 25% of text size: 620, 730, 840. At 4:3 the
// canvas is 1440 units wide and the column stops at 0.56 of it, 806.4, so 730 still fits but 840
// is cut.
TEST(AccessibleScene, TheLoadoutColumnWidensWithTheTextSizeAndLeavesTheRightOfTheScreen) {
    struct Case {
        int width, height;
        int32_t textSize;
        float widthUnits;  // the column's, in canvas units
    } cases[] = {{1920, 1080, 100, 620},
                 {1920, 1080, 125, 730},
                 {1920, 1080, 150, 840},
                 // 4:3 is a quarter narrower in canvas units: the column stops at its share.
                 {1024, 768, 125, 730},
                 {1024, 768, 150, 1440 * 0.56f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " +
                     std::to_string(c.textSize) + "%");
        // Every case is built at 100%, whatever size it tests, because the change has to happen on
        // a living screen.
        SceneWorld w(c.width, c.height);
        eng::Transform* column = w.s.ui->loadoutScreen->transform().Find("Column");
        ASSERT_NE(column, nullptr);
        w.s.ui->loadoutScreen->SetShown(true);
        w.world.Step(1);
        eng::ui::RectLayout& box = eng::ui::RectLayout::Of(column->sceneObject());
        EXPECT_FLOAT_EQ(box.sizeOffset.x, 620);
        // Chosen while the screen is shown: it applies on the next frame.
        AccessibilitySettings::Current().SetTextSizePercent(c.textSize);
        w.world.Step(1);
        EXPECT_NEAR(box.sizeOffset.x, c.widthUnits, 0.5f);
        // Going back to 100% must restore the built width exactly, which shows that widening
        // starts from that width and does not add up over changes.
        AccessibilitySettings::Current().SetTextSizePercent(100);
        w.world.Step(1);
        EXPECT_FLOAT_EQ(box.sizeOffset.x, 620);
    }
}
