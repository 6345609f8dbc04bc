// Keyboard play over the screen controller: Left and Right are the open carousel's arrows, Up
// and Down step the grinder speed, Enter is Done; on other screens the keys do nothing and
// log nothing.

#include <gtest/gtest.h>

#include "UIManagerTestKit.h"
#include "engine/core/Log.h"
#include "game/ui/KeyboardPlay.h"

using uimtest::LOT;
using uimtest::UiScene;

namespace {

// Runs the shared screen scene with a KeyboardPlay component added, and one step passes before any
// test presses a key.
struct KeyScene : UiScene {
    KeyScene() {
        world().Create("Keyboard")->Add<KeyboardPlay>();
        Step();
    }
    // One step hands the key over, then the scene steps on until the carousels rest, so callers
    // compare settled states. The cap of 10000 steps ends the loop if a carousel never stops.
    void Press(eng::Key k) {
        world().Key(k);
        Step();
        for (int i = 0; i < 10000 && AnyCarouselMoving(); ++i)
            Step();
    }
};

TEST(KeyboardPlay, LeftAndRightTurnTheOpenCarouselAsItsArrowsDo) {
    struct Case {
        eng::Key key;
        int arrow;
    } cases[] = {{eng::Key::Right, 1}, {eng::Key::Left, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrow);
        // A second scene turned by the real arrow gives the expected item, so the test names no
        // item itself.
        UiScene byArrow;
        byArrow.ToLoadout();
        byArrow.Scroll(c.arrow);
        KeyScene byKey;
        byKey.ToLoadout();
        byKey.Step();
        const std::string before = byKey.itemName->text;
        byKey.Press(c.key);
        // Without this check, a key and an arrow that both did nothing would still agree.
        EXPECT_NE(byKey.itemName->text, before);
        EXPECT_EQ(byKey.itemName->text, byArrow.itemName->text);
    }
}

TEST(KeyboardPlay, EnterIsDone) {
    KeyScene s;
    s.ToLoadout();
    s.Press(eng::Key::Enter);
    s.Land();
    EXPECT_EQ(s.slots[0]->sprite, s.Item(LOT::EyeGear, 0)->image);
    EXPECT_EQ(s.data->selectedEyeWear, s.Item(LOT::EyeGear, 0));
}

TEST(KeyboardPlay, UpAndDownStepTheGrinderSpeedWithinItsRange) {
    KeyScene s;
    s.ToLoadout();
    s.ui->OnShowGearLoadoutPressed(5);
    s.Step();
    const float min = s.slider->MinValue(), max = s.slider->MaxValue();
    // The range must be wider than one step, or min + 1 and max - 1 below would not be separate
    // stops inside it.
    ASSERT_LT(min + 1, max);
    s.slider->SetValue(min);
    s.Press(eng::Key::Down);
    EXPECT_EQ(s.slider->Value(), min) << "already at the bottom";
    s.Press(eng::Key::Up);
    EXPECT_EQ(s.slider->Value(), min + 1);
    EXPECT_EQ(s.data->selectedGrinder, s.Item(LOT::Grinder, static_cast<int>(min) + 1));
    // The slider starts at min + 1, so ten presses reach the top only if the range spans at most
    // 11 steps. Presses beyond the top must leave it there.
    for (int i = 0; i < 10; ++i)
        s.Press(eng::Key::Up);
    EXPECT_EQ(s.slider->Value(), max);
    s.Press(eng::Key::Down);
    EXPECT_EQ(s.slider->Value(), max - 1);
}

TEST(KeyboardPlay, OffTheLoadoutTheKeysDoNothingAndLogNothing) {
    KeyScene s;
    s.ToStart();
    eng::LogCapture log;
    const float speed = s.slider->Value();
    for (eng::Key k :
         {eng::Key::Left, eng::Key::Right, eng::Key::Up, eng::Key::Down, eng::Key::Enter})
        s.Press(k);
    EXPECT_TRUE(log.Lines().empty()) << (log.Lines().empty() ? "" : log.Lines().front());
    EXPECT_FALSE(s.AnyCarouselMoving());
    EXPECT_EQ(s.slider->Value(), speed);
    EXPECT_TRUE(UiScene::Shown(s.start));
}

}  // namespace
