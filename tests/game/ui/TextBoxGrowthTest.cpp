// Boxes growing with their text, over a stand-in measurer (every line takes its run size
// times 1.25): a fixed label grows itself, a stretched one grows the frame it sits in, no box
// outgrows its parent, boxes go back to their built size, and a column pushes what lies below
// a grown box; nothing moves without a measurer.

#include "game/ui/TextBoxGrowth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "TestWorld.h"
#include "engine/platform/Services.h"
#include "engine/scene/Spawn.h"
#include "engine/ui/Build.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/VerticalStack.h"

namespace {

struct LineMeasurer : eng::ui::TextMeasurer {
    eng::ui::TextRoom Measure(eng::ui::Text& label) override {
        const float lines =
            1.0f + static_cast<float>(std::count(label.text.begin(), label.text.end(), '\n'));
        return {true, 10, lines * label.RunSize({}) * 1.25f};
    }
};

struct GrowthScene {
    test::TestWorld world;
    TextBoxGrowth* growth = nullptr;
    eng::ui::Text* fixed = nullptr;    // 40 high, one line of 30 fits (37.5 needed: no)
    eng::ui::Text* inFrame = nullptr;  // stretched in a 300-high frame with 20 margins
    eng::SceneObject* frame = nullptr;

    explicit GrowthScene(bool measurer = true) {
        if (measurer)
            eng::ProvideService<eng::ui::TextMeasurer>(world.engine(),
                                                       std::make_shared<LineMeasurer>());
        world.SetScreen(1920, 1080);
        eng::BuildScope scope(world.scene());
        auto canvas = eng::ui::make::Canvas(world.scene(), "Canvas");
        canvas.Add<TextBoxGrowth>([&](TextBoxGrowth& g) { growth = &g; });
        fixed = eng::ui::make::Label(canvas, "Fixed", "one line", 24)
                    .Size({400, 40})
                    .Get<eng::ui::Text>();
        auto f = eng::ui::make::Panel(canvas, "Frame", {1, 1, 1, 1})
                     .Anchor(eng::ui::anchor::Center)
                     .Size({600, 300});
        frame = f.object();
        inFrame = eng::ui::make::Label(f, "Message", "a\nb\nc\nd\ne\nf", 30)
                      .Stretch({20, 20}, {-20, -20})
                      .Get<eng::ui::Text>();
    }
    float Height(eng::ui::Text* t) { return eng::ui::RectLayout::Of(t->sceneObject()).Size().y; }
    float FrameHeight() { return eng::ui::RectLayout::Of(*frame).Size().y; }
};

}  // namespace

TEST(TextBoxGrowth, BoxesGrowWithTheirTextAndGoBackWhenItShrinks) {
    GrowthScene s;
    s.world.Step();
    // Six lines of 30 need 225 of the 260 the frame leaves: nothing grows yet.
    EXPECT_FLOAT_EQ(s.Height(s.fixed), 40);
    EXPECT_FLOAT_EQ(s.FrameHeight(), 300);
    EXPECT_EQ(s.growth->GrownBoxes(), 0u);

    eng::ui::SetTextScale(1.5f);
    s.world.Step();
    EXPECT_FLOAT_EQ(s.Height(s.fixed), 24 * 1.5f * 1.25f);  // the label itself
    EXPECT_FLOAT_EQ(s.FrameHeight(), 6 * 45 * 1.25f + 40);  // the frame, by its margins
    EXPECT_FLOAT_EQ(s.Height(s.inFrame), 6 * 45 * 1.25f);
    EXPECT_EQ(s.growth->GrownBoxes(), 2u);

    eng::ui::SetTextScale(1);
    s.world.Step();
    EXPECT_FLOAT_EQ(s.Height(s.fixed), 40);
    EXPECT_FLOAT_EQ(s.FrameHeight(), 300);
}

TEST(TextBoxGrowth, NoBoxOutgrowsItsParent) {
    GrowthScene s;
    s.inFrame->text = std::string(100, '\n');
    s.world.Step();
    EXPECT_FLOAT_EQ(s.FrameHeight(), 1080);  // the whole canvas, no more
}

TEST(TextBoxGrowth, WithoutAMeasurerNothingMoves) {
    GrowthScene s(false);
    eng::ui::SetTextScale(1.5f);
    s.world.Step();
    EXPECT_FLOAT_EQ(s.Height(s.fixed), 40);
    EXPECT_FLOAT_EQ(s.FrameHeight(), 300);
}

TEST(TextBoxGrowth, ABoxGrowsFromItsPivotOnlyAsFarAsItsParentReaches) {
    GrowthScene s;
    // Pinned by its top 1000 below the canvas's top: 40 of its own and 40 left below it.
    auto& layout = eng::ui::RectLayout::Of(s.fixed->sceneObject());
    layout.anchorMin = layout.anchorMax = layout.pivot = {0.5f, 1};
    layout.SetAnchoredPosition({0, -1000});
    s.fixed->text = std::string(20, '\n');
    s.world.Step();
    EXPECT_FLOAT_EQ(s.Height(s.fixed), 80);
}

TEST(TextBoxGrowth, AColumnPushesWhatLiesBelowAGrownBoxAndLetsGoWhenItShrinks) {
    GrowthScene s;
    // A column pinned at the top: a label of 40 at 100, another of 40 at 150 beside a third
    // (same row), and one at 200 below them; only the first grows (the others' 16 x 1.5 x 1.25
    // still fit).
    std::vector<eng::SceneObject*> items;
    {
        eng::BuildScope scope(s.world.scene());
        auto panel = eng::ui::make::Panel(&s.growth->sceneObject(), "Column").Stretch();
        const std::pair<eng::Vec2, float> places[] = {
            {{0, -100}, 24}, {{0, -150}, 16}, {{500, -150}, 16}, {{0, -200}, 16}};
        for (const auto& [at, size] : places)
            items.push_back(eng::ui::make::Label(panel, "Item", "one line", size)
                                .Anchor(eng::ui::anchor::TopLeft)
                                .Pos(at)
                                .Size({400, 40})
                                .object());
        panel.Add<eng::ui::VerticalStack>([&](eng::ui::VerticalStack& stack) {
            for (eng::SceneObject* item : items)
                stack.items.push_back(item);
        });
    }
    auto top = [&](size_t i) {
        auto& l = eng::ui::RectLayout::Of(*items[i]);
        return l.AnchoredPosition().y;
    };
    s.world.Step();
    EXPECT_FLOAT_EQ(top(1), -150);
    EXPECT_FLOAT_EQ(top(3), -200);

    eng::ui::SetTextScale(1.5f);  // the first needs 45 (24 x 1.5 x 1.25): 5 more
    s.world.Step();
    EXPECT_FLOAT_EQ(top(0), -100);
    EXPECT_FLOAT_EQ(top(1), -155);
    EXPECT_FLOAT_EQ(top(2), -155);
    EXPECT_FLOAT_EQ(top(3), -205);  // side by side push once

    // A hidden box pushes nothing.
    items[0]->SetShown(false);
    s.growth->Fit();
    EXPECT_FLOAT_EQ(top(1), -150);
    items[0]->SetShown(true);

    eng::ui::SetTextScale(1);
    s.world.Step();
    EXPECT_FLOAT_EQ(top(1), -150);
    EXPECT_FLOAT_EQ(top(3), -200);
}
