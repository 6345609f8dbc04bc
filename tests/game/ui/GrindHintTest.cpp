// The grinding hint and the held countdown's bar, stepped with the director's real countdown:
// the hint names the input the player last used (the platform's own at first) and goes once the
// hold has begun; the bar then takes its place and fills with the hold.

#include "game/ui/GrindHint.h"

#include <gtest/gtest.h>

#include "game/core/DirectorScene.h"
#include "game/localization/Localization.h"

using directortest::DirectorScene;

namespace {

struct HintScene {
    DirectorScene d;
    GrindHint* hint = nullptr;
    eng::ui::Text* text = nullptr;
    eng::SceneObject *panel = nullptr, *bar = nullptr;
    eng::ui::Image* fill = nullptr;

    HintScene() {
        eng::BuildScope scope(d.world.scene());
        eng::SceneObject* hud = d.world.Create("SimulationHUD");
        panel = d.world.Create("HintPanel", &hud->transform());
        text = d.world.Create("Hint", &panel->transform())->Add<eng::ui::Text>();
        bar = d.world.Create("HoldBar", &hud->transform());
        bar->SetShown(false);
        fill = d.world.Create("HoldFill", &bar->transform())->Add<eng::ui::Image>();
        fill->filled = true;
        hint = hud->Add<GrindHint>();
        hint->text = text;
        hint->hint = panel;
        hint->bar = bar;
        hint->fill = fill;
    }
};

TEST(GrindHint, FollowsTheInputInUse) {
    HintScene s;
    s.d.Step();
    EXPECT_EQ(s.hint->WayInUse(), GrindHint::Way::Mouse);
    EXPECT_STREQ(GrindHint::KeyFor(GrindHint::Way::Mouse), "Hold the mouse button down to grind");
    struct Case {
        const char* what;
        void (*act)(test::TestWorld&);
        GrindHint::Way way;
        const char* text;
    };
    const Case cases[] = {
        {"Space", [](test::TestWorld& w) { w.Key(eng::Key::Space); }, GrindHint::Way::Keyboard,
         "Hold Space to grind"},
        {"a finger",
         [](test::TestWorld& w) {
             w.NextTouches().push_back({1, {300, 300}, eng::TouchPhase::Down});
         },
         GrindHint::Way::Finger, "Hold your finger on the screen to grind"},
        {"the mouse moved",
         [](test::TestWorld& w) {
             w.Move({500, 400});
         },
         GrindHint::Way::Mouse, "Hold the mouse button down to grind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act(s.d.world);
        s.d.Step(2);
        EXPECT_EQ(s.hint->WayInUse(), c.way);
        EXPECT_STREQ(GrindHint::KeyFor(c.way), c.text);
        // The label holds the key's text in the current language.
        EXPECT_EQ(s.text->text, Localization::LocalizedString(c.text).value_or(""));
    }
}

TEST(GrindHint, HidesOnceTheHoldBeginsAndTheBarFillsWithTheCountdown) {
    HintScene s;
    s.d.Step();
    EXPECT_FALSE(s.bar->IsShown());  // no attempt yet
    s.d.StartAttempt();
    s.d.Step();
    EXPECT_TRUE(s.panel->IsShown());
    EXPECT_FALSE(s.bar->IsShown());  // the hint has the place until the hold begins
    EXPECT_EQ(s.fill->FillAmount(), 0);
    s.d.world.Press({400, 300});
    s.d.world.StepSeconds(s.d.director->timeToAccident / 2);
    EXPECT_FALSE(s.panel->IsShown());
    EXPECT_TRUE(s.bar->IsShown());
    EXPECT_NEAR(s.fill->FillAmount(), 0.5f, 0.05f);
    EXPECT_NEAR(s.fill->FillAmount(),
                1 - s.d.director->TimeHeldDown() / s.d.director->timeToAccident, 1e-5f);
}

}  // namespace
