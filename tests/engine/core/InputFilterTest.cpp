// Input filters: they see the front end's input before the frame does, in the order added, and
// what they take never reaches the frame's snapshot.

#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "engine/core/Engine.h"

TEST(InputFilter, FiltersRunInOrderBeforeTheFrameSeesTheInput) {
    test::TestWorld world;
    std::string order;
    const int takesPresses = world.engine().AddInputFilter([&](eng::InputFrame& f) {
        order += f.mouseLeftPressed ? "P" : "-";
        f.mouseLeftPressed = false;
        f.mouseLeftHeld = false;
    });
    world.engine().AddInputFilter([&](eng::InputFrame& f) {
        order += f.mouseLeftPressed ? "p" : "_";  // sees what the first one left
    });
    world.Press({10, 10});
    world.Step();
    EXPECT_EQ(order, "P_");
    EXPECT_FALSE(world.engine().input().PointerPressed());
    EXPECT_FALSE(world.engine().input().PointerHeld());

    world.engine().RemoveInputFilter(takesPresses);
    world.Release();
    world.Step();
    world.Press({10, 10});
    world.Step();
    EXPECT_EQ(order, "P__p");  // only the second one runs now
    EXPECT_TRUE(world.engine().input().PointerPressed());
}
