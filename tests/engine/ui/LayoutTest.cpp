#include <cmath>

#include "UiTestKit.h"

using namespace uitest;
using eng::ui::Canvas;
using eng::ui::CanvasScaleMode;

namespace {

struct ScreenCase {
    const char* name;
    int w, h;
};
const ScreenCase kScreens[] = {
    {"4:3", 1024, 768},
    {"16:9", 1920, 1080},
    {"19.5:9", 2340, 1080},
    {"portrait", 1080, 1920},
};

class LayoutOnScreens : public ::testing::TestWithParam<ScreenCase> {};

// One scene, every common anchoring, checked against rectangles worked out by hand.
TEST_P(LayoutOnScreens, AnchorsResolveToScreenRectangles) {
    const ScreenCase sc = GetParam();
    UiWorld u;
    Canvas* canvas = u.MakeCanvas("Canvas");
    eng::Transform* root = &canvas->transform();
    // Stretched with margins: 10 left, 20 bottom, 30 right, 40 top.
    RectLayout& panel = u.Element("Panel", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    panel.SetOffsets({10, 20}, {-30, -40});
    // Top-right corner, 16 px in, pivot on its own top-right corner.
    RectLayout& corner = u.Element("Corner", root, {1, 1}, {1, 1}, {1, 1}, {-16, -16}, {200, 80});
    // Centred, raised by 100.
    RectLayout& mid =
        u.Element("Mid", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {300, 100});
    // Middle half of the panel's width, full height, inside the panel.
    RectLayout& column =
        u.Element("Column", &panel.transform(), {0.25f, 0}, {0.75f, 1}, {0.5f, 0.5f}, {}, {0, 0});
    // Bottom strip of the column, 50 high, pivot at its bottom.
    RectLayout& strip =
        u.Element("Strip", &column.transform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {-20, 50});

    u.Screen(sc.w, sc.h);
    const float W = static_cast<float>(sc.w), H = static_cast<float>(sc.h);
    const float pw = W - 40, ph = H - 60;

    EXPECT_TRUE(RectNear(canvas->Layout().ScreenRect(), {0, 0, W, H}));
    EXPECT_TRUE(RectNear(panel.ScreenRect(), {10, 20, pw, ph}));
    EXPECT_TRUE(RectNear(corner.ScreenRect(), {W - 216, H - 96, 200, 80}));
    EXPECT_TRUE(RectNear(mid.ScreenRect(), {W / 2 - 150, H / 2 + 50, 300, 100}));
    EXPECT_TRUE(RectNear(column.ScreenRect(), {10 + pw * 0.25f, 20, pw * 0.5f, ph}));
    EXPECT_TRUE(RectNear(strip.ScreenRect(), {10 + pw * 0.25f + 10, 25, pw * 0.5f - 20, 50}));

    // World positions are the pivots in screen pixels.
    eng::Vec3 cp = corner.transform().Position();
    EXPECT_NEAR(cp.x, W - 16, 0.01f);
    EXPECT_NEAR(cp.y, H - 16, 0.01f);
    eng::Vec3 mp = mid.transform().Position();
    EXPECT_NEAR(mp.x, W / 2, 0.01f);
    EXPECT_NEAR(mp.y, H / 2 + 100, 0.01f);
    // The anchored positions are what the scene set, whatever the screen.
    EXPECT_EQ(corner.AnchoredPosition(), (Vec2{-16, -16}));
    EXPECT_NEAR(strip.AnchoredPosition().y, 5, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutOnScreens, ::testing::ValuesIn(kScreens),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == ':' || c == '.') c = '_';
                             return n;
                         });

// Scale with screen size: the factor for each screen and the way it scales an element.
TEST(CanvasScaling, MatchWidthOrHeightOnScreens) {
    struct Case {
        int w, h;
        float match;
        float scale;
    };
    const Case cases[] = {
        {1920, 1080, 0, 1},
        {1024, 768, 0, 1024.0f / 1920},
        {1024, 768, 1, 768.0f / 1080},
        {1024, 768, 0.5f, std::sqrt((1024.0f / 1920) * (768.0f / 1080))},
        {2340, 1080, 1, 1},
        {1080, 1920, 0, 1080.0f / 1920},
        {1080, 1920, 1, 1920.0f / 1080},
        {1080, 1920, 7, 1920.0f / 1080},  // match clamped to 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " +
                     std::to_string(c.match));
        UiWorld u;
        Canvas* canvas = u.MakeCanvas("Canvas");
        canvas->scaleMode = CanvasScaleMode::ScaleWithScreen;
        canvas->designSize = {1920, 1080};
        canvas->match = c.match;
        RectLayout& b =
            u.Element("B", &canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {20, 20}, {100, 50});
        u.Screen(c.w, c.h);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
        const float s = c.scale;
        EXPECT_TRUE(RectNear(b.ScreenRect(), {20 * s, 20 * s, 100 * s, 50 * s}));
        EXPECT_TRUE(RectNear(canvas->Layout().ScreenRect(),
                             {0, 0, static_cast<float>(c.w), static_cast<float>(c.h)}));
    }
}

TEST(CanvasScaling, NonsenseSettingsFallBackToOne) {
    UiWorld u;
    Canvas* canvas = u.MakeCanvas("Canvas");
    canvas->scaleFactor = 0;
    EXPECT_EQ(canvas->ScaleFactor(), 1);
    canvas->scaleFactor = NAN;
    EXPECT_EQ(canvas->ScaleFactor(), 1);
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreen;
    canvas->designSize = {0, 1080};
    EXPECT_EQ(canvas->ScaleFactor(), 1);
    u.Screen(0, 0);  // a minimised window
    canvas->designSize = {1920, 1080};
    EXPECT_TRUE(std::isfinite(canvas->ScaleFactor()));
    EXPECT_GT(canvas->ScaleFactor(), 0);
}

// Moving the Transform moves the rectangle, and a resize afterwards keeps the element where
// it now is relative to its anchor.
TEST(LayoutAndTransform, WorldPositionAndScaleMoveTheRectangle) {
    UiWorld u;
    u.Screen(1920, 1080);
    Canvas* canvas = u.MakeCanvas("Canvas");
    RectLayout& target = u.Element("Target", &canvas->transform(), {1, 0}, {1, 0}, {0.5f, 0.5f},
                                   {-100, 100}, {40, 40});
    RectLayout& img = u.Element("Img", &canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                {0.5f, 0.5f}, {}, {100, 60});
    u.world.Step();

    // Copy another element's world position, as an animation would.
    img.transform().SetPosition(target.transform().Position());
    EXPECT_TRUE(RectNear(img.ScreenRect(), {1820 - 50, 100 - 30, 100, 60}));
    EXPECT_NEAR(img.AnchoredPosition().x, 1820 - 960, 0.01f);

    // Local scale grows the rectangle about the pivot.
    img.transform().localScale = {2, 0.5f, 0};  // z squashed flat, as a 2D tween leaves it
    EXPECT_TRUE(RectNear(img.ScreenRect(), {1820 - 100, 100 - 15, 200, 30}));
    EXPECT_TRUE(img.ContainsScreenPoint({1820 + 90, 100}));
    EXPECT_FALSE(img.ContainsScreenPoint({1820 + 110, 100}));

    // A narrower screen: the centre-anchored image keeps its offset from the centre.
    u.Screen(1024, 768);
    EXPECT_NEAR(img.transform().Position().x, 512 + 860, 0.01f);
    EXPECT_NEAR(target.transform().Position().x, 1024 - 100, 0.01f);
}

TEST(LayoutAndTransform, ZeroScaleCatchesNothing) {
    UiWorld u;
    Canvas* canvas = u.MakeCanvas("Canvas");
    RectLayout& r = u.Element("R", &canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                              {}, {100, 100});
    u.Screen(800, 600);
    EXPECT_TRUE(r.ContainsScreenPoint({400, 300}));
    r.transform().localScale = {0, 0, 0};
    EXPECT_FALSE(r.ContainsScreenPoint({400, 300}));
}

TEST(LayoutAndTransform, RotatedElementIsHitWhereItIsDrawn) {
    UiWorld u;
    Canvas* canvas = u.MakeCanvas("Canvas");
    RectLayout& bar = u.Element("Bar", &canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                {0.5f, 0.5f}, {}, {200, 20});
    u.Screen(800, 600);
    bar.transform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(bar.ContainsScreenPoint({400, 380}));
    EXPECT_FALSE(bar.ContainsScreenPoint({480, 300}));
    EXPECT_TRUE(RectNear(bar.ScreenRect(), {390, 200, 20, 200}, 0.05f));
}

// Changing anchors, pivot or parent keeps the anchored position.
TEST(LayoutAndTransform, AnchoredPositionSurvivesAnchorAndParentChanges) {
    UiWorld u;
    Canvas* canvas = u.MakeCanvas("Canvas");
    RectLayout& left =
        u.Element("Left", &canvas->transform(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {400, 0});
    RectLayout& right =
        u.Element("Right", &canvas->transform(), {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {400, 0});
    RectLayout& item =
        u.Element("Item", &left.transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {100, 50});
    u.Screen(1920, 1080);
    EXPECT_TRUE(RectNear(item.ScreenRect(), {150, 1020, 100, 50}));

    item.transform().SetParent(&right.transform());
    EXPECT_TRUE(RectNear(item.ScreenRect(), {1920 - 250, 1020, 100, 50}));

    item.anchorMin = item.anchorMax = {0.5f, 0};
    item.pivot = {0.5f, 0};
    EXPECT_TRUE(RectNear(item.ScreenRect(), {1920 - 250, -10, 100, 50}));
    EXPECT_EQ(item.AnchoredPosition(), (Vec2{0, -10}));
}

}  // namespace
