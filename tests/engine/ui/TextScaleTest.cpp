// The text scale: every label's runs, markup sizes too, are drawn at their size times the
// running engine's scale, large sizes growing less; bad scales are refused and a new engine
// starts at 1.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

// The markup splits the text into two runs, the first at the label's own size of 30 and the second
// at 120.
TEST(TextScale, ScalesEveryRunOfEveryLabel) {
    test::TestWorld world;
    auto* label = world.Create("Label")->Add<eng::ui::Text>();
    label->fontSize = 30;
    label->text = "Speed<size=120> 9600</size>";
    ASSERT_EQ(label->Runs().size(), 2u);
    EXPECT_FLOAT_EQ(label->RunSize(label->Runs()[0]), 30);
    EXPECT_FLOAT_EQ(label->RunSize(label->Runs()[1]), 120);
    eng::ui::SetTextScale(1.5f);
    EXPECT_FLOAT_EQ(label->RunSize(label->Runs()[0]), 45);
    // The figure is already large: it gains a little, not half again.
    EXPECT_FLOAT_EQ(label->RunSize(label->Runs()[1]), 126);
    // Opting out brings back the plain size although the engine's scale is still 1.5.
    label->followsTextScale = false;
    EXPECT_FLOAT_EQ(label->RunSize(label->Runs()[0]), 30);
}

TEST(TextScale, LargeTextGrowsLessButNeverBelowSmallerText) {
    using eng::ui::ScaledFontSize;
    // At 1.5, sizes up to 48 grow in full. From there the drawn size climbs by 0.75 per unit until
    // it meets the plain size at 144, so 120 gives 72 + 0.75 * 72 = 126. Scales below 1 shrink
    // large text in full: 200 at 0.5 is 100.
    struct Case {
        float size, scale, drawn;
    } cases[] = {{24, 1.5f, 36},   {48, 1.5f, 72}, {96, 1.5f, 108}, {144, 1.5f, 144},
                 {200, 1.5f, 200}, {30, 1, 30},    {30, 0.5f, 15},  {200, 0.5f, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " at " + std::to_string(c.scale));
        EXPECT_FLOAT_EQ(ScaledFontSize(c.size, c.scale), c.drawn);
    }
    for (float scale : {1.25f, 1.5f, 2.0f, 3.0f}) {
        float last = 0;
        // Sweeps in half steps to catch a dip where the growth slows down.
        for (float size = 1; size <= 300; size += 0.5f) {
            const float drawn = ScaledFontSize(size, scale);
            ASSERT_GE(drawn, last) << size << " at " << scale;
            ASSERT_GE(drawn, size) << size << " at " << scale;
            last = drawn;
        }
    }
}

TEST(TextScale, RefusesScalesOutOfRangeAndKeepsTheLastOne) {
    test::TestWorld world;
    // Starts away from the default of 1, so falling back to the default would be noticed.
    eng::ui::SetTextScale(1.25f);
    for (float bad : {0.0f, -1.0f, 0.49f, 3.5f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        // A new capture for each value, so an earlier message cannot satisfy the check.
        eng::LogCapture log;
        eng::ui::SetTextScale(bad);
        EXPECT_TRUE(log.Contains("SetTextScale(): "));
        EXPECT_FLOAT_EQ(eng::ui::TextScale(), 1.25f);
    }
}

TEST(TextScale, EachEngineStartsAtOne) {
    {
        // The inner block ends this world before the next one starts.
        test::TestWorld world;
        eng::ui::SetTextScale(2);
        EXPECT_FLOAT_EQ(eng::ui::TextScale(), 2);
    }
    test::TestWorld world;
    EXPECT_FLOAT_EQ(eng::ui::TextScale(), 1);
}
