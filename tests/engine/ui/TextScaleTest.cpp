// The text scale: every label's runs, markup sizes too, are drawn at their size times the
// running engine's scale; bad scales are refused and a new engine starts at 1.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

TEST(TextScale, ScalesEveryRunOfEveryLabel) {
    test::TestWorld world;
    auto* label = world.Create("Label")->AddComponent<eng::ui::Text>();
    label->fontSize = 30;
    label->text = "Speed<size=120> 9600</size>";
    ASSERT_EQ(label->Runs().size(), 2u);
    EXPECT_FLOAT_EQ(label->RunSize(label->Runs()[0]), 30);
    EXPECT_FLOAT_EQ(label->RunSize(label->Runs()[1]), 120);
    eng::ui::SetTextScale(1.5f);
    EXPECT_FLOAT_EQ(label->RunSize(label->Runs()[0]), 45);
    EXPECT_FLOAT_EQ(label->RunSize(label->Runs()[1]), 180);
}

TEST(TextScale, RefusesScalesOutOfRangeAndKeepsTheLastOne) {
    test::TestWorld world;
    eng::ui::SetTextScale(1.25f);
    for (float bad : {0.0f, -1.0f, 0.49f, 3.5f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        eng::LogCapture log;
        eng::ui::SetTextScale(bad);
        EXPECT_TRUE(log.Contains("SetTextScale(): "));
        EXPECT_FLOAT_EQ(eng::ui::TextScale(), 1.25f);
    }
}

TEST(TextScale, EachEngineStartsAtOne) {
    {
        test::TestWorld world;
        eng::ui::SetTextScale(2);
        EXPECT_FLOAT_EQ(eng::ui::TextScale(), 2);
    }
    test::TestWorld world;
    EXPECT_FLOAT_EQ(eng::ui::TextScale(), 1);
}
