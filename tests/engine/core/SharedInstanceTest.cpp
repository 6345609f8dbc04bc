// The shared-instance helper: both rules, a later duplicate that cannot clear the first, and
// an instance that goes with its world.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SharedInstance.h"

namespace {
struct Thing : eng::Behaviour {};
eng::SharedInstance<Thing> shared;
}  // namespace

TEST(SharedInstance, FirstWinsKeepsTheFirstAndLastWinsTakesTheNewest) {
    test::TestWorld world;
    Thing* a = world.Create("A")->Add<Thing>();
    Thing* b = world.Create("B")->Add<Thing>();

    EXPECT_TRUE(shared.Claim(a, eng::SharedRule::FirstWins));
    EXPECT_TRUE(shared.Claim(a, eng::SharedRule::FirstWins)) << "claiming again is fine";
    EXPECT_FALSE(shared.Claim(b, eng::SharedRule::FirstWins));
    EXPECT_EQ(shared.Get(), a);
    shared.Release(b);  // the refused duplicate going away leaves the first alone
    EXPECT_EQ(shared.Get(), a);

    EXPECT_TRUE(shared.Claim(b, eng::SharedRule::LastWins));
    EXPECT_EQ(shared.Get(), b);

    // A destroyed holder reads as empty, and a new one may claim.
    world.scene().Destroy(&b->sceneObject());
    world.Step();
    EXPECT_FALSE(shared);
    EXPECT_TRUE(shared.Claim(a, eng::SharedRule::FirstWins));
}

TEST(SharedInstance, GoesWithItsWorld) {
    {
        test::TestWorld world;
        shared.Claim(world.Create("A")->Add<Thing>(), eng::SharedRule::FirstWins);
        ASSERT_TRUE(shared);
    }
    EXPECT_FALSE(shared);
    test::TestWorld next;
    Thing* fresh = next.Create("B")->Add<Thing>();
    EXPECT_TRUE(shared.Claim(fresh, eng::SharedRule::FirstWins));
}
