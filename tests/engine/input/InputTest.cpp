#include <gtest/gtest.h>

#include "TestWorld.h"

using namespace eng;

TEST(Input, PrimaryPointerIsFirstTouchElseMouse) {
    InputState s;
    InputFrame f;
    f.mousePosition = {5, 5};
    f.mouseLeftPressed = f.mouseLeftHeld = true;
    s.Begin(f);
    EXPECT_TRUE(s.PointerPressed());
    EXPECT_EQ(s.PointerPosition(), (Vec2{5, 5}));
    f.touches = {{3, {100, 50}, TouchPhase::Down}, {4, {1, 1}, TouchPhase::Up}};
    s.Begin(f);
    EXPECT_TRUE(s.PointerPressed());
    EXPECT_FALSE(s.PointerReleased());
    EXPECT_EQ(s.PointerPosition(), (Vec2{100, 50}));
    f.touches = {{3, {130, 50}, TouchPhase::Moved}};
    s.Begin(f);
    EXPECT_TRUE(s.PointerHeld());
    EXPECT_NEAR(s.Axis("Mouse X"), 3.0f, 1e-6);  // 30 pixels
    f.touches = {{3, {130, 50}, TouchPhase::Cancelled}};
    s.Begin(f);
    EXPECT_TRUE(s.PointerReleased());
    EXPECT_FALSE(s.PointerHeld());
}

TEST(Input, TestWorldPressHoldRelease) {
    for (PlatformKind kind : {PlatformKind::Desktop, PlatformKind::Android}) {
        test::TestWorld w(EngineConfig{kind});
        w.Press({10, 20});
        w.Step(1);
        const InputState& in = w.engine().input();
        EXPECT_TRUE(in.PointerPressed());
        EXPECT_EQ(Platform::IsPhone(), kind != PlatformKind::Desktop);
        EXPECT_EQ(in.Touches().size(), Platform::IsPhone() ? 1u : 0u);
        w.Move({40, 20});
        w.Step(1);
        EXPECT_TRUE(in.PointerHeld());
        EXPECT_FALSE(in.PointerPressed());
        EXPECT_NEAR(in.Axis("Mouse X"), 3.0f, 1e-6);
        w.Release();
        w.Step(1);
        EXPECT_TRUE(in.PointerReleased());
        w.Key(Key::Escape);
        w.Step(1);
        EXPECT_TRUE(in.KeyPressed(Key::Escape));
        w.Step(1);
        EXPECT_FALSE(in.KeyPressed(Key::Escape));
        EXPECT_FALSE(in.PointerHeld());
    }
}
