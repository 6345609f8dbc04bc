/*
 * Checks how a slider turns requested values and pointer positions into its stored value. The
 * SliderValue tests use a bare world without layout and look at clamping, rounding and change
 * events. The SliderDrag tests build a full slider with track, fill and handle, then compare
 * values, events and screen rectangles after simulated input. Its X() helper converts a value to
 * the pixel where the handle's centre belongs.
 */
#include <cmath>
#include <vector>

#include "UiTestKit.h"
#include "engine/core/Log.h"
#include "engine/ui/Slider.h"

using namespace uitest;
using eng::ui::Slider;

namespace {

TEST(SliderValue, ClampsAndRounds) {
    struct Case {
        const char* name;
        float min, max;
        bool whole;
        float set, want;
    };
    // Clamping comes before rounding, so 9.7 in 0..4 gives 4. Halves go away from zero on both
    // sides: 2.5 gives 3 and -5.5 gives -6. A range of 5 to 1 acts as 1 to 5, so 0 becomes 1.
    const Case cases[] = {
        {"inside", 0, 1, false, 0.25f, 0.25f},
        {"below", 0, 1, false, -3, 0},
        {"above", 0, 1, false, 7, 1},
        {"infinite", 0, 1, false, INFINITY, 1},
        {"whole rounds down", 0, 4, true, 2.4f, 2},
        {"whole rounds up", 0, 4, true, 2.6f, 3},
        {"whole half away from zero", 0, 4, true, 2.5f, 3},
        {"whole clamps first", 0, 4, true, 9.7f, 4},
        {"negative range", -10, -2, true, -5.5f, -6},
        {"range given backwards", 5, 1, false, 3, 3},
        {"range given backwards clamps", 5, 1, false, 0, 1},
        {"empty range", 2, 2, false, 9, 2},
    };
    test::TestWorld w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = w.Create(c.name)->Add<Slider>();
        // Rounding and range are set before the value, so the value meets the final rules in a
        // single call.
        s->SetWholeNumbers(c.whole);
        s->SetRange(c.min, c.max);
        s->SetValue(c.set);
        EXPECT_EQ(s->Value(), c.want);
    }
}

// The event follows the stored value, not the requested one: a request that rounds or clamps to
// the current value is silent.
TEST(SliderValue, EventOncePerChange) {
    test::TestWorld w;
    auto* s = w.Create("S")->Add<Slider>();
    s->SetWholeNumbers(true);
    s->SetRange(0, 4);
    std::vector<float> seen;
    s->OnValueChanged.Add([&](float v) { seen.push_back(v); });

    s->SetValue(2.2f);  // -> 2
    s->SetValue(1.8f);  // -> 2 again: no event
    s->SetValue(2);
    s->SetValue(3);
    // Changes the value from 3 to 1 with no event, so the SetValue(1) that follows finds nothing
    // to change.
    s->SetValueWithoutNotify(1);
    s->SetValue(1);  // already 1
    // NaN is ignored and the value stays 1.
    s->SetValue(NAN);
    EXPECT_EQ(seen, (std::vector<float>{2, 3}));
    EXPECT_EQ(s->Value(), 1);

    // Narrowing the range moves the value into it, and says so.
    s->SetValue(4);
    // The value of 4 no longer fits and is clamped to 3, which raises one more event.
    s->SetMaxValue(2.6f);  // whole numbers: the maximum becomes 3
    EXPECT_EQ(s->MaxValue(), 3);
    EXPECT_EQ(seen, (std::vector<float>{2, 3, 4, 3}));

    s->SetWholeNumbers(false);
    s->SetValue(0.5f);
    // 0.5 rounds away from zero to 1, and since that changes the value it is reported.
    s->SetWholeNumbers(true);  // rounds the value
    EXPECT_EQ(s->Value(), 1);
    EXPECT_EQ(seen.back(), 1);
}

// Slider 100..500 x 100..140 on an 800 x 600 screen; the handle slides on an area inset by 10
// on both sides (110..490); range 0..4 in whole steps, one step per 95 px.
class SliderDrag : public ::testing::Test {
  protected:
    void SetUp() override {
        u.Screen(800, 600);
        auto* canvas = u.MakeCanvas("Canvas");
        eng::ui::Image* bg = u.ImageBox("Slider", &canvas->transform(), {100, 100}, {400, 40});
        slider = bg->sceneObject().Add<Slider>();
        RectLayout& area =
            u.Element("Handle Slide Area", &bg->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        area.SetOffsets({10, 0}, {-10, 0});
        RectLayout& fillArea =
            u.Element("Fill Area", &bg->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        fillArea.SetOffsets({10, 0}, {-10, 0});
        // Anchored to the left edge with zero width, so the width seen in the tests comes from the
        // slider.
        RectLayout& fill =
            u.Element("Fill", &fillArea.transform(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {}, {0, 0});
        fill.sceneObject().Add<eng::ui::Image>();
        // The handle is 20 px wide and its centre runs from 110 to 490, so its edges stay within
        // the track's 100..500.
        RectLayout& handle =
            u.Element("Handle", &area.transform(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {}, {20, 0});
        handle.sceneObject().Add<eng::ui::Image>();
        slider->fillRect = &fill;
        slider->handleRect = &handle;
        slider->SetWholeNumbers(true);
        slider->SetRange(0, 4);
        slider->SetValue(0);
        // Added after the starting value is set, so seen begins empty.
        slider->OnValueChanged.Add([this](float v) { seen.push_back(v); });
        u.world.Step();
    }
    // Screen x of the handle's centre for a value: X(0) is 110 and X(4) is 490. Fractions give
    // points between two steps.
    float X(float value) { return 110 + 95 * value; }

    UiWorld u;
    Slider* slider = nullptr;
    std::vector<float> seen;
};

TEST_F(SliderDrag, DraggingTheHandleMovesIt) {
    EXPECT_NEAR(slider->handleRect->ScreenCenter().x, X(0), 0.01f);
    // Grab the handle off its centre: it must not jump.
    u.world.Press({X(0) + 8, 120});
    // The press at 118 is inside the handle, which covers 100..120 at value 0.
    u.world.Step();
    EXPECT_EQ(slider->Value(), 0);
    // The pointer stays 8 px right of the wanted centre to keep the grab offset. The values 0.4,
    // 1.2, 1.4, 2.1 and 3.3 round to 0, 1, 1, 2 and 3, so three changes are reported.
    for (float x : {X(0.4f), X(1.2f), X(1.4f), X(2.1f), X(3.3f)}) {
        u.world.Move({x + 8, 125});
        u.world.Step();
    }
    EXPECT_EQ(seen, (std::vector<float>{1, 2, 3}));
    // Beyond the track's end, and off the slider altogether: still dragging.
    u.world.Move({790, 500});
    u.world.Step();
    u.world.Release();
    u.world.Step();
    EXPECT_EQ(slider->Value(), 4);
    EXPECT_EQ(seen, (std::vector<float>{1, 2, 3, 4}));
    EXPECT_NEAR(slider->handleRect->ScreenCenter().x, X(4), 0.01f);
    eng::ui::Rect fill = slider->fillRect->ScreenRect();
    EXPECT_TRUE(RectNear(fill, {110, 100, 380, 40}));

    // Moving the pointer after the release does nothing.
    u.world.Move({X(1), 120});
    u.world.Step();
    EXPECT_EQ(slider->Value(), 4);
}

TEST_F(SliderDrag, GrabbedHandleKeepsItsOffset) {
    slider->SetWholeNumbers(false);
    slider->SetValue(2);
    u.world.Press({X(2) + 8, 120});
    u.world.Step();
    EXPECT_FLOAT_EQ(slider->Value(), 2);
    // 19 px of the 95 px per unit is 0.2, which takes the value from 2 to 2.2. Losing the 8 px
    // offset would add about 0.08 more.
    u.world.Move({X(2) + 8 + 19, 120});
    u.world.Step();
    EXPECT_NEAR(slider->Value(), 2.2f, 1e-4f);
    u.world.Release();
    u.world.Step();
}

TEST_F(SliderDrag, PressOnTheTrackJumpsThere) {
    // x is 376, well away from the handle at 110, so this is a press on the track. 2.8 rounds to 3
    // and the handle settles at 395, not under the pointer.
    u.Tap({X(2.8f), 110});
    EXPECT_EQ(slider->Value(), 3);
    EXPECT_NEAR(slider->handleRect->ScreenCenter().x, X(3), 0.01f);
    EXPECT_TRUE(RectNear(slider->fillRect->ScreenRect(), {110, 100, 95 * 3, 40}));
    EXPECT_EQ(seen, std::vector<float>{3});

    slider->interactable = false;
    u.Tap({X(1), 110});
    EXPECT_EQ(slider->Value(), 3);
}

TEST_F(SliderDrag, DirectionsAndScreenPoints) {
    slider->direction = eng::ui::SliderDirection::RightToLeft;
    // The value is already 0, so it goes to 1 and back to make real changes under the new
    // direction before the handle's place is checked.
    slider->SetValueWithoutNotify(1);
    slider->SetValueWithoutNotify(0);
    EXPECT_NEAR(slider->ScreenPointForValue(0).x, 490, 0.01f);
    EXPECT_NEAR(slider->ScreenPointForValue(4).x, 110, 0.01f);
    EXPECT_NEAR(slider->handleRect->ScreenCenter().x, 490, 0.01f);
    // x is 205, and counted from the right end that is (490 - 205) / 95 = 3.
    u.Tap({X(1), 120});
    EXPECT_EQ(slider->Value(), 3);
    for (float v : {0.0f, 1.0f, 2.0f, 3.0f, 4.0f})
        EXPECT_EQ(slider->ValueAtScreenPoint(slider->ScreenPointForValue(v)), v);
}

}  // namespace
