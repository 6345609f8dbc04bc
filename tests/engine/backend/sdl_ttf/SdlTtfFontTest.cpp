// The SDL_ttf font backend with the real DejaVu faces: the font folder it finds, faces opened
// once per file, size and made-up style, glyph coverage for the atlas, and what it answers for
// a face it does not have.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>

#include "LoopbackHttpServer.h"
#include "engine/backend/sdl_ttf/SdlTtfFont.h"
#include "engine/core/Log.h"

namespace {

using eng::SdlTtfFont;

// How much ink a glyph leaves: the sum of its coverage.
long Ink(const eng::GlyphBitmap& b) {
    return std::accumulate(b.alpha.begin(), b.alpha.end(), 0L);
}

// A font folder of its own: the regular face, the same face as a family of its own, and a
// family whose file is not a font.
struct FontCopy {
    test::TempDir dir;
    FontCopy() {
        const std::string system = SdlTtfFont::FindFontDir("");
        const std::filesystem::path regular = std::filesystem::path(system) / "DejaVuSans.ttf";
        std::filesystem::copy_file(regular, dir.File("DejaVuSans.ttf"));
        std::filesystem::copy_file(regular, dir.File("Plain.ttf"));
        std::ofstream(dir.File("Broken.ttf")) << "not a font";
    }
};

TEST(SdlTtfFont, FindsTheFontFolder) {
    // A configured folder without the font falls back to one that has it.
    std::string found = SdlTtfFont::FindFontDir("no-such-folder");
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(found) / "DejaVuSans.ttf"));
    EXPECT_EQ(SdlTtfFont::FindFontDir(found), found);
}

TEST(SdlTtfFont, OpensAFaceOncePerFileSizeAndStyle) {
    FontCopy copy;
    SdlTtfFont font(copy.dir.Path());
    ASSERT_TRUE(font.Ready());
    EXPECT_EQ(font.FontDir(), copy.dir.Path());
    eng::LogCapture log;
    const eng::FontFace regular = font.Face("", false, false, 20);
    ASSERT_NE(regular, 0u);
    EXPECT_EQ(font.Face("", false, false, 20), regular);
    EXPECT_NE(font.Face("", false, false, 30), regular);
    // No bold file here: the regular one, made bold, is a face of its own.
    const eng::FontFace bold = font.Face("", true, false, 20);
    EXPECT_NE(bold, regular);
    EXPECT_EQ(font.Face("", true, false, 20), bold);
    // A family's file is its own face even when it holds the same font.
    EXPECT_NE(font.Face("Plain", false, false, 20), regular);
    // An unknown family is the default face itself.
    EXPECT_EQ(font.Face("Gothic", false, false, 20), regular);
    EXPECT_EQ(log.Lines().size(), 1u) << "only the unknown family is reported";

    // The made-up bold draws the same letter with more ink.
    eng::GlyphBitmap thin, thick;
    ASSERT_TRUE(font.Render(regular, U'M', thin));
    ASSERT_TRUE(font.Render(bold, U'M', thick));
    EXPECT_GT(Ink(thick), Ink(thin) * 11 / 10);
}

TEST(SdlTtfFont, AFaceThatDoesNotOpenIsNoneAndReportedOnce) {
    FontCopy copy;
    SdlTtfFont font(copy.dir.Path());
    eng::LogCapture log;
    EXPECT_EQ(font.Face("Broken", false, false, 20), 0u);
    EXPECT_EQ(font.Face("Broken", false, false, 20), 0u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].rfind(
                  "SdlTtfFont::Face(): cannot open " + copy.dir.File("Broken.ttf") + ": ", 0),
              0u)
        << log.Lines()[0];
}

TEST(SdlTtfFont, MeasuresAndRendersGlyphsForTheAtlas) {
    SdlTtfFont font("");
    ASSERT_TRUE(font.Ready()) << "no DejaVuSans.ttf (Debian's fonts-dejavu-core)";
    const eng::FontFace face = font.Face("", false, false, 24);
    const eng::FontMetrics m = font.Metrics(face);
    EXPECT_GT(m.ascent, 0);
    EXPECT_GT(m.descent, 0);
    EXPECT_GE(m.lineSkip, m.ascent + m.descent - 1);

    const eng::GlyphMetrics g = font.Glyph(face, U'M');
    EXPECT_GT(g.advance, 0);
    EXPECT_EQ(font.Measure(face, "M"), g.advance);
    EXPECT_GT(font.Measure(face, "MM"), font.Measure(face, "M"));
    EXPECT_EQ(font.Measure(face, ""), 0);

    // A letter is coverage at the face's full height, top row first; a space is blank.
    eng::GlyphBitmap b;
    ASSERT_TRUE(font.Render(face, U'M', b));
    EXPECT_GT(b.width, 0);
    EXPECT_GE(b.height, m.ascent);
    EXPECT_EQ(b.alpha.size(), static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
    EXPECT_GT(Ink(b), 0);
    long top = 0;
    for (int x = 0; x < b.width; ++x)
        top += b.alpha[static_cast<size_t>(x)];
    EXPECT_EQ(top, 0) << "the line's top row is above the capital";
    ASSERT_TRUE(font.Render(face, U' ', b));
    EXPECT_EQ(b.alpha.size(), static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
    EXPECT_EQ(Ink(b), 0);
}

TEST(SdlTtfFont, AFaceItDoesNotHaveAnswersNothing) {
    SdlTtfFont font("");
    for (eng::FontFace face : {0u, 9999u}) {
        SCOPED_TRACE(face);
        const eng::FontMetrics m = font.Metrics(face);
        EXPECT_EQ(m.ascent + m.descent + m.lineSkip, 0);
        EXPECT_EQ(font.Glyph(face, U'M').advance, 0);
        EXPECT_EQ(font.Kerning(face, U'A', U'V'), 0);
        EXPECT_EQ(font.Measure(face, "MW"), 0);
        eng::GlyphBitmap b;
        b.width = b.height = 3;
        EXPECT_FALSE(font.Render(face, U'M', b));
        EXPECT_EQ(b.width, 0);
    }
}

}  // namespace
