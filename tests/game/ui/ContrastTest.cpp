// Contrast: the WCAG ratios of known colour pairs, and the scene check finding labels that do
// not read on their panels (sprites sampled under the label), coloured runs held to the size
// they are drawn at, and text with no backing panel over the 3D view.

#include "game/ui/Contrast.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/platform/Services.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Spawn.h"
#include "engine/ui/Build.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextMeasurer.h"

namespace make = eng::ui::make;

TEST(Contrast, RatiosOfKnownPairs) {
    struct Case {
        eng::Rgba a, b;
        float ratio;
    };
    const eng::Rgba white{1, 1, 1, 1}, black{0, 0, 0, 1};
    const Case cases[] = {
        {white, black, 21.0f},
        {white, white, 1.0f},
        {{0x77 / 255.0f, 0x77 / 255.0f, 0x77 / 255.0f, 1}, white, 4.48f},  // the classic grey
        {{0, 0x80 / 255.0f, 0x80 / 255.0f, 1}, white, 4.77f},              // teal
        {{1, 0, 0, 1}, white, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_NEAR(contrast::Ratio(c.a, c.b), c.ratio, 0.01f);
        EXPECT_NEAR(contrast::Ratio(c.b, c.a), c.ratio, 0.01f);
    }
    const eng::Rgba half = contrast::Over({1, 1, 1, 0.5f}, black);
    EXPECT_NEAR(half.r, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(half.a, 1);
}

TEST(Contrast, LargeTextIsJudgedOnTheSmallestScreen) {
    EXPECT_FALSE(contrast::IsLarge(30, false));  // 21 px on a 768-pixel screen
    EXPECT_TRUE(contrast::IsLarge(34, false));
    EXPECT_TRUE(contrast::IsLarge(27, true));
    EXPECT_FALSE(contrast::IsLarge(26, true));
}

TEST(Contrast, TheSceneCheckFindsTheLabelsThatDoNotRead) {
    test::TestWorld world;
    world.SetScreen(1920, 1080);
    const eng::Rgba dark{0.14f, 0.13f, 0.12f, 1}, grey{0.45f, 0.45f, 0.45f, 1};
    {
        eng::BuildScope scope(world.scene());
        auto canvas = make::Canvas(world.scene(), "Canvas");
        auto panel = make::Panel(canvas, "Dark", dark);
        make::Label(panel, "Reads", "White on dark", 30).Color({1, 1, 1, 1});
        make::Label(panel, "Faint", "Grey on dark", 30).Color(grey);
        // The speed figure: teal at 120 reads as large text; the same teal small does not.
        make::Label(panel, "Speed", "Speed<size=120><color=teal> 9600</color></size>", 30)
            .Color({1, 1, 1, 1});
        make::Label(panel, "SmallTeal", "<color=teal>9600</color>", 30);
        make::Label(panel, "Hidden", "Hidden grey", 30).Color(grey).Hidden();
        make::Label(panel, "Faded", "Faded out", 30).Color({1, 1, 1, 0});
        auto hud = make::Panel(canvas, "Hud");  // draws nothing
        make::Label(hud, "Bare", "Over the view", 30).Color({1, 1, 1, 1});
        // A see-through panel leaves the 3D view to show through: the worse of black and white.
        auto glass = make::Panel(canvas, "Glass", {0.14f, 0.13f, 0.12f, 0.6f});
        make::Label(glass, "OnGlass", "White on glass", 30).Color({1, 1, 1, 1});
        // A sprite half white, half black under a white label.
        auto texture = std::make_shared<eng::Texture>();
        texture->width = 2;
        texture->height = 1;
        texture->pixels = {255, 255, 255, 255, 0, 0, 0, 255};
        auto sprite = eng::Sprite::Make("HalfWhite", texture);
        auto pictured = make::Image(canvas, "Pictured", sprite).Size({600, 200});
        make::Label(pictured, "OnPicture", "Half on white", 30).Stretch().Color({1, 1, 1, 1});
    }
    world.Step();
    std::vector<std::string> found;
    for (const contrast::Finding& f : contrast::CheckScene(world.scene())) {
        found.push_back(f.path + (f.overView ? " (view)" : ""));
        EXPECT_FALSE(contrast::Describe(f).empty());
    }
    EXPECT_EQ(found,
              (std::vector<std::string>{"Canvas/Dark/Faint", "Canvas/Dark/SmallTeal",
                                        "Canvas/Dark/Hidden", "Canvas/Hud/Bare (view)",
                                        "Canvas/Glass/OnGlass", "Canvas/Pictured/OnPicture"}));
}

TEST(Contrast, WithAMeasurerOnlyWhereTheTextIsCounts) {
    // Every text takes a 100 x 20 block; the label's rectangle runs off its panel on the right.
    struct Blocks : eng::ui::TextMeasurer {
        eng::ui::TextRoom Measure(eng::ui::Text&) override { return {true, 100, 20}; }
    };
    struct Case {
        eng::ui::TextAlign align;
        bool found;
    };
    for (Case c : {Case{eng::ui::TextAlign::MiddleLeft, false},
                   Case{eng::ui::TextAlign::MiddleRight, true}}) {
        SCOPED_TRACE(static_cast<int>(c.align));
        test::TestWorld world;
        world.SetScreen(1920, 1080);
        eng::ProvideService<eng::ui::TextMeasurer>(world.engine(), std::make_shared<Blocks>());
        {
            eng::BuildScope scope(world.scene());
            auto canvas = make::Canvas(world.scene(), "Canvas");
            auto panel = make::Panel(canvas, "Dark", {0.1f, 0.1f, 0.1f, 1})
                             .Anchor(eng::ui::anchor::Center)
                             .Size({400, 100});
            make::Label(panel, "Wide", "Runs off", 30)
                .Anchor(eng::ui::anchor::Left)
                .Size({800, 40})
                .Align(c.align)
                .Color({1, 1, 1, 1});
        }
        world.Step();
        EXPECT_EQ(contrast::CheckScene(world.scene()).empty(), !c.found);
    }
}
