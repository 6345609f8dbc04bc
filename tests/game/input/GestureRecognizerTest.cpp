/*
 * Feeds scripted mouse, touch and wheel input to the tap, swipe, pan and pinch recognizers and
 * compares what their callbacks receive with values worked out by hand. A test builds a world,
 * adds a recognizer, binds a callback that counts or stores the reports, then advances frame by
 * frame. Input set on the world is seen at the next Step, so a press, a move and a release land in
 * different frames only when steps separate them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestWorld.h"
#include "engine/core/SceneObject.h"
#include "game/input/PanGestureRecognizer.h"
#include "game/input/PinchGestureRecognizer.h"
#include "game/input/SwipeGestureRecognizer.h"
#include "game/input/TapGestureRecognizer.h"

using eng::Vec2;
using Dir = SwipeGestureRecognizer::GestureDirection;

namespace {

// 1920 x 1080, the default screen.
const float kDiagonal = std::sqrt(1920.0f * 1920.0f + 1080.0f * 1080.0f);

eng::EngineConfig Phone() {
    return {eng::PlatformKind::Android};
}

// ---- tap ----------------------------------------------------------------------------------

struct TapCase {
    const char* what;
    Vec2 travel;
    int framesHeld;  // of 0.125 s
    bool phone;
    bool tap;
};

// The duration is framesHeld times 0.125 s and the distance is the length of travel, so (3, 4) is
// 5 px and (6, 8) is exactly 10 px. Since 0.125 and 0.25 are exact in binary, two held frames hit
// the time limit exactly, without rounding to either side of it.
TEST(TapGesture, ShortAndStillEnoughIsATapBothLimitsExclusive) {
    const TapCase cases[] = {
        {"0.125 s, 5 px", {3, 4}, 1, false, true},       {"exactly 10 px", {6, 8}, 1, false, false},
        {"exactly 0.25 s", {3, 4}, 2, false, false},     {"no travel", {0, 0}, 1, false, true},
        {"touch, 0.125 s, 5 px", {3, 4}, 1, true, true}, {"touch, long", {0, 0}, 3, true, false},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestWorld world(c.phone ? Phone() : eng::EngineConfig{}, 0.125f);
        auto* tap = world.Create("tap")->Add<TapGestureRecognizer>();
        tap->maxTapDuration = 0.25f;
        tap->maxAllowableDistance = 10;
        int taps = 0;
        tap->OnTap = [&] { ++taps; };
        world.Step();
        const Vec2 at{500, 300};
        world.Press(at);
        world.Step(c.framesHeld);
        // Move and release share one frame, so the travel first shows in the very frame that ends
        // the press.
        world.Move(at + c.travel);
        world.Release();
        world.Step();
        EXPECT_EQ(taps, c.tap ? 1 : 0);
        // Idle frames after the release must not repeat a tap or deliver a late one.
        world.Step(3);
        EXPECT_EQ(taps, c.tap ? 1 : 0);
    }
}

TEST(TapGesture, APressAndReleaseInOneFrameIsOnlyAPress) {
    test::TestWorld world({}, 0.125f);
    auto* tap = world.Create("tap")->Add<TapGestureRecognizer>();
    tap->maxTapDuration = 1;
    tap->maxAllowableDistance = 10;
    int taps = 0;
    tap->OnTap = [&] { ++taps; };
    // The frame is filled in by hand because it needs the pressed and the released flag set
    // together.
    eng::InputFrame f;
    f.mousePosition = {10, 10};
    f.mouseLeftPressed = f.mouseLeftReleased = true;
    world.engine().Frame(0.125f, f);
    EXPECT_EQ(taps, 0);
    // The press was taken: a release on the next frame completes the tap.
    eng::InputFrame up;
    // The pointer has not moved and one frame of 0.125 s is well under the 1 s limit, so this
    // release meets both conditions.
    up.mousePosition = {10, 10};
    up.mouseLeftReleased = true;
    world.engine().Frame(0.125f, up);
    EXPECT_EQ(taps, 1);
}

// ---- swipe --------------------------------------------------------------------------------

struct SwipeFixture : ::testing::Test {
    test::TestWorld world{{}, 0.125f};
    SwipeGestureRecognizer* swipe = nullptr;
    std::vector<Vec2> swipes;

    void Make(Dir direction, float minDistance, float maxTime, Vec2 reference = {}) {
        // Only one recognizer may be alive at a time: an earlier one would go on appending to the
        // same swipes list.
        if (swipe) world.scene().Destroy(&swipe->sceneObject());
        eng::BuildScope scope(world.scene());
        swipe = world.Create("swipe")->Add<SwipeGestureRecognizer>();
        swipe->direction = direction;
        swipe->minSwipeDistance = minDistance;
        swipe->maxSwipeTime = maxTime;
        // With the default zero reference the minimum distance stays in plain pixels.
        swipe->referenceScreenSize = reference;
        swipe->OnSwipe = [this](Vec2 v) { swipes.push_back(v); };
    }
    // Presses at `from`, then moves by `step` on each of `frames` frames, holding.
    void Drag(Vec2 from, Vec2 step, int frames) {
        // The press gets a frame of its own, so all travel is measured from `from`. The button is
        // still down on return; a caller must release and step before the next Drag.
        world.Press(from);
        world.Step();
        Vec2 p = from;
        for (int i = 0; i < frames; ++i) {
            p += step;
            world.Move(p);
            world.Step();
        }
    }
};

TEST_F(SwipeFixture, TheDirectionFilterKeepsOnlyItsComponent) {
    const std::pair<Dir, Vec2> cases[] = {
        {Dir::Any, {30, 40}}, {Dir::Horizontal, {30, 0}}, {Dir::Vertical, {0, 40}}};
    // One frame of (30, 40) has both components above the 20 px minimum, and even the smaller one
    // runs at 30 / 0.125 = 240 px/s against a minimum of 20 / 0.4 = 50, so no filter rejects the
    // drag.
    for (auto [direction, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(direction));
        swipes.clear();
        Make(direction, 20, 0.4f);
        EXPECT_EQ(swipe->Direction(), direction);
        Drag({100, 100}, {30, 40}, 1);
        ASSERT_EQ(swipes.size(), 1u);
        EXPECT_EQ(swipes[0], expected);
        EXPECT_EQ(swipe->ScreenFlickVector(), expected);
        // The world and its pointer outlive the recognizer, so the button must be let go before
        // the next case presses it.
        world.Release();
        world.Step();
    }
}

TEST_F(SwipeFixture, OnePressGivesOneSwipeReportedWhileHeld) {
    Make(Dir::Any, 20, 0.4f);
    // The first frame already passes with 30 px; the four after it are just as fast but belong to
    // the same press.
    Drag({100, 100}, {30, 0}, 5);
    EXPECT_EQ(swipes.size(), 1u);
    world.Release();
    world.Step();
    EXPECT_EQ(swipes.size(), 1u);
    // A new press arms the recognizer again, and a leftward drag keeps its negative sign.
    Drag({100, 100}, {-30, 0}, 1);
    ASSERT_EQ(swipes.size(), 2u);
    EXPECT_EQ(swipes[1], Vec2(-30, 0));
}

TEST_F(SwipeFixture, SpeedAtOrBelowTheMinimumNeverSwipesHoweverFar) {
    // Minimum speed 100 px / 0.5 s = 200 px/s, i.e. 25 px per 0.125 s frame.
    Make(Dir::Any, 100, 0.5f);
    // Forty frames cover 1000 px in 5 s, exactly 200 px/s. Distance is met ten times over, so the
    // speed limit alone holds the swipe back, and equality does not pass.
    Drag({0, 0}, {25, 0}, 40);
    EXPECT_TRUE(swipes.empty());
    world.Release();
    world.Step();

    // A little faster: reported on the first frame past 100 px (4 x 26 = 104).
    Drag({0, 0}, {26, 0}, 3);
    // After three frames the speed of 208 px/s is enough, but 78 px is still short of the
    // distance.
    EXPECT_TRUE(swipes.empty());
    world.Move({104, 0});
    world.Step();
    ASSERT_EQ(swipes.size(), 1u);
    // The vector is the whole travel since the press, not the last 26 px step.
    EXPECT_EQ(swipes[0], Vec2(104, 0));
}

TEST_F(SwipeFixture, AReferenceScreenMakesTheMinimumAFractionOfTheScreen) {
    // 100 px on a 1000-px-wide reference: a tenth of the screen, 192 px of this 1920 one.
    Make(Dir::Any, 100, 0.4f, {1000, 500});
    // 190 px in one frame is 1520 px/s, so speed is no obstacle; the drag fails only because it is
    // 2 px short of 192.
    Drag({0, 0}, {190, 0}, 1);
    EXPECT_TRUE(swipes.empty());
    world.Release();
    world.Step();
    Drag({0, 0}, {200, 0}, 1);
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(swipes[0], Vec2(200, 0));  // still reported in pixels
}

// ---- pan ----------------------------------------------------------------------------------

TEST(PanGesture, ReportsEachHeldFrameAsAFractionOfTheDiagonal) {
    test::TestWorld world;
    auto* pan = world.Create("pan")->Add<PanGestureRecognizer>();
    // The factor is already set before the first frame: about 2202.9 px for this screen.
    EXPECT_FLOAT_EQ(pan->normalizationFactor, kDiagonal);
    std::vector<Vec2> deltas;
    pan->OnPan = [&](Vec2 d) { deltas.push_back(d); };

    world.Press({100, 100});
    world.Step();
    EXPECT_TRUE(deltas.empty());  // nothing on the press frame
    world.Step(2);                // holding still
    // The step of (100, -50) becomes roughly (0.0454, -0.0227); each axis is divided by the same
    // diagonal, which keeps the direction.
    world.Move({200, 50});
    world.Step();
    world.Release();
    // Neither the release frame nor the idle one after it adds a report, so the count stays at
    // three: two still frames and one move.
    world.Step(2);
    ASSERT_EQ(deltas.size(), 3u);
    EXPECT_EQ(deltas[0], Vec2(0, 0));
    EXPECT_EQ(deltas[1], Vec2(0, 0));
    EXPECT_FLOAT_EQ(deltas[2].x, 100 / kDiagonal);
    EXPECT_FLOAT_EQ(deltas[2].y, -50 / kDiagonal);
}

// ---- pinch --------------------------------------------------------------------------------

struct PinchFixture : ::testing::Test {
    test::TestWorld world{Phone()};
    PinchGestureRecognizer* pinch = nullptr;
    std::vector<float> pinches;
    void SetUp() override {
        pinch = world.Create("pinch")->Add<PinchGestureRecognizer>();
        pinch->OnPinch = [this](float d) { pinches.push_back(d); };
    }
    void Touches(std::vector<eng::Touch> touches) {
        // The list is replaced, not extended, so each call must name every finger that is on the
        // screen in that frame.
        world.NextTouches() = std::move(touches);
        world.Step();
    }
};

using P = eng::TouchPhase;

TEST_F(PinchFixture, SpreadingFingersReportsTenTimesTheFractionOfTheDiagonal) {
    // The frame in which the fingers land only sets the base distance, here 300 px.
    Touches({{0, {0, 0}, P::Down}, {1, {300, 0}, P::Down}});
    EXPECT_TRUE(pinches.empty());
    // The gap grows from 300 to 400 px, and 100 * 10 / 2202.9 is about 0.454.
    Touches({{0, {0, 0}, P::Held}, {1, {400, 0}, P::Moved}});
    ASSERT_EQ(pinches.size(), 1u);
    EXPECT_NEAR(pinches[0], 0.454f, 0.0005f);
    // The gap is compared with the previous frame's 400 px, not with the first 300, and one moving
    // finger is enough to change it.
    Touches({{0, {100, 0}, P::Moved}, {1, {400, 0}, P::Held}});
    ASSERT_EQ(pinches.size(), 2u);
    EXPECT_FLOAT_EQ(pinches[1], -100 * 10 / kDiagonal);  // closing
    // An unchanged gap gives no report at all, unlike a pan, which reports zero while held still.
    Touches({{0, {100, 0}, P::Held}, {1, {400, 0}, P::Held}});
    EXPECT_EQ(pinches.size(), 2u);
}

TEST_F(PinchFixture, OnlyTheFirstTwoTouchesCountAndABeganOneRebases) {
    Touches({{0, {0, 0}, P::Down}, {1, {300, 0}, P::Down}});
    // A third finger moving, or starting, changes nothing.
    Touches({{0, {0, 0}, P::Held}, {1, {300, 0}, P::Held}, {2, {900, 0}, P::Moved}});
    Touches({{0, {0, 0}, P::Held}, {1, {300, 0}, P::Held}, {2, {0, 0}, P::Down}});
    EXPECT_TRUE(pinches.empty());
    // A single touch is no pinch.
    Touches({{0, {0, 0}, P::Moved}});
    EXPECT_TRUE(pinches.empty());
    // Touch 1 begins again at 600 apart: the base moves there, so 700 reads as +100.
    Touches({{0, {0, 0}, P::Held}, {1, {600, 0}, P::Down}});
    // Without the rebase this would count from the old 300 px gap and read as +400.
    Touches({{0, {0, 0}, P::Held}, {1, {700, 0}, P::Moved}});
    ASSERT_EQ(pinches.size(), 1u);
    EXPECT_FLOAT_EQ(pinches[0], 100 * 10 / kDiagonal);
}

TEST(PinchWheel, TheScrollWheelPinchesOnADesktopOnly) {
    for (bool phone : {false, true}) {
        SCOPED_TRACE(phone);
        test::TestWorld world(phone ? Phone() : eng::EngineConfig{});
        auto* pinch = world.Create("pinch")->Add<PinchGestureRecognizer>();
        std::vector<float> pinches;
        pinch->OnPinch = [&](float d) { pinches.push_back(d); };
        // Wheel values pass through unscaled, without the tenfold factor of the finger pinch.
        // Turns as small as 0.005 and -0.01 are dropped as noise, and so is zero.
        for (float wheel : {0.5f, 0.005f, -0.01f, -0.25f, 0.0f}) {
            eng::InputFrame f;
            f.scrollWheel = wheel;
            world.engine().Frame(world.dt, f);
        }
        EXPECT_EQ(pinches, phone ? std::vector<float>{} : (std::vector<float>{0.5f, -0.25f}));
    }
}

}  // namespace
