/*
 * Checks that a speed value, a slider and a row of toggles stay in step whichever of them is
 * changed. The fixture wires an RPMSlider to real widgets and counts how often OnValueChanged is
 * raised. A change enters through the slider, a toggle or the handler called directly, and the
 * tests then compare the value and the widgets. The count matters as much as the state: bringing
 * the other widgets into line must not raise the event a second time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/ui/RPMSlider.h"
#include "support/TestWorld.h"

using eng::ui::Slider;
using eng::ui::Toggle;

namespace {

// A speed selector with `steps` toggles and a slider over 0 .. steps - 1.
struct Selector {
    test::TestWorld world;
    Slider* slider = nullptr;
    std::vector<Toggle*> toggles;
    RPMSlider* rpm = nullptr;
    int raised = 0;

    // The slider's range and the toggles are set up before the RPMSlider exists, and its value is
    // set while the build scope is still open. The listener captures `this`, so a Selector must
    // stay where it was constructed.
    Selector(int steps, int32_t value, bool wholeNumbers = true, bool group = false) {
        eng::BuildScope scope(world.scene());
        eng::SceneObject* root = world.Create("SpeedSelector");
        eng::ui::ToggleGroup* g = group ? root->Add<eng::ui::ToggleGroup>() : nullptr;
        slider = world.Create("Slider", &root->transform())->Add<Slider>();
        slider->SetWholeNumbers(wholeNumbers);
        slider->SetRange(0, static_cast<float>(steps - 1));
        for (int i = 0; i < steps; ++i) {
            auto* t = world.Create("Step" + std::to_string(i), &root->transform())->Add<Toggle>();
            if (g) t->SetGroup(g);
            toggles.push_back(t);
        }
        rpm = root->Add<RPMSlider>();
        rpm->slider = slider;
        for (Toggle* t : toggles)
            rpm->toggles.emplace_back(t);
        rpm->value = value;
        rpm->OnValueChanged.Add([this] { ++raised; });
    }

    // The slider shows the chosen step and only that step's toggle is on.
    ::testing::AssertionResult Agree(int32_t step) const {
        if (rpm->value != step) return ::testing::AssertionFailure() << "value " << rpm->value;
        if (static_cast<int32_t>(slider->Value()) != step)
            return ::testing::AssertionFailure() << "slider " << slider->Value();
        for (size_t i = 0; i < toggles.size(); ++i)
            if (toggles[i]->IsOn() != (static_cast<int32_t>(i) == step))
                return ::testing::AssertionFailure() << "toggle " << i;
        return ::testing::AssertionSuccess();
    }
};

TEST(RPMSlider, CreationBringsSliderAndTogglesToTheValue) {
    Selector s(4, 2);
    EXPECT_TRUE(s.Agree(2));
    EXPECT_EQ(s.slider->Value(), 2);
    // The listener was added inside the build scope, before the first alignment, so a count of 0
    // shows that creation itself raises nothing.
    EXPECT_EQ(s.raised, 0);

    Selector unset(5, 0);
    EXPECT_TRUE(unset.Agree(0));
}

TEST(RPMSlider, TheSliderHandlerTruncatesTowardZero) {
    struct Case {
        float f;
        int32_t want;
        bool raised;
    };
    // Each case starts at step 2, and the event is raised only if the truncated step differs: 2.7
    // stays 2 and is silent, 3.99 becomes 3. The -0.5 case tells truncation from rounding down,
    // which would give -1.
    const Case cases[] = {{2.7f, 2, false}, {2.2f, 2, false}, {3.99f, 3, true},
                          {0.5f, 0, true},  {-0.5f, 0, true}, {4, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        Selector s(5, 2);
        // Calling the handler directly bypasses the slider's own rounding to whole numbers, so
        // fractions really arrive.
        s.rpm->OnSliderValueChanged(c.f);
        EXPECT_EQ(s.rpm->value, c.want);
        EXPECT_EQ(s.raised, c.raised ? 1 : 0);
        for (size_t i = 0; i < s.toggles.size(); ++i)
            EXPECT_EQ(s.toggles[i]->IsOn(), static_cast<int32_t>(i) == c.want) << i;
    }
}

TEST(RPMSlider, MovingTheSliderSelectsAStep) {
    // Whole-number stepping rounds 2.7 to 3 before the handler sees it.
    Selector whole(5, 1);
    whole.slider->SetValue(2.7f);
    EXPECT_TRUE(whole.Agree(3));
    EXPECT_EQ(whole.raised, 1);
    whole.slider->SetValue(3.2f);  // rounds to 3 again: no change
    EXPECT_EQ(whole.raised, 1);
    whole.slider->SetValue(0);
    EXPECT_TRUE(whole.Agree(0));
    EXPECT_EQ(whole.raised, 2);

    // Without stepping the slider keeps 2.7 and the step is 2.
    Selector free(5, 1, false);
    free.slider->SetValue(2.7f);
    EXPECT_EQ(free.rpm->value, 2);
    // The chosen step is not written back to the slider, which would otherwise jump from 2.7 to 2
    // under the player's hand.
    EXPECT_EQ(free.slider->Value(), 2.7f);
    EXPECT_TRUE(free.toggles[2]->IsOn());
    EXPECT_FALSE(free.toggles[1]->IsOn());
    EXPECT_EQ(free.raised, 1);
}

TEST(RPMSlider, TurningOnAToggleSelectsItsStep) {
    // The loose round shows that the selector itself turns the other toggles off; in the group
    // round the group may do so as well, and the count must still rise by only one.
    for (bool group : {false, true}) {
        SCOPED_TRACE(group ? "in a toggle group" : "loose toggles");
        Selector s(5, 1, true, group);
        s.toggles[3]->SetIsOn(true);
        EXPECT_TRUE(s.Agree(3));
        EXPECT_EQ(s.raised, 1);

        s.toggles[0]->SetIsOn(true);
        EXPECT_TRUE(s.Agree(0));
        EXPECT_EQ(s.raised, 2);

        // Turning the chosen toggle off by hand changes nothing else.
        s.toggles[0]->SetIsOn(false);
        EXPECT_EQ(s.rpm->value, 0);
        EXPECT_EQ(s.slider->Value(), 0);
        for (size_t i = 1; i < s.toggles.size(); ++i)
            EXPECT_FALSE(s.toggles[i]->IsOn()) << i;
        EXPECT_EQ(s.raised, 2);

        s.slider->SetValue(4);
        EXPECT_TRUE(s.Agree(4));
        EXPECT_EQ(s.raised, 3);
    }
}

TEST(RPMSlider, StepsWithoutAToggleAndAGoneSelectorAreSafe) {
    // A slider longer than the row of toggles: the extra steps have no toggle to turn on.
    Selector s(3, 0);
    // The range is widened after creation, so steps 3 to 5 exist on the slider but have no entry
    // in the row of three toggles.
    s.slider->SetRange(0, 5);
    s.slider->SetValue(5);
    EXPECT_EQ(s.rpm->value, 5);
    for (Toggle* t : s.toggles)
        EXPECT_FALSE(t->IsOn());
    s.toggles[1]->SetIsOn(true);
    EXPECT_EQ(s.rpm->value, 1);
    EXPECT_EQ(s.slider->Value(), 1);

    // Once the selector is gone its widgets no longer call it.
    s.world.scene().Destroy(&s.rpm->sceneObject());
    eng::SceneObject* keep = s.world.Create("Keep");
    // The widgets are children of the destroyed selector. They move to another parent before the
    // next step, so that they outlive it and can still be operated below.
    s.slider->sceneObject().transform().SetParent(&keep->transform());
    for (Toggle* t : s.toggles)
        t->sceneObject().transform().SetParent(&keep->transform());
    s.world.Step();
    s.slider->SetValue(2);
    s.toggles[0]->SetIsOn(true);
    // The two counted changes are step 5 and step 1 from above; the slider and toggle changes
    // after the removal add none.
    EXPECT_EQ(s.raised, 2);
}

}  // namespace
