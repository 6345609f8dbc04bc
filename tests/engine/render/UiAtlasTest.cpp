// Glyphs in the UI atlas: a glyph with ink is packed once, with its coverage as the page's
// alpha; one without ink, whether it comes with no size or as blank coverage, takes no room;
// what is packed is marked as the part of the page to upload.

#include <gtest/gtest.h>

#include <algorithm>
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

// What a glyph packs is marked as the page's changed part (its padded block), so the renderer
// uploads that and not the page; marks since the last upload add up.
TEST(UiAtlas, PackingMarksOnlyThePartItWrote) {
    eng::UiAtlas atlas;
    ASSERT_TRUE(atlas.White().Valid());
    eng::Texture& page = *atlas.Page(0);
    page.changed = {};  // as the renderer leaves it after an upload
    const uint32_t uploaded = page.revision;
    eng::GlyphBitmap a = Bitmap(5, 8, 255), b = Bitmap(3, 8, 255);
    const eng::UiAtlas::Region ra = atlas.Glyph(1, &a);
    const eng::UiAtlas::Region rb = atlas.Glyph(2, &b);
    ASSERT_EQ(ra.page, 0);
    ASSERT_EQ(rb.page, 0);
    const auto px = [](float u) { return static_cast<int>(u * eng::UiAtlas::kPageSize + 0.5f); };
    const eng::Texture::Changed& c = page.changed;
    EXPECT_EQ(c.from, uploaded);
    EXPECT_EQ(c.to, page.revision);
    EXPECT_EQ(page.revision, uploaded + 2);
    // Both blocks with their one-texel border, nothing more.
    EXPECT_EQ(c.x0, std::min(px(ra.u0), px(rb.u0)) - 1);
    EXPECT_EQ(c.x1, std::max(px(ra.u1), px(rb.u1)) + 1);
    EXPECT_EQ(c.y0, std::min(px(ra.v0), px(rb.v0)) - 1);
    EXPECT_EQ(c.y1, std::max(px(ra.v1), px(rb.v1)) + 1);
    EXPECT_LT((c.x1 - c.x0) * (c.y1 - c.y0), 200);
}

TEST(Texture, AChangeMarkedAfterAnUnmarkedOneCoversFromThere) {
    auto t = eng::Texture::Solid("t", 16, 16, eng::Rgba::White());
    ++t->revision;  // changed by hand, unmarked
    t->MarkChanged(2, 3, 4, 5);
    EXPECT_EQ(t->changed.from, 1u) << "a renderer holding revision 0 uploads everything";
    EXPECT_EQ(t->changed.to, 2u);
    t->MarkChanged(14, 14, 8, 8);  // clipped to the texture
    EXPECT_EQ(t->changed.x1, 16);
    EXPECT_EQ(t->changed.y1, 16);
    EXPECT_EQ(t->changed.x0, 2);
    EXPECT_EQ(t->changed.y0, 3);
}

}  // namespace
