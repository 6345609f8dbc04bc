// The banner safe area: screens under it end where the banner strip begins, in canvas units,
// on any screen size, whether the banner shows or not.

#include "game/shell/BannerSafeArea.h"

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"

// The inset is kept in canvas units while ScreenRect() answers in screen pixels, so the two are
// checked against the same strip in different ways. At 1920x1080 with scale 2 the strip is 113
// pixels high: the inset must be 113 / 2 = 56.5, and the element must start at y = 113 and be 1080
// - 113 = 967 high.
TEST(BannerSafeArea, KeepsItsElementAboveTheBannerStrip) {
    struct Case {
        int w, h;
        float scale;
    };
    for (Case c : {Case{960, 540, 1}, Case{1920, 1080, 2}, Case{1080, 1920, 0.5f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        test::TestWorld world;
        eng::ui::InstallUiSystem(world.engine());
        world.SetScreen(c.w, c.h);
        eng::SceneObject* canvas = world.Create("Canvas");
        canvas->Add<eng::ui::Canvas>()->scaleFactor = c.scale;
        eng::SceneObject* area = world.Create("Screens", &canvas->transform());
        auto* safe = area->Add<BannerSafeArea>();
        world.Step();
        const float strip = eng::AdNetwork::Current().BannerHeight(eng::AdSize::Banner, c.w, c.h);
        // A strip of zero height would let the checks below pass with no inset at all.
        ASSERT_GT(strip, 0);
        EXPECT_FLOAT_EQ(safe->Inset(), strip / c.scale);
        const eng::ui::Rect r = eng::ui::RectLayout::Of(*area).ScreenRect();
        EXPECT_NEAR(r.y, strip, 0.01f);
        EXPECT_NEAR(r.height, c.h - strip, 0.01f);
        EXPECT_NEAR(r.width, static_cast<float>(c.w), 0.01f);
    }
}

// The same element is measured twice with only the screen changed between, so an inset worked out
// once at creation would fail. The width grows fourfold but the strip only from 50 to 113, so the
// strip's height must come from the network again and not from scaling the old one.
TEST(BannerSafeArea, FollowsTheScreenSize) {
    test::TestWorld world;
    eng::ui::InstallUiSystem(world.engine());
    world.SetScreen(480, 320);
    eng::SceneObject* canvas = world.Create("Canvas");
    canvas->Add<eng::ui::Canvas>();
    eng::SceneObject* area = world.Create("Screens", &canvas->transform());
    area->Add<BannerSafeArea>();
    world.Step();
    EXPECT_NEAR(eng::ui::RectLayout::Of(*area).ScreenRect().y, 50, 0.01f);
    world.SetScreen(1920, 1080);
    world.Step();
    EXPECT_NEAR(eng::ui::RectLayout::Of(*area).ScreenRect().y, 113, 0.01f);
}
