/*
 * Checks toggles alone and in a group, through taps and direct calls. The fixture lays out three
 * toggles in a row and records their change events in one shared list, so the tests can check the
 * order in which toggles report as well as their final state. The toggles start outside the group,
 * and the tests that need it attach them with SetGroup.
 */
#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace uitest;
using eng::ui::Toggle;
using eng::ui::ToggleGroup;

namespace {

class Toggles : public ::testing::Test {
  protected:
    void SetUp() override {
        u.Screen(800, 600);
        auto* canvas = u.MakeCanvas("Canvas");
        group = canvas->sceneObject().Add<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            std::string name = "T" + std::to_string(i);
            eng::ui::Image* box =
                u.ImageBox(name, &canvas->transform(), {100.0f + 200 * i, 100}, {100, 100});
            Toggle* t = box->sceneObject().Add<Toggle>();
            RectLayout& check = u.Box("Check", &box->transform(), {10, 10}, {20, 20});
            t->visual = check.sceneObject().Add<eng::ui::Image>();
            // An event reads as the toggle's name and its new state, such as "T0+" for on.
            t->OnValueChanged.Add(
                [this, name](bool on) { events.push_back(name + (on ? "+" : "-")); });
            toggles.push_back(t);
        }
        u.world.Step();
    }
    // Centre of toggle i: boxes are 100 wide and start 200 apart, so At(1) is (350, 150).
    Vec2 At(int i) { return {150.0f + 200 * i, 150}; }

    UiWorld u;
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> events;
};

TEST_F(Toggles, ClickFlipsAndReportsOnlyChanges) {
    u.Tap(At(0));
    EXPECT_TRUE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[0]->visual->IsEnabled());
    // Already on, so this adds no event; the quiet change further down adds none either.
    toggles[0]->SetIsOn(true);
    u.Tap(At(0));
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_FALSE(toggles[0]->visual->IsEnabled());
    toggles[0]->SetIsOnQuietly(true);
    EXPECT_EQ(events, (std::vector<std::string>{"T0+", "T0-"}));

    toggles[1]->interactable = false;
    u.Tap(At(1));
    EXPECT_FALSE(toggles[1]->IsOn());
}

TEST_F(Toggles, GroupKeepsOneOn) {
    for (Toggle* t : toggles)
        t->SetGroup(group);
    toggles[0]->SetIsOn(true);
    u.Tap(At(2));
    // The one turned off reports first, so listeners of the new one see a settled group.
    EXPECT_EQ(events, (std::vector<std::string>{"T0+", "T0-", "T2+"}));
    EXPECT_EQ(group->FirstOn(), toggles[2]);

    // The last one on stays on unless the group allows switching off.
    u.Tap(At(2));
    // Code is refused just like the tap before it, and neither adds an event.
    toggles[2]->SetIsOn(false);
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_EQ(events.size(), 3u);
    group->allowNone = true;
    u.Tap(At(2));
    EXPECT_FALSE(group->AnyOn());

    // Joining a group while on wins over the one that was on.
    group->allowNone = false;
    toggles[1]->SetIsOn(true);
    // Outside the group T0 can be on together with T1. Rejoining then creates the conflict that
    // T0, the newcomer, wins.
    toggles[0]->SetGroup(nullptr);
    toggles[0]->SetIsOn(true);
    toggles[0]->SetGroup(group);
    EXPECT_FALSE(toggles[1]->IsOn());
    EXPECT_EQ(group->FirstOn(), toggles[0]);

    // Clears even the last one, although allowNone is false again.
    group->ClearAll();
    EXPECT_FALSE(group->AnyOn());

    // A disabled group attachment stops enforcing.
    group->SetEnabled(false);
    toggles[0]->SetIsOn(true);
    // With the group disabled, T0 stays on beside T1.
    toggles[1]->SetIsOn(true);
    EXPECT_TRUE(toggles[0]->IsOn());
}

TEST_F(Toggles, ListenerThatFlipsAnotherToggle) {
    for (Toggle* t : toggles)
        t->SetGroup(group);
    // Turning T1 on makes a listener turn T2 on at once (as a selector kept in step might).
    toggles[1]->OnValueChanged.Add([&](bool on) {
        if (on) toggles[2]->SetIsOn(true);
    });
    // The fixture's listener was added first, so "T1+" is recorded before the nested change.
    // Turning T2 on then switches T1 off and reports "T1-" ahead of "T2+", all inside this one
    // call.
    toggles[1]->SetIsOn(true);
    EXPECT_FALSE(toggles[1]->IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_EQ(events, (std::vector<std::string>{"T1+", "T1-", "T2+"}));
}

TEST_F(Toggles, DestroyedToggleLeavesItsGroup) {
    for (Toggle* t : toggles)
        t->SetGroup(group);
    toggles[1]->SetIsOn(true);
    u.world.scene().Destroy(&toggles[1]->sceneObject());
    // After this frame toggles[1] points to a destroyed object and must not be used.
    u.world.Step();
    EXPECT_EQ(group->Toggles().size(), 2u);
    EXPECT_FALSE(group->AnyOn());
    toggles[0]->SetIsOn(true);
    EXPECT_EQ(group->FirstOn(), toggles[0]);
}

}  // namespace
