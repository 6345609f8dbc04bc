// The registered pictures: one per catalogue item, the flags of the offered languages, the
// outcome, overlay and interface sprites, and what each must show.

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>

#include <cmath>
#include <set>
#include <string>

#include "CatalogueFile.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "game/scene/art/Art.h"
#include "game/scene/art/ArtFacts.h"
#include "game/scene/art/AssetNames.h"
#include "game/scene/art/Painter.h"
#include "game/scene/art/Palette.h"
#include "game/scene/art/Pictures.h"

namespace {

using eng::Rgba;

// Share of a texture's pixels that are mostly opaque.
float Opaque(const eng::Texture& t) {
    // Walks the alpha bytes only, starting at 3 in steps of 4. The result is divided by width
    // times height, so the texture must not be empty.
    size_t n = 0;
    for (size_t i = 3; i < t.pixels.size(); i += 4)
        n += t.pixels[i] > 128;
    return static_cast<float>(n) / static_cast<float>(t.width * t.height);
}

// Mean absolute difference of two same-sized textures, 0 to 255.
float Difference(const eng::Texture& a, const eng::Texture& b) {
    // Textures of unequal size count as completely different, which also keeps the loop below from
    // reading past the shorter one.
    if (a.pixels.size() != b.pixels.size()) return 255;
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        sum += std::abs(static_cast<int>(a.pixels[i]) - static_cast<int>(b.pixels[i]));
    return static_cast<float>(sum / static_cast<double>(a.pixels.size()));
}

Rgba At(const eng::Texture& t, int x, int y) {
    // Row 0 is the bottom row. There is no range check, so callers keep x and y inside the
    // texture; bytes are scaled to 0 to 1.
    const uint8_t* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// The registry is filled once for the whole suite and shared by its tests through a static
// pointer, so a test must only read from it. A change made in one would be seen by those that run
// later.
class Pictures : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        registry = new eng::AssetRegistry;
        art::RegisterPictures(*registry, arttest::FactsFromCatalogue());
    }
    static void TearDownTestSuite() {
        delete registry;
        registry = nullptr;
    }
    static eng::AssetRegistry* registry;
};
eng::AssetRegistry* Pictures::registry = nullptr;

}  // namespace

TEST_F(Pictures, EveryCatalogueItemHasItsPicture) {
    auto items = arttest::CatalogueItems();
    // Without a lower bound an empty catalogue would skip the loop and the test would pass having
    // checked nothing.
    ASSERT_GE(items.size(), 20u);
    for (const arttest::Item& item : items) {
        std::string name = art::ItemSpriteName(item.type, item.id);
        SCOPED_TRACE(name);
        auto sprite = registry->FindSprite(name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->name, name);
        ASSERT_NE(sprite->texture, nullptr);
        ASSERT_TRUE(sprite->texture->Valid());
        EXPECT_EQ(sprite->texture->width, art::kItemPictureSize);
        // The texture registered under the item's name must be the very object the sprite holds,
        // not an equal copy.
        EXPECT_EQ(registry->FindTexture(name), sprite->texture);
        // A picture, not an empty or a filled square.
        float opaque = Opaque(*sprite->texture);
        EXPECT_GT(opaque, 0.2f);
        EXPECT_LT(opaque, 0.95f);
        // The sprite is 1 unit wide whatever its pixel size, so changing the picture's resolution
        // must not change how large it appears.
        EXPECT_NEAR(sprite->Size().x, 1.0f, 1e-4f);
    }
}

TEST_F(Pictures, ItemsOfACategoryLookDifferent) {
    for (LoadoutObjectType type :
         {LoadoutObjectType::EyeGear, LoadoutObjectType::HandGear, LoadoutObjectType::HeadGear,
          LoadoutObjectType::GrinderDisc, LoadoutObjectType::GrindingObject,
          LoadoutObjectType::Grinder, LoadoutObjectType::Pose}) {
        auto items = arttest::ItemsOf(type);
        // Starting b at a + 1 visits each pair once and never compares an item with itself. Items
        // of different categories are not compared.
        for (size_t a = 0; a < items.size(); ++a)
            for (size_t b = a + 1; b < items.size(); ++b) {
                auto ta = registry->FindTexture(art::ItemSpriteName(type, items[a].id));
                auto tb = registry->FindTexture(art::ItemSpriteName(type, items[b].id));
                ASSERT_TRUE(ta && tb);
                // The mean runs over all bytes, including background that both pictures share, so
                // even a clear difference in the drawing gives a small number. Hence 2 out of 255.
                EXPECT_GT(Difference(*ta, *tb), 2.0f) << ta->name << " and " << tb->name;
            }
    }
}

TEST_F(Pictures, ADiscPrintsItsRatingSoEachRatingLooksDifferent) {
    // The two labels differ only in their second value. The low one is painted twice to show that
    // the same label gives the same bytes each time.
    art::DiscLabel low{0, 7600, 125}, high{0, 15300, 125};
    auto a = art::PaintDisc(low), b = art::PaintDisc(high), again = art::PaintDisc(low);
    EXPECT_EQ(a->pixels, again->pixels);
    // Same disc but for its printed number (and its speed stripe): the numbers differ.
    EXPECT_GT(Difference(*a, *b), 2.0f);
    // The number sits above the hub; the rim and the hole are the same on both.
    auto numberBand = [](const eng::Texture& t) {
        // Collects the red byte of rows 160 to 204 and columns 40 to 215. With the bottom row
        // first and the hub at row 128, these rows lie above the hub.
        std::vector<uint8_t> band;
        for (int y = 160; y < 205; ++y)
            for (int x = 40; x < 216; ++x)
                band.push_back(t.pixels[(static_cast<size_t>(y) * t.width + x) * 4]);
        return band;
    };
    EXPECT_NE(numberBand(*a), numberBand(*b));
    EXPECT_FLOAT_EQ(At(*a, 128, 128).a, 0.0f);  // the arbor hole
    EXPECT_EQ(At(*a, 128, 4).a, At(*b, 128, 4).a);
}

TEST_F(Pictures, FlagsAreTheResourcesLanguages) {
    std::vector<std::string> languages = arttest::Languages();
    ASSERT_EQ(languages.size(), 7u);
    // Compares whole lists, so the order of the names must match as well as the names themselves.
    EXPECT_EQ(art::FlagNames(), languages);
    std::vector<std::shared_ptr<const eng::Texture>> flags;
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        auto sprite = registry->FindSprite(language);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->name, language);
        EXPECT_EQ(sprite->texture->width, art::kFlagWidth);
        EXPECT_EQ(sprite->texture->height, art::kFlagHeight);
        // Up to a fifth of the flag may be clear.
        EXPECT_GT(Opaque(*sprite->texture), 0.8f);
        flags.push_back(sprite->texture);
    }
    // Seven flags make 21 pairs. The limit is higher than for items because flags differ in large
    // areas of colour.
    for (size_t a = 0; a < flags.size(); ++a)
        for (size_t b = a + 1; b < flags.size(); ++b)
            EXPECT_GT(Difference(*flags[a], *flags[b]), 10.0f) << languages[a] << languages[b];
}

TEST_F(Pictures, FlagsShowTheirColoursWhereTheyBelong) {
    struct Case {
        const char* language;
        float u, v;  // fractions of the flag, from the bottom-left
        Rgba want;
    };
    // Points are chosen inside one plain area of each flag. German at v = 0.85 is the black top
    // band and at 0.15 the gold bottom one, which also catches a flag stored upside down. The
    // Portuguese entry expects green near the left edge and blue in the centre, as on the flag of
    // Brazil.
    const Case cases[] = {
        {"German", 0.5f, 0.85f, {0, 0, 0, 1}},
        {"German", 0.5f, 0.15f, {1, 0.81f, 0, 1}},
        {"French", 0.15f, 0.5f, {0, 0.33f, 0.64f, 1}},
        {"Italian", 0.85f, 0.5f, {0.81f, 0.17f, 0.22f, 1}},
        {"Russian", 0.5f, 0.5f, {0, 0.22f, 0.65f, 1}},
        {"Portuguese", 0.1f, 0.5f, {0, 0.61f, 0.23f, 1}},
        {"Portuguese", 0.5f, 0.5f, {0, 0.15f, 0.46f, 1}},
        {"English", 0.5f, 0.5f, {0.78f, 0.06f, 0.18f, 1}},
        {"English", 0.3f, 0.15f, {0, 0.13f, 0.41f, 1}},
        {"Spanish", 0.8f, 0.5f, {0.95f, 0.75f, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " at " + std::to_string(c.u) + "," +
                     std::to_string(c.v));
        auto t = registry->FindTexture(c.language);
        ASSERT_NE(t, nullptr);
        // Fractions are cut down to a whole pixel, so u and v must stay below 1 to remain inside
        // the texture.
        Rgba p = At(*t, static_cast<int>(c.u * t->width), static_cast<int>(c.v * t->height));
        // Within a little of the flag's colour (the sheen lightens the top half).
        EXPECT_NEAR(p.r, c.want.r, 0.12f);
        EXPECT_NEAR(p.g, c.want.g, 0.12f);
        EXPECT_NEAR(p.b, c.want.b, 0.12f);
    }
}

TEST_F(Pictures, InterfaceSpritesAreAllThere) {
    std::set<std::string_view> seen;
    for (std::string_view name : art::InterfaceSpriteNames()) {
        SCOPED_TRACE(std::string(name));
        // insert() reports false for a name already in the set, so a name listed twice fails here.
        EXPECT_TRUE(seen.insert(name).second);
        auto sprite = registry->FindSprite(name);
        ASSERT_NE(sprite, nullptr);
        ASSERT_TRUE(sprite->texture->Valid());
        // The limit is low because an interface sprite may be a thin frame or a small mark on a
        // clear ground.
        EXPECT_GT(Opaque(*sprite->texture), 0.02f);
    }
    for (std::string_view name :
         {art::kFaceBreakSprite, art::kHandBreakSprite, art::kSuccessSprite})
        EXPECT_EQ(registry->FindTexture(name)->width, art::kOutcomePictureSize);
}

TEST_F(Pictures, TheAlertOverlayDiffersFromThePlainOneInShape) {
    auto alert = registry->FindTexture(art::kAlertOverlaySprite);
    auto plain = registry->FindTexture(art::kPlainOverlaySprite);
    ASSERT_TRUE(alert && plain);
    // Equal byte counts are required first, since the loop below uses one index for both textures.
    ASSERT_EQ(alert->pixels.size(), plain->pixels.size());
    // Pixels covered by one and clear in the other, whatever their colour.
    size_t onlyOne = 0;
    // Each alpha is reduced to covered or clear, and the inequality of the two counts the pixel
    // only when exactly one sprite covers it. Colour plays no part, so a mere recolouring of the
    // same shape would fail.
    for (size_t i = 3; i < alert->pixels.size(); i += 4)
        onlyOne += (alert->pixels[i] > 128) != (plain->pixels[i] > 128);
    EXPECT_GT(static_cast<float>(onlyOne) / static_cast<float>(alert->width * alert->height), 0.1f);
}

TEST_F(Pictures, TextOnTheSkinMeetsTheContrastRule) {
    using namespace art::palette;
    struct Pair {
        const char* what;
        Rgba text, back;
    };
    // Each text colour is paired with the ground it is set on. The 4.5 below is the WCAG AA
    // minimum for text of normal size; a changed palette colour must keep its pairs above it.
    const Pair pairs[] = {{"ink on a panel", kInk, kPaper},
                          {"soft ink on a panel", kInkSoft, kPaper},
                          {"ink on a slot", kInk, kPaperShade},
                          {"button text", kButtonText, kButton},
                          {"pressed button text", kButtonText, kButtonPressed},
                          {"text on the dark backdrop", kNightText, kNight},
                          {"the teal speed on a panel", kTeal, kPaper}};
    for (const Pair& p : pairs)
        EXPECT_GE(Contrast(p.text, p.back), 4.5f) << p.what;
    // And on the painted sprites themselves, in the middle of their faces.
    auto panel = registry->FindTexture(art::kPanelSprite);
    auto button = registry->FindTexture(art::kButtonSprite);
    // The palette constants alone don't show shading added while painting, so the middle texel of
    // the finished sprite is measured too.
    EXPECT_GE(Contrast(kInk, At(*panel, panel->width / 2, panel->height / 2)), 4.5f);
    EXPECT_GE(Contrast(kButtonText, At(*button, button->width / 2, button->height / 2)), 4.5f);
    // Pins the scale of the ratio: white on black is (1 + 0.05) / (0 + 0.05) = 21, the highest
    // value there is.
    EXPECT_NEAR(Contrast(Rgba::White(), Rgba::Black()), 21.0f, 0.01f);
}

TEST_F(Pictures, TheNameplatePrintsTheSpeed) {
    for (int32_t rpm : arttest::FactsFromCatalogue().grinderSpeeds) {
        SCOPED_TRACE(rpm);
        auto t = registry->FindTexture(art::NameplateTextureName(rpm));
        ASSERT_NE(t, nullptr);
        // The nameplate texture must keep a 2 to 1 shape at every speed.
        EXPECT_EQ(t->width, 2 * t->height);
    }
    // Painted directly and not looked up, so these two speeds need not be in the catalogue.
    EXPECT_GT(Difference(*art::PaintNameplate(2800), *art::PaintNameplate(11500)), 2.0f);
    EXPECT_NE(registry->FindTexture(art::kLoadoutButtonTexture), nullptr);
}

// Each text painted on `paint`'s picture against what it stands on there: the worst contrast
// of its ink with the picture's texels under its strokes (painted again without the texts).
struct TextOnPicture {
    std::string text;
    // Starts at the highest possible contrast and is only ever lowered. A text for which no texel
    // qualifies keeps 21.
    float worst = 21;
};
std::vector<TextOnPicture> TextsOn(const std::function<std::shared_ptr<eng::Texture>()>& paint) {
    // The probe isn't handed to paint(); it takes effect by being alive, so it must exist before
    // the first painting for its runs to be recorded.
    art::TextProbe with;
    auto full = paint();
    std::vector<art::TextProbe::Run> runs;
    std::shared_ptr<eng::Texture> bare;
    {
        // Passing true makes the painting leave its texts out. The inner block ends this probe as
        // soon as the bare picture is done.
        art::TextProbe without(true);
        bare = paint();
    }
    std::vector<TextOnPicture> out;
    for (const art::TextProbe::Run& run : with.runs) {
        // A shadow under a text is not a text.
        if (!run.solid || run.ink.a < 0.99f) continue;
        // Later changes to the run's contrast go to this copy, which starts with only the text
        // set.
        TextOnPicture t{run.text};
        // The run's box is in fractional texels. The + 1 takes in a last row or column that is
        // only partly covered, and the clamps keep a text that reaches over the border from
        // reading outside the texture.
        for (int y = std::max(0, static_cast<int>(run.y0));
             y < std::min(full->height, static_cast<int>(run.y1) + 1); ++y)
            for (int x = std::max(0, static_cast<int>(run.x0));
                 x < std::min(full->width, static_cast<int>(run.x1) + 1); ++x) {
                // The same texel with and without the texts; where they differ, a stroke was
                // drawn.
                const Rgba a = At(*full, x, y), b = At(*bare, x, y);
                // Where the bare picture is mostly clear there is no ground of its own to measure
                // against.
                if (b.a < 0.5f) continue;
                // Both distances add up the three colour channels. For black ink on white the full
                // distance is 3, so a texel darkened to 0.4 has moved 1.8, more than the half of
                // 1.5, and counts as under a stroke. One at 0.7 has moved 0.9 and is skipped as a
                // soft edge. The contrast is then taken from the pure ink and the bare ground, not
                // from the blended texel.
                const float inkFromBack = std::abs(run.ink.r - b.r) + std::abs(run.ink.g - b.g) +
                                          std::abs(run.ink.b - b.b);
                const float drawn = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                // Under the strokes (at least half covered).
                if (inkFromBack > 0.02f && drawn > 0.5f * inkFromBack)
                    t.worst = std::min(t.worst, art::palette::Contrast(run.ink, b));
            }
        out.push_back(t);
    }
    return out;
}

TEST(PictureTexts, EveryTextOnAPictureReadsAgainstWhatItStandsOn) {
    const art::ArtFacts facts = arttest::FactsFromCatalogue();
    // Holds a label for failure messages and a function that paints the picture afresh, because
    // TextsOn has to paint each one twice.
    std::vector<std::pair<std::string, std::function<std::shared_ptr<eng::Texture>()>>> pictures;
    for (const art::DiscLabel& disc : facts.discs)
        pictures.push_back(
            {"disc " + std::to_string(disc.rpm), [disc] { return art::PaintDisc(disc); }});
    for (size_t i = 0; i < facts.grinderSpeeds.size(); ++i) {
        // The lambdas run only after this loop has ended, so they capture the speed and the index
        // by value.
        const int32_t rpm = facts.grinderSpeeds[i];
        pictures.push_back(
            {"nameplate " + std::to_string(rpm), [rpm] { return art::PaintNameplate(rpm); }});
        // The dial needs the position of the speed in the list as well as the speed itself.
        pictures.push_back({"speed " + std::to_string(rpm), [i, rpm] {
                                return art::PaintGrinderSpeed(static_cast<int32_t>(i), rpm);
                            }});
    }
    // Counted so that the total can be checked at the end: a text the probe didn't record would
    // otherwise drop out of the contrast check unnoticed.
    size_t texts = 0;
    for (const auto& [name, paint] : pictures)
        for (const TextOnPicture& t : TextsOn(paint)) {
            ++texts;
            EXPECT_GE(t.worst, 4.5f) << name << ": '" << t.text << "'";
        }
    // Every disc prints five texts, every nameplate three, every dial two.
    EXPECT_EQ(texts, facts.discs.size() * 6 + facts.grinderSpeeds.size() * 5);
}

TEST(PictureTexts, NumbersAreGroupedWithAThinSpace) {
    EXPECT_EQ(art::GroupedDigits(12250), "12\u2009250");
    EXPECT_EQ(art::GroupedDigits(950), "950");
    EXPECT_EQ(art::GroupedDigits(1234567), "1\u2009234\u2009567");
    // Narrower than a space, wider than nothing, and drawn as no ink.
    art::TextStyle style;
    // Only the separator differs between the compared strings, so the order of the widths is the
    // order of thin space, full space and no space.
    EXPECT_LT(art::Painter::TextWidth("12\u2009250", style),
              art::Painter::TextWidth("12 250", style));
    EXPECT_GT(art::Painter::TextWidth("12\u2009250", style),
              art::Painter::TextWidth("12250", style));
}

TEST(PicturesUnknown, AnUnknownIdGetsAPlaceholderAndALogLine) {
    eng::LogCapture log;
    auto t = art::PaintGlove(7);
    // The placeholder still carries the name built from the type and the requested id.
    EXPECT_EQ(t->name, "Item/HandGear/7");
    EXPECT_TRUE(t->Valid());
    EXPECT_TRUE(log.Contains("art::PaintGlove(): no picture for HandGear id 7"));
    // For the flag and the interface picture only the log line is checked, which must quote the
    // unknown name.
    auto f = art::PaintFlag("Klingon");
    EXPECT_TRUE(log.Contains("art::PaintFlag(): no flag for 'Klingon'"));
    auto u = art::PaintInterface("UI/Nothing");
    EXPECT_TRUE(log.Contains("art::PaintInterface(): no picture named 'UI/Nothing'"));
}
