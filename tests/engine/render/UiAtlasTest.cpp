// Glyphs in the UI atlas: a glyph with ink is packed once, with its coverage as the page's
// alpha; one without ink, whether it comes with no size or as blank coverage, takes no room.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/UiAtlas.h"

namespace {

eng::GlyphBitmap Bitmap(int w, int h, uint8_t alpha) {
    eng::GlyphBitmap b;
    b.width = w;
    b.height = h;
    b.alpha.assign(static_cast<size_t>(w) * static_cast<size_t>(h), alpha);
    return b;
}

TEST(UiAtlas, AGlyphWithoutInkTakesNoRoom) {
    struct Case {
        const char* name;
        eng::GlyphBitmap bitmap;
    };
    const Case cases[] = {
        {"no size", Bitmap(0, 0, 0)},
        {"blank coverage", Bitmap(7, 12, 0)},
        {"a size without coverage", {5, 5, {}}},
    };
    uint64_t key = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::UiAtlas atlas;
        EXPECT_FALSE(atlas.Glyph(key, &c.bitmap).Valid());
        EXPECT_TRUE(atlas.HasGlyph(key)) << "remembered as nothing to draw";
        EXPECT_FALSE(atlas.Glyph(key, nullptr).Valid());
        EXPECT_EQ(atlas.PageCount(), 0) << "nothing was packed";
        ++key;
    }
}

TEST(UiAtlas, AGlyphWithInkIsPackedOnceWithItsCoverage) {
    eng::UiAtlas atlas;
    eng::GlyphBitmap b = Bitmap(3, 2, 0);
    b.alpha[0] = 200;                    // top-left
    ASSERT_TRUE(atlas.White().Valid());  // page 0 made
    const uint32_t revision = atlas.Page(0)->revision;
    const eng::UiAtlas::Region r = atlas.Glyph(42, &b);
    ASSERT_TRUE(r.Valid());
    EXPECT_EQ(atlas.Page(r.page)->revision, revision + 1);
    EXPECT_NEAR((r.u1 - r.u0) * eng::UiAtlas::kPageSize, 3, 1e-3);
    EXPECT_NEAR((r.v1 - r.v0) * eng::UiAtlas::kPageSize, 2, 1e-3);
    // The page's rows go bottom first: the glyph's top row is its upper one.
    const eng::Texture& page = *atlas.Page(r.page);
    const int x = static_cast<int>(r.u0 * eng::UiAtlas::kPageSize + 0.5f);
    const int top = static_cast<int>(r.v1 * eng::UiAtlas::kPageSize + 0.5f) - 1;
    const size_t at = (static_cast<size_t>(top) * eng::UiAtlas::kPageSize + x) * 4;
    EXPECT_EQ(page.pixels[at + 3], 200);
    EXPECT_EQ(page.pixels[at + 4 + 3], 0);
    const eng::UiAtlas::Region again = atlas.Glyph(42, nullptr);
    EXPECT_EQ(again.u0, r.u0);
    EXPECT_EQ(again.v0, r.v0);
    EXPECT_EQ(atlas.Page(r.page)->revision, revision + 1);
}

}  // namespace
