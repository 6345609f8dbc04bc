// The settings panel, stepped with pointer and touch: the gear opens it, each toggle applies
// and stores its choice at once, the text sizes are exclusive, the toggles follow the settings
// changed elsewhere, Close closes it; the texts follow the language.

#include "game/ui/AccessibilityPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Services.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Spawn.h"
#include "engine/ui/Build.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/localization/Localization.h"
#include "game/shell/AccessibilitySettings.h"

namespace {

// A fresh world for each test, with the panel built the way a test needs it: the resources and the
// store are provided first, then the canvases and the panel, then one frame. Tests drive it by
// screen position through Tap and Touch and read the outcome from the panel, the settings and the
// store.
struct PanelScene {
    test::TestWorld world;
    // Kept here as well as handed to the engine, so a test can read what was written. Only the
    // language is seeded, so the first test sees the defaults.
    std::shared_ptr<eng::MemorySettingsStore> store = std::make_shared<eng::MemorySettingsStore>(
        eng::SettingsStore::Map{{"Language", "English"}});
    AccessibilityPanel* panel = nullptr;

    PanelScene() {
        auto resources = std::make_shared<eng::MemoryResources>();
        resources->Add("AllLanguageText", R"({"English": {"Settings": "Settings"},
                                               "German": {"Settings": "Einstellungen"}})");
        eng::ProvideService<eng::Resources>(world.engine(), resources);
        eng::ProvideService<eng::SettingsStore>(world.engine(), store);
        world.SetScreen(1024, 768);
        {
            eng::BuildScope scope(world.scene());
            auto canvas =
                eng::ui::make::Canvas(world.scene(), "Canvas", 0).ScaleWithScreen({1920, 1080}, 1);
            // Order 10 against the start screen's 0 puts the dialog on top, which the test of the
            // covered gear relies on.
            auto dialogs = eng::ui::make::Canvas(world.scene(), "DialogCanvas", 10)
                               .ScaleWithScreen({1920, 1080}, 1);
            auto start = eng::ui::make::Panel(canvas, "StartScreen");
            panel = AccessibilityPanel::Build(start, dialogs);
        }
        world.Step();
    }

    eng::Vec2 Centre(eng::SceneObject& object) {
        return eng::ui::RectLayout::Of(object).ScreenCenter();
    }
    void Tap(eng::SceneObject& object) {
        world.Tap(Centre(object));
        world.Step(2);
    }
    // Down and Up go in separate frames, under the same id and at the same point, so they make one
    // touch that does not move.
    void Touch(eng::SceneObject& object) {
        const eng::Vec2 at = Centre(object);
        world.NextTouches().push_back({1, at, eng::TouchPhase::Down});
        world.Step();
        world.NextTouches().push_back({1, at, eng::TouchPhase::Up});
        world.Step();
    }
    // A key that was never written reads "(none)", which keeps it apart from a stored "off".
    std::string Stored(const char* key) { return store->GetOr(key, "(none)"); }
};

}  // namespace

TEST(AccessibilityPanel, TheGearOpensItAndEachToggleAppliesAtOnce) {
    PanelScene s;
    EXPECT_FALSE(s.panel->IsOpen());
    s.Tap(s.panel->gearButton->sceneObject());
    ASSERT_TRUE(s.panel->IsOpen());
    // As the game is: every toggle off but 100 %.
    EXPECT_FALSE(s.panel->captionsToggle->IsOn());
    EXPECT_FALSE(s.panel->lessFlashingToggle->IsOn());
    EXPECT_TRUE(s.panel->textSizeToggles[0]->IsOn());

    s.Tap(s.panel->captionsToggle->sceneObject());
    EXPECT_TRUE(AccessibilitySettings::Current().Captions());
    EXPECT_EQ(s.Stored(AccessibilitySettings::kCaptionsKey), "on");

    // Touch instead of the pointer, so both ways of input are covered. Index 2 is 150 %, which
    // gives a text scale of 150 / 100 = 1.5; index 0 is 100 % and index 1 is 125 %.
    s.Touch(s.panel->textSizeToggles[2]->sceneObject());
    EXPECT_EQ(AccessibilitySettings::Current().TextSizePercent(), 150);
    EXPECT_FLOAT_EQ(eng::ui::TextScale(), 1.5f);
    // Nobody tapped the 100 % toggle: choosing 150 % has to turn it off.
    EXPECT_FALSE(s.panel->textSizeToggles[0]->IsOn());
    EXPECT_TRUE(s.panel->textSizeToggles[2]->IsOn());
    EXPECT_EQ(s.Stored(AccessibilitySettings::kTextSizeKey), "150");

    s.Tap(s.panel->lessFlashingToggle->sceneObject());
    EXPECT_TRUE(AccessibilitySettings::Current().LessFlashing());

    s.Tap(s.panel->captionsToggle->sceneObject());
    EXPECT_FALSE(AccessibilitySettings::Current().Captions());
    // Turning captions off writes "off" and does not remove the key, or this would read "(none)".
    EXPECT_EQ(s.Stored(AccessibilitySettings::kCaptionsKey), "off");
    // The seeded language survives, so storing the choices leaves other keys alone.
    EXPECT_EQ(s.Stored("Language"), "English");

    s.Tap(s.panel->closeButton->sceneObject());
    EXPECT_FALSE(s.panel->IsOpen());
}

TEST(AccessibilityPanel, TheTogglesFollowTheSettingsChangedElsewhere) {
    PanelScene s;
    s.Tap(s.panel->gearButton->sceneObject());
    // Changed through the settings, not the panel. No Step follows, so the open panel's toggles
    // have to change within these calls.
    AccessibilitySettings::Current().SetTextSizePercent(125);
    AccessibilitySettings::Current().SetLessFlashing(true);
    EXPECT_TRUE(s.panel->textSizeToggles[1]->IsOn());
    EXPECT_FALSE(s.panel->textSizeToggles[0]->IsOn());
    EXPECT_TRUE(s.panel->lessFlashingToggle->IsOn());
    // Showing the state raised nothing back: one write per change.
    EXPECT_EQ(s.Stored(AccessibilitySettings::kTextSizeKey), "125");
}

TEST(AccessibilityPanel, WhileOpenItTakesThePointerFromTheScreenUnderIt) {
    PanelScene s;
    s.Tap(s.panel->gearButton->sceneObject());
    // The gear sits under the dialog's dimmer now: a tap there lands on the dialog.
    s.Tap(s.panel->gearButton->sceneObject());
    EXPECT_TRUE(s.panel->IsOpen());
}

TEST(AccessibilityPanel, ItsTextsFollowTheLanguage) {
    PanelScene s;
    s.Tap(s.panel->gearButton->sceneObject());
    Localization::ChangeLanguage("German");
    // Found by path below the dialog, so renaming Frame or Title breaks this test. The title is
    // read without a Step after the language change.
    eng::Transform* title = s.panel->dialog->transform().Find("Frame/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->sceneObject().Get<eng::ui::Text>()->text, "Einstellungen");
}

TEST(AccessibilityPanel, TheKeyboardReachesEveryChoice) {
    PanelScene s;
    eng::ui::UiSystem* ui = eng::ui::UiSystem::Of(s.world.engine());
    ASSERT_NE(ui, nullptr);
    // Tab until `w` has the focus (the order wraps), then the key that clicks it.
    auto press = [&](eng::ui::Control* w, eng::Key key) {
        // At most 16 Tabs, so a control that cannot be reached ends in a failure and not an
        // endless loop. Each Tab gets its own frame before the focus is read again; a control that
        // already has the focus needs none.
        for (int i = 0; i < 16 && ui->Focused() != w; ++i) {
            s.world.Key(eng::Key::Tab);
            s.world.Step();
        }
        // The path in the message names the control that was not reached.
        EXPECT_EQ(ui->Focused(), w) << w->sceneObject().Path();
        s.world.Key(key);
        s.world.Step();
    };
    // Enter and Space are both used on the way through, and because the search wraps, the sequence
    // does not depend on the order of the controls.
    press(s.panel->gearButton.Get(), eng::Key::Enter);
    ASSERT_TRUE(s.panel->IsOpen());
    press(s.panel->captionsToggle.Get(), eng::Key::Space);
    EXPECT_TRUE(AccessibilitySettings::Current().Captions());
    press(s.panel->textSizeToggles[1].Get(), eng::Key::Enter);
    EXPECT_EQ(AccessibilitySettings::Current().TextSizePercent(), 125);
    press(s.panel->lessFlashingToggle.Get(), eng::Key::Space);
    EXPECT_TRUE(AccessibilitySettings::Current().LessFlashing());
    press(s.panel->closeButton.Get(), eng::Key::Enter);
    EXPECT_FALSE(s.panel->IsOpen());
}
