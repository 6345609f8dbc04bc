/*
 * Checks how a filled image cuts down the rectangle it draws and the part of the texture it shows,
 * and how the fill amount is kept between 0 and 1. Both rectangles have to shrink together from
 * the same side, or the picture would be squeezed instead of cut off.
 */
#include <cmath>

#include "UiTestKit.h"
#include "engine/core/Log.h"

using namespace uitest;
using eng::ui::FillDirection;
using eng::ui::Image;

namespace {

TEST(ImageFill, DrawnPartFollowsAmountAndDirection) {
    struct Case {
        FillDirection dir;
        float amount;
        Rect local, uv;
    };
    // A 200 x 100 image with its pivot in the middle: local rect (-100, -50) .. (100, 50).
    const Case cases[] = {
        {FillDirection::LeftToRight, 0.25f, {-100, -50, 50, 100}, {0, 0, 0.25f, 1}},
        {FillDirection::RightToLeft, 0.25f, {50, -50, 50, 100}, {0.75f, 0, 0.25f, 1}},
        {FillDirection::BottomToTop, 0.5f, {-100, -50, 200, 50}, {0, 0, 1, 0.5f}},
        {FillDirection::TopToBottom, 0.5f, {-100, 0, 200, 50}, {0, 0.5f, 1, 0.5f}},
        {FillDirection::LeftToRight, 1, {-100, -50, 200, 100}, {0, 0, 1, 1}},
        {FillDirection::LeftToRight, 0, {-100, -50, 0, 100}, {0, 0, 0, 1}},
    };
    UiWorld u;
    auto* canvas = u.MakeCanvas("Canvas");
    RectLayout& r = u.Element("Fill", &canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                              {0.5f, 0.5f}, {}, {200, 100});
    Image* img = r.sceneObject().Add<Image>();
    img->filled = true;
    // One image serves all the cases. For RightToLeft at 0.25 the width is 200 * 0.25 = 50, so the
    // part starts at 100 - 50 = 50 and its u at 1 - 0.25 = 0.75.
    for (const Case& c : cases) {
        img->fillDirection = c.dir;
        img->SetFillAmount(c.amount);
        EXPECT_TRUE(RectNear(img->DrawnLocalRect(), c.local));
        EXPECT_TRUE(RectNear(img->DrawnUv(), c.uv, 1e-6f));
    }
    // The amount is still 0 from the last case, so a full rectangle shows that it is ignored when
    // filled is off.
    img->filled = false;
    EXPECT_TRUE(RectNear(img->DrawnLocalRect(), {-100, -50, 200, 100}));
}

TEST(ImageFill, AmountStaysInRange) {
    test::TestWorld w;
    Image* img = w.Create("Img")->Add<Image>();
    img->SetFillAmount(1.7f);
    EXPECT_EQ(img->FillAmount(), 1);
    img->SetFillAmount(-0.2f);
    EXPECT_EQ(img->FillAmount(), 0);
    img->SetFillAmount(200.0f / 240);
    EXPECT_FLOAT_EQ(img->FillAmount(), 200.0f / 240);
    eng::LogCapture log;
    // NaN compares false with both limits, so it needs handling of its own: it becomes 0 and is
    // logged.
    img->SetFillAmount(NAN);
    EXPECT_EQ(img->FillAmount(), 0);
    EXPECT_TRUE(log.Contains("Image::SetFillAmount()"));
}

}  // namespace
