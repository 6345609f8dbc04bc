#pragma once
// Label layout for the draw list: lines broken at '\n' and, when wrapping, at spaces inside the
// label's rectangle, placed by its alignment, cut when truncating; each run's glyphs from the UI
// atlas. A label's finished layout is kept and made again only when its text, font, size,
// style, alignment, overflow, spacing, rectangle or pixel scale changes (or the atlas started
// afresh), so a steady frame lays out nothing, renders no glyph and asks the font nothing.
// Shaped pieces (a run of text in one face) are kept too, shared by labels.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/UiAtlas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"

namespace eng {

// One glyph of a laid-out label, in the label's local units.
struct LaidGlyph {
    float x0, y0, x1, y1;
    UiAtlas::Region uv;
    uint32_t run;  // which of the label's runs (for its colour)
};

// How a label's text lays out in its rectangle, in pixels: it fits when every line stays
// within the width (a word wider than the box runs over) and every line with something on it
// within the height (truncation would drop the rest).
struct TextFit {
    bool measured = false;  // false without a font
    bool fits = false;
    int lines = 0, shownLines = 0;
    float widestLine = 0, neededHeight = 0;
    float boxWidth = 0, boxHeight = 0;
};

class TextLayout {
  public:
    TextLayout(FontSource* fonts, UiAtlas& atlas) : fonts_(fonts), atlas_(atlas) {}

    // The glyphs of `text` over `rect` at `scale` pixels per local unit; empty when nothing
    // shows (no font, no room, a zero scale). Valid until the next call for this label.
    const std::vector<LaidGlyph>& Layout(const ui::Text& text, const ui::Rect& rect, float scale,
                                         int64_t frame);
    // How the layout Layout makes fits the rectangle (laid out first when needed).
    TextFit Fit(const ui::Text& text, const ui::Rect& rect, float scale, int64_t frame);
    // The room `text` takes over `rect` at `scale`, wrapped as Layout wraps it but not cut: the
    // widest line and the height of every line, in local units. Not measured without a font.
    static ui::TextRoom Measure(FontSource* fonts, const ui::Text& text, const ui::Rect& rect,
                                float scale);
    // Lets go of labels and pieces not drawn for a while.
    void EndFrame(int64_t frame);
    // Shaped pieces kept (each a run of text in one face).
    size_t CachedPieces() const { return pieces_.size(); }
    // Label layouts made again, since the start (for tests and benchmarks).
    uint64_t Relayouts() const { return relayouts_; }

  private:
    struct ShapedGlyph {
        int left;  // pixels from the piece's start to the bitmap's left edge
        uint64_t key;
    };
    struct Piece {
        std::vector<ShapedGlyph> glyphs;
        int64_t used = 0;
    };
    struct Label {
        // What the layout was made from.
        std::string text, font;
        float fontSize = 0, textScale = 1, lineSpacing = 0, scale = 0;
        ui::FontStyle style{};
        ui::TextAlign alignment{};
        ui::HorizontalOverflow horizontal{};
        ui::VerticalOverflow vertical{};
        bool rich = false;
        ui::Rect rect;
        uint64_t atlasGeneration = 0;
        bool made = false;
        // What it came to.
        std::vector<LaidGlyph> glyphs;
        TextFit fit;
        std::vector<Piece*> pieces;
        int64_t used = 0;
    };
    struct RunFont {
        FontFace face;
        std::string key;
        float ascent, descent, skip;
    };

    bool Fresh(const Label& l, const ui::Text& t, const ui::Rect& rect, float scale) const;
    void Make(Label& l, const ui::Text& t, const ui::Rect& rect, float scale, int64_t frame);
    Piece* Shape(const RunFont& font, const std::string& text, int64_t frame);

    FontSource* fonts_;
    UiAtlas& atlas_;
    std::unordered_map<const ui::Text*, Label> labels_;
    std::unordered_map<std::string, Piece> pieces_;
    GlyphBitmap bitmap_;  // reused for every glyph rendered
    std::vector<RunFont> runFonts_;
    uint64_t relayouts_ = 0;
    bool warned_ = false;
};

}  // namespace eng
