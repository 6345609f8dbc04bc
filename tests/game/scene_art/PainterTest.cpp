// The software painter on small canvases: coverage of the shapes and their anti-aliased
// edges, blending, gradients, holes, the texture's row order and the stroke font.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "game/scene/art/Painter.h"

namespace {

using art::Painter;
using eng::Rgba;
using eng::Vec2;

// Opaque paint on a clear canvas adds 1 for a full pixel and 0.5 for a half covered one, so this
// sum is the painted area in pixels.
float AlphaSum(const Painter& p) {
    float sum = 0;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x)
            sum += p.Pixel(x, y).a;
    return sum;
}

// Columns [x0, x1) and rows [y0, y1) with any ink.
bool InkInside(const Painter& p, int x0, int y0, int x1, int y1) {
    // The scan covers the whole canvas and fails on the first inked pixel outside the box. A blank
    // canvas passes, so a caller must check separately that something was drawn.
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
            bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
            // Alpha up to 0.02 outside the box is let through as the faint tail of an anti-aliased
            // edge.
            if (!in && p.Pixel(x, y).a > 0.02f) return false;
        }
    return true;
}

constexpr Rgba kRed{1, 0, 0, 1};

}  // namespace

TEST(Painter, ShapesCoverTheirAreaWithSoftEdges) {
    struct Case {
        const char* name;
        std::function<void(Painter&)> paint;
        float area;
    };
    const float pi = eng::kPi;
    // Areas come from plain geometry. FillRect takes two corners, not a size: {4, 4, 20, 12} is 16
    // by 8. The ring's 10 is the middle of its band, so width 4 gives radii 8 and 12, hence 144 -
    // 64. Rounding four corners of radius 6 removes (4 - pi) * 36. The line's round ends add a
    // full circle of radius 2 to its 20 by 4 body.
    const Case cases[] = {
        {"rect on pixel edges",
         [](Painter& p) {
             p.FillRect({4, 4, 20, 12}, kRed);
         },
         16 * 8},
        {"rect on half pixels",
         [](Painter& p) {
             // Shifting by half a pixel must keep the area: columns 4 and 20 are each half covered
             // and together replace one full column.
             p.FillRect({4.5f, 4, 20.5f, 12}, kRed);
         },
         16 * 8},
        {"circle",
         [](Painter& p) {
             p.FillCircle({16, 16}, 10, kRed);
         },
         pi * 100},
        {"ring",
         [](Painter& p) {
             p.Ring({16, 16}, 10, 4, kRed);
         },
         pi * (144 - 64)},
        {"rounded rect",
         [](Painter& p) {
             p.FillRoundRect({4, 4, 28, 20}, 6, kRed);
         },
         24 * 16 - (4 - pi) * 36},
        {"triangle, one way",
         [](Painter& p) {
             p.FillPolygon({{4, 4}, {28, 4}, {4, 28}}, kRed);
         },
         24 * 24 / 2},
        {"triangle, the other way",
         [](Painter& p) {
             // The same triangle with its points in the opposite order; the fill must not depend
             // on winding.
             p.FillPolygon({{4, 4}, {4, 28}, {28, 4}}, kRed);
         },
         24 * 24 / 2},
        {"thick line",
         [](Painter& p) {
             p.Line({6, 16}, {26, 16}, 4, kRed);
         },
         20 * 4 + pi * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Painter p(32, 32);
        c.paint(p);
        // The tolerance is 1.5% plus one pixel, so the 128 pixel rectangle may be off by 2.92. The
        // fixed pixel keeps small shapes from failing on edge rounding alone.
        EXPECT_NEAR(AlphaSum(p), c.area, c.area * 0.015f + 1.0f);
    }
}

TEST(Painter, EdgesArePartlyCoveredAndTheRestIsExact) {
    Painter p(16, 16);
    // The left edge at 4.5 cuts column 4 in half, while the other three sides lie on pixel
    // borders.
    p.FillRect({4.5f, 4, 10, 10}, kRed);
    EXPECT_FLOAT_EQ(p.Pixel(6, 6).a, 1.0f);     // inside
    EXPECT_NEAR(p.Pixel(4, 6).a, 0.5f, 0.02f);  // half the pixel
    EXPECT_FLOAT_EQ(p.Pixel(2, 6).a, 0.0f);     // outside
    EXPECT_FLOAT_EQ(p.Pixel(12, 12).a, 0.0f);
    EXPECT_FLOAT_EQ(p.Pixel(6, 6).r, 1.0f);

    Painter c(32, 32);
    c.FillCircle({16, 16}, 10.5f, kRed);
    // The edge runs through the middle of pixel 26: half covered.
    EXPECT_NEAR(c.Pixel(26, 16).a, 0.5f, 0.05f);
    // Pixel 25 ends at x = 26, inside the edge at 26.5, so it must be fully opaque and not
    // softened.
    EXPECT_FLOAT_EQ(c.Pixel(25, 16).a, 1.0f);
    // This ring spans radii 9 to 11 over the red disc, far from the centre pixel checked next.
    c.Ring({16, 16}, 10, 2, Rgba{0, 0, 1, 1});
    EXPECT_GT(c.Pixel(16, 16).r, 0.99f);  // the ring leaves the middle alone
}

TEST(Painter, LinesHaveTheirThickness) {
    Painter p(32, 32);
    // Thickness is the full width, not a half width: 6 around y = 16 covers 13 to 19. Rows 14 to
    // 17 lie well inside, and rows 11 and 20 are at least one pixel clear of the band.
    p.Line({4, 16}, {28, 16}, 6, kRed);
    for (int y : {14, 15, 16, 17})
        EXPECT_NEAR(p.Pixel(16, y).a, 1.0f, 1e-3f) << y;
    EXPECT_FLOAT_EQ(p.Pixel(16, 11).a, 0.0f);
    EXPECT_FLOAT_EQ(p.Pixel(16, 20).a, 0.0f);
    Painter w(32, 32);
    // An open V with its tip at (16, 28). At y = 10 the arms are near x = 7 and x = 25, so pixel
    // (16, 10) stays clear unless the shape is filled.
    w.Polyline({{4, 4}, {16, 28}, {28, 4}}, 3, kRed);
    EXPECT_GT(w.Pixel(16, 26).a, 0.9f);
    EXPECT_FLOAT_EQ(w.Pixel(16, 10).a, 0.0f);
}

TEST(Painter, BlendsGradientsAndHoles) {
    Painter p(16, 16, Rgba{0, 0, 1, 1});
    // Half transparent red over opaque blue gives 0.5 of each, and alpha must stay 1 because the
    // canvas was already opaque.
    p.FillRect({0, 0, 16, 16}, Rgba{1, 0, 0, 0.5f});
    Rgba mixed = p.Pixel(8, 8);
    EXPECT_NEAR(mixed.r, 0.5f, 1e-3f);
    EXPECT_NEAR(mixed.b, 0.5f, 1e-3f);
    EXPECT_NEAR(mixed.a, 1.0f, 1e-3f);

    Painter g(32, 4);
    // Colour is taken at pixel centres: pixel 0 sits at 0.5/32, so red is about 0.98 and not 1,
    // and pixel 16 at 16.5/32 has red near 0.48.
    g.FillRect({0, 0, 32, 4}, art::Paint::Linear({0, 0}, kRed, {32, 0}, Rgba{0, 1, 0, 1}));
    EXPECT_GT(g.Pixel(0, 1).r, 0.95f);
    EXPECT_GT(g.Pixel(31, 1).g, 0.95f);
    EXPECT_NEAR(g.Pixel(16, 1).r, 0.5f, 0.04f);

    Painter h(32, 32, kRed);
    // Erasing brings opaque pixels back to alpha 0 inside the circle and leaves the far corner as
    // it was.
    h.Erase(art::Circle{{16, 16}, 6});
    EXPECT_FLOAT_EQ(h.Pixel(16, 16).a, 0.0f);
    EXPECT_FLOAT_EQ(h.Pixel(2, 2).a, 1.0f);
}

TEST(Painter, TexturesKeepTheBottomRowFirst) {
    Painter p(4, 4);
    p.FillRect({0, 0, 4, 1}, kRed);  // the bottom row
    auto t = p.ToTexture("t");
    ASSERT_TRUE(t->Valid());
    EXPECT_EQ(t->name, "t");
    EXPECT_EQ(t->pixels[0], 255);
    EXPECT_EQ(t->pixels[3], 255);
    // Four bytes per pixel, rows from y = 0 upwards: row 3 of a 4 pixel wide texture starts at
    // byte 48, and its first alpha is byte 51.
    EXPECT_EQ(t->pixels[(3 * 4) * 4 + 3], 0);  // the top row is empty
}

TEST(Painter, TheFontPrintsWhatTheLabelsNeed) {
    for (char c : std::string("0123456789,. RPMmaxs/ABCDEFGHIJKLMNOPQRSTUVWXYZkg!-+:%"))
        EXPECT_TRUE(Painter::HasGlyph(c)) << c;
    art::TextStyle style;
    style.capHeight = 20;
    EXPECT_LT(Painter::TextWidth("12", style), Painter::TextWidth("12,250", style));
    EXPECT_FLOAT_EQ(Painter::TextWidth("", style), 0.0f);
}

TEST(Painter, TextStaysInsideItsMeasuredBox) {
    art::TextStyle style;
    style.capHeight = 24;
    const std::string text = "12,250 RPM";
    float w = Painter::TextWidth(text, style);
    Painter p(256, 64);
    p.Text(text, {10, 20}, style, kRed);
    // Strokes are drawn around a centre line, so ink reaches half a stroke width beyond the
    // glyph's own outline.
    float half = style.weight * style.capHeight * 0.5f;
    // Glyphs reach from the baseline to the cap height; the comma hangs a little below.
    EXPECT_TRUE(InkInside(p, 9, static_cast<int>(20 - 0.3f * 24 - half),
                          static_cast<int>(std::ceil(10 + w + 1)),
                          static_cast<int>(std::ceil(20 + 24 + half + 1))));
    // Guards the box check above, which a blank canvas would also pass.
    EXPECT_GT(AlphaSum(p), 200.0f);
}

TEST(Painter, EveryDigitLooksDifferent) {
    art::TextStyle style;
    style.capHeight = 24;
    std::vector<std::vector<float>> masks;
    for (char d = '0'; d <= '9'; ++d) {
        Painter p(24, 32);
        // Each digit is drawn at the same place on a canvas of the same size, so the masks can be
        // compared pixel by pixel.
        p.Text(std::string(1, d), {2, 4}, style, kRed);
        std::vector<float> m;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 24; ++x)
                m.push_back(p.Pixel(x, y).a);
        masks.push_back(m);
    }
    for (size_t a = 0; a < masks.size(); ++a)
        for (size_t b = a + 1; b < masks.size(); ++b) {
            float diff = 0;
            for (size_t i = 0; i < masks[a].size(); ++i)
                diff += std::fabs(masks[a][i] - masks[b][i]);
            // The sum of alpha differences must exceed the equivalent of 25 fully inked pixels for
            // each of the 45 pairs.
            EXPECT_GT(diff, 25.0f) << a << " and " << b;
        }
}

TEST(Painter, AMissingGlyphIsAGapAndOneLogLine) {
    eng::LogCapture log;
    art::TextStyle style;
    Painter p(64, 32);
    p.Text("A\x7f\x7f", {2, 4}, style, kRed);
    // Two missing characters of the same kind in one text must give a single line, not one per
    // occurrence.
    EXPECT_EQ(log.Count("NoteMissingGlyph(): no glyph for '\x7f'; left as a gap"), 1u);
    // A canvas without pixels can still be built and turned into a texture: it logs, and the
    // result reports itself as not valid.
    Painter empty(0, 0);
    EXPECT_TRUE(log.Contains("Painter::Painter(): empty canvas 0x0"));
    EXPECT_FALSE(empty.ToTexture("e")->Valid());
}
