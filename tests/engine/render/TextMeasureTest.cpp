// Text layout for growing boxes, over a block font (each letter 0.6 of the size wide, lines
// one size apart): words wider than the box break after a hyphen or between letters, the
// measure counts every line even where drawing cuts them, and a new text scale lays a label out
// again.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Font.h"
#include "engine/render/FontTextMeasurer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"

namespace {

class BlockFont final : public eng::FontSource {
  public:
    bool Ready() const override { return true; }
    eng::FontFace Face(std::string_view, bool, bool, int px) override {
        return static_cast<eng::FontFace>(px);
    }
    eng::FontMetrics Metrics(eng::FontFace f) override {
        const int px = static_cast<int>(f);
        return {px * 8 / 10, px * 2 / 10, px};
    }
    eng::GlyphMetrics Glyph(eng::FontFace f, char32_t) override {
        return {0, static_cast<int>(f) * 6 / 10};
    }
    int Kerning(eng::FontFace, char32_t, char32_t) override { return 0; }
    int Measure(eng::FontFace f, std::string_view s) override {
        int letters = 0;  // UTF-8 letters, not bytes
        for (unsigned char c : s)
            letters += (c & 0xC0) != 0x80;
        return letters * (static_cast<int>(f) * 6 / 10);
    }
    bool Render(eng::FontFace f, char32_t, eng::GlyphBitmap& out) override {
        out.width = static_cast<int>(f) / 2;
        out.height = static_cast<int>(f);
        out.alpha.assign(static_cast<size_t>(out.width * out.height), 255);
        return true;
    }
};

struct Labels : ::testing::Test {
    test::TestWorld world;
    std::shared_ptr<BlockFont> font = std::make_shared<BlockFont>();
    eng::ui::Canvas* canvas = nullptr;

    void SetUp() override {
        world.SetScreen(400, 300);
        canvas = world.Create("Canvas")->Add<eng::ui::Canvas>();
    }
    // A label 60 wide (ten letters of size 10) and 20 high.
    eng::ui::Text* Label(const std::string& text) {
        eng::SceneObject* go = world.Create("Label", &canvas->transform());
        eng::ui::RectLayout::Of(*go).Set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {60, 20});
        auto* t = go->Add<eng::ui::Text>();
        t->text = text;
        t->fontSize = 10;
        world.Step();
        return t;
    }
    eng::ui::TextRoom Room(eng::ui::Text* t) { return eng::FontTextMeasurer(font).Measure(*t); }
};

}  // namespace

TEST_F(Labels, AWordWiderThanTheBoxBreaksAfterAHyphenElseBetweenLetters) {
    struct Case {
        const char* text;
        int lines;
        float widest;  // letters x 6
    };
    const Case cases[] = {
        {"short one", 1, 54},
        {"Leder-Arbeit", 2, 36},  // "Leder-" and "Arbeit", not "Leder-Arbe" and "it"
        {"abcdefghijklmnopqrstuvwxy", 3, 60},
        {"ääääääääääää", 2, 60},  // letters, never bytes, are cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const eng::ui::TextRoom room = Room(Label(c.text));
        ASSERT_TRUE(room.measured);
        EXPECT_FLOAT_EQ(room.widestLine, c.widest);
        EXPECT_FLOAT_EQ(room.height, static_cast<float>(c.lines) * 10);
    }
}

TEST_F(Labels, TheMeasureCountsTheLinesDrawingCuts) {
    eng::ui::Text* t = Label("one two three four five six");
    EXPECT_EQ(t->verticalOverflow, eng::ui::VerticalOverflow::Truncate);
    // "one two", "three four", "five six": three lines in a box two high.
    EXPECT_FLOAT_EQ(Room(t).height, 30);
    eng::ui::SetTextScale(2);
    // Twice the size: five letters a line, one word each.
    EXPECT_FLOAT_EQ(Room(t).height, 6 * 20);
}

TEST_F(Labels, ANewTextScaleLaysTheLabelOutAgain) {
    eng::UiAtlas atlas;
    eng::TextLayout layout(font.get(), atlas);
    eng::ui::Text* t = Label("abc");
    const eng::ui::Rect rect = eng::ui::RectLayout::Of(t->sceneObject()).LocalRect();
    const float normal =
        layout.Layout(*t, rect, 1, 1).front().y1 - layout.Layout(*t, rect, 1, 1).front().y0;
    eng::ui::SetTextScale(1.5f);
    const auto& glyphs = layout.Layout(*t, rect, 1, 2);
    ASSERT_FALSE(glyphs.empty());
    EXPECT_EQ(layout.Relayouts(), 2u);
    EXPECT_FLOAT_EQ(glyphs.front().y1 - glyphs.front().y0, normal * 1.5f);
}
