#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Check.h"

namespace eng {

namespace {

constexpr int kMaxPixelSize = 400;    // bigger labels are drawn at this size
constexpr int64_t kKeepFrames = 600;  // an unused layout or piece lives this long
constexpr int64_t kEvictEvery = 60;

// The next code point of UTF-8 text; a broken sequence gives U+FFFD and moves on by one byte.
char32_t NextCodepoint(const std::string& s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((c >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<size_t>(len);
    return cp;
}

struct PieceText {
    size_t run;
    std::string text;
    float width = 0;  // local units
};

struct Line {
    std::vector<PieceText> pieces;
    float width = 0;
    float ascent = 0, descent = 0, skip = 0;  // local units
};

// The height of every line up to the last with something on it (empty lines at the end show
// nothing), in local units.
float NeededHeight(const std::vector<Line>& lines, float lineSpacing) {
    size_t last = lines.size() - 1;
    while (last > 0 && lines[last].pieces.empty())
        --last;
    float needed = 0;
    for (size_t li = 1; li <= last; ++li)
        needed += lines[li - 1].skip * lineSpacing;
    return needed + lines[last].ascent + lines[last].descent;
}

// Cuts a word wider than `width` into pieces that each fit it: after the last hyphen that keeps
// a piece within the width, else before the letter that would not fit (at least one letter a
// piece). Letters are UTF-8 sequences, never cut.
template <class Measure>
std::vector<std::string> SplitWord(const std::string& word, float width, Measure measure) {
    std::vector<std::string> parts;
    std::string current;
    size_t hyphen = std::string::npos;  // just after the last hyphen in `current`
    size_t i = 0;
    while (i < word.size()) {
        size_t n = 1;
        while (i + n < word.size() && (static_cast<unsigned char>(word[i + n]) & 0xC0) == 0x80)
            ++n;
        const std::string letter = word.substr(i, n);
        if (!current.empty() && measure(current + letter) > width + 0.01f) {
            const size_t cut = hyphen != std::string::npos ? hyphen : current.size();
            parts.push_back(current.substr(0, cut));
            current.erase(0, cut);
            hyphen = std::string::npos;
        }
        current += letter;
        if (letter == "-") hyphen = current.size();
        i += n;
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

// The label's runs broken into lines `width` wide (local units) at `scale` pixels per unit,
// each with its metrics; false when there is nothing to lay out (no runs, no face).
template <class RunFont>
bool BreakLines(FontSource* fonts, const ui::Text& text, float width, float scale,
                std::vector<RunFont>& runFonts, std::vector<Line>& lines) {
    const auto& runs = text.Runs();
    if (runs.empty() || !(scale > 1e-4f)) return false;

    runFonts.clear();
    for (const ui::TextRun& r : runs) {
        int px =
            std::clamp(static_cast<int>(std::lround(text.RunSize(r) * scale)), 1, kMaxPixelSize);
        bool bold = text.RunBold(r), italic = text.RunItalic(r);
        FontFace face = fonts->Face(text.font, bold, italic, px);
        if (!face) return false;
        FontMetrics m = fonts->Metrics(face);
        runFonts.push_back(
            {face,
             text.font + '|' + std::to_string(px) + '|' + (bold ? 'b' : '-') + (italic ? 'i' : '-'),
             static_cast<float>(m.ascent) / scale, static_cast<float>(m.descent) / scale,
             static_cast<float>(m.lineSkip) / scale});
    }
    auto measure = [&](size_t run, const std::string& s) {
        return static_cast<float>(fonts->Measure(runFonts[run].face, s)) / scale;
    };

    // Break into lines: hard breaks at '\n', soft ones at spaces when wrapping.
    bool wrap = text.horizontalOverflow == ui::HorizontalOverflow::Wrap;
    lines.assign(1, Line{});
    auto add = [&](size_t run, const std::string& s, float w) {
        Line& ln = lines.back();
        if (!ln.pieces.empty() && ln.pieces.back().run == run) {
            ln.pieces.back().text += s;
            ln.pieces.back().width += w;
        } else {
            ln.pieces.push_back({run, s, w});
        }
        ln.width += w;
    };
    auto trimTrailingSpaces = [&](Line& ln) {
        while (!ln.pieces.empty()) {
            PieceText& p = ln.pieces.back();
            size_t end = p.text.find_last_not_of(' ');
            if (end == p.text.size() - 1) break;
            std::string kept = end == std::string::npos ? std::string() : p.text.substr(0, end + 1);
            float w = kept.empty() ? 0 : measure(p.run, kept);
            ln.width -= p.width - w;
            if (kept.empty()) {
                ln.pieces.pop_back();
            } else {
                p.text = kept;
                p.width = w;
                break;
            }
        }
    };
    bool softBroken = false;
    for (size_t ri = 0; ri < runs.size(); ++ri) {
        const std::string& s = runs[ri].text;
        size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '\n') {
                lines.emplace_back();
                softBroken = false;
                ++i;
                continue;
            }
            bool space = s[i] == ' ';
            size_t j = i;
            while (j < s.size() && s[j] != '\n' && (s[j] == ' ') == space)
                ++j;
            std::string tok = s.substr(i, j - i);
            i = j;
            if (space && softBroken && lines.back().pieces.empty()) continue;
            // A word wider than a whole line breaks after a hyphen, else between letters, so
            // nothing runs out of the box.
            std::vector<std::string> parts;
            if (!space && wrap && measure(ri, tok) > width + 0.01f)
                parts = SplitWord(tok, width,
                                  [&](const std::string& part) { return measure(ri, part); });
            else
                parts.push_back(std::move(tok));
            for (const std::string& part : parts) {
                float w = measure(ri, part);
                if (!space && wrap && !lines.back().pieces.empty() &&
                    lines.back().width + w > width + 0.01f) {
                    trimTrailingSpaces(lines.back());
                    lines.emplace_back();
                    softBroken = true;
                }
                add(ri, part, w);
                if (!space) softBroken = false;
            }
        }
    }

    // Line metrics; an empty line takes the label's own size.
    for (Line& ln : lines) {
        for (const PieceText& p : ln.pieces) {
            ln.ascent = std::max(ln.ascent, runFonts[p.run].ascent);
            ln.descent = std::max(ln.descent, runFonts[p.run].descent);
            ln.skip = std::max(ln.skip, runFonts[p.run].skip);
        }
        if (ln.pieces.empty()) {
            ln.ascent = runFonts[0].ascent;
            ln.descent = runFonts[0].descent;
            ln.skip = runFonts[0].skip;
        }
    }
    return true;
}

}  // namespace

bool TextLayout::Fresh(const Label& l, const ui::Text& t, const ui::Rect& rect, float scale) const {
    return l.made && l.atlasGeneration == atlas_.Generation() && l.scale == scale &&
           l.rect == rect && l.fontSize == t.fontSize && l.textScale == t.Scale() &&
           l.style == t.fontStyle && l.alignment == t.alignment &&
           l.horizontal == t.horizontalOverflow && l.vertical == t.verticalOverflow &&
           l.lineSpacing == t.lineSpacing && l.rich == t.richText && l.text == t.text &&
           l.font == t.font;
}

const std::vector<LaidGlyph>& TextLayout::Layout(const ui::Text& text, const ui::Rect& rect,
                                                 float scale, int64_t frame) {
    Label& l = labels_[&text];
    l.used = frame;
    if (!Fresh(l, text, rect, scale)) {
        ++relayouts_;
        Make(l, text, rect, scale, frame);
    }
    for (Piece* p : l.pieces)
        p->used = frame;
    return l.glyphs;
}

TextFit TextLayout::Fit(const ui::Text& text, const ui::Rect& rect, float scale, int64_t frame) {
    Layout(text, rect, scale, frame);
    return labels_[&text].fit;
}

void TextLayout::EndFrame(int64_t frame) {
    if (frame % kEvictEvery != 0) return;
    // Labels first: a label kept holds its pieces, and was drawn no earlier than they were.
    std::erase_if(labels_,
                  [frame](const auto& kv) { return frame - kv.second.used > kKeepFrames; });
    std::erase_if(pieces_,
                  [frame](const auto& kv) { return frame - kv.second.used > kKeepFrames; });
}

TextLayout::Piece* TextLayout::Shape(const RunFont& font, const std::string& text, int64_t frame) {
    std::string key = font.key + '\x1f' + text;
    auto it = pieces_.find(key);
    if (it != pieces_.end()) {
        it->second.used = frame;
        return &it->second;
    }
    Piece& p = pieces_[key];
    p.used = frame;
    int pen = 0;
    char32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        char32_t cp = NextCodepoint(text, i);
        if (prev) pen += fonts_->Kerning(font.face, prev, cp);
        const uint64_t gk = (static_cast<uint64_t>(font.face) << 32) | cp;
        if (!atlas_.HasGlyph(gk)) {
            const bool drawn = fonts_->Render(font.face, cp, bitmap_);
            atlas_.Glyph(gk, drawn ? &bitmap_ : nullptr);
        }
        const GlyphMetrics gm = fonts_->Glyph(font.face, cp);
        p.glyphs.push_back({pen - std::max(0, -gm.minX), gk});
        pen += gm.advance;
        prev = cp;
    }
    return &p;
}

void TextLayout::Make(Label& l, const ui::Text& text, const ui::Rect& rect, float scale,
                      int64_t frame) {
    l.text = text.text;
    l.font = text.font;
    l.fontSize = text.fontSize;
    l.textScale = text.Scale();
    l.style = text.fontStyle;
    l.alignment = text.alignment;
    l.horizontal = text.horizontalOverflow;
    l.vertical = text.verticalOverflow;
    l.lineSpacing = text.lineSpacing;
    l.rich = text.richText;
    l.rect = rect;
    l.scale = scale;
    l.atlasGeneration = atlas_.Generation();
    l.made = true;
    l.glyphs.clear();
    l.pieces.clear();
    l.fit = TextFit{};

    if (!fonts_ || !fonts_->Ready()) {
        if (!warned_) GS_LOG_HERE("no font found (DejaVuSans.ttf); labels are not drawn");
        warned_ = true;
        return;
    }
    if (text.Runs().empty()) {  // nothing to show fits anywhere
        l.fit.measured = l.fit.fits = true;
        return;
    }
    std::vector<Line> lines;
    if (!BreakLines(fonts_, text, rect.width, scale, runFonts_, lines)) return;

    // Lines that do not fit the height are dropped when truncating (at least the first stays
    // out too if even it does not fit).
    bool truncate = text.verticalOverflow == ui::VerticalOverflow::Truncate;
    size_t shown = 0;
    float total = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        float advance = li == 0 ? 0 : lines[li - 1].skip * text.lineSpacing;
        float bottom = total + advance + lines[li].ascent + lines[li].descent;
        if (truncate && bottom > rect.height + 0.5f / scale) break;
        total += advance;
        shown = li + 1;
    }
    // The fit: the widest line, and the height of every line up to the last with something on
    // it (empty lines at the end show nothing).
    TextFit& fit = l.fit;
    fit.measured = true;
    fit.lines = static_cast<int>(lines.size());
    fit.shownLines = static_cast<int>(shown);
    for (const Line& ln : lines)
        fit.widestLine = std::max(fit.widestLine, ln.width * scale);
    fit.neededHeight = NeededHeight(lines, text.lineSpacing) * scale;
    fit.boxWidth = rect.width * scale;
    fit.boxHeight = rect.height * scale;
    fit.fits = fit.widestLine <= fit.boxWidth + 0.5f && fit.neededHeight <= fit.boxHeight + 0.5f;

    if (shown == 0) return;
    float height = total + lines[shown - 1].ascent + lines[shown - 1].descent;

    int anchor = static_cast<int>(text.alignment);
    float hx = static_cast<float>(anchor % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
    int row = anchor / 3;                              // 0 upper, 1 middle, 2 lower
    float top = rect.y + rect.height;
    if (row == 1) top = rect.y + (rect.height + height) * 0.5f;
    if (row == 2) top = rect.y + height;

    // Every glyph is drawn at the face's full height with the pen at its origin, the way a
    // rendered line would place it.
    float lineTop = top;
    for (size_t li = 0; li < shown; ++li) {
        const Line& ln = lines[li];
        if (li > 0) lineTop -= lines[li - 1].skip * text.lineSpacing;
        float baseline = lineTop - ln.ascent;
        float x = rect.x + (rect.width - ln.width) * hx;
        for (const PieceText& p : ln.pieces) {
            const RunFont& rf = runFonts_[p.run];
            Piece* shaped = Shape(rf, p.text, frame);
            l.pieces.push_back(shaped);
            for (const ShapedGlyph& g : shaped->glyphs) {
                UiAtlas::Region uv = atlas_.Glyph(g.key, nullptr);
                if (!uv.Valid()) continue;
                const float w = (uv.u1 - uv.u0) * UiAtlas::kPageSize / scale;
                const float h = (uv.v1 - uv.v0) * UiAtlas::kPageSize / scale;
                const float x0 = x + static_cast<float>(g.left) / scale;
                const float y1 = baseline + rf.ascent, y0 = y1 - h;
                l.glyphs.push_back({x0, y0, x0 + w, y1, uv, static_cast<uint32_t>(p.run)});
            }
            x += p.width;
        }
    }
}

ui::TextRoom TextLayout::Measure(FontSource* fonts, const ui::Text& text, const ui::Rect& rect,
                                 float scale) {
    if (!fonts || !fonts->Ready()) return {};
    std::vector<RunFont> runFonts;
    std::vector<Line> lines;
    if (!BreakLines(fonts, text, rect.width, scale, runFonts, lines))
        return {true, 0, 0};  // nothing to show takes no room
    ui::TextRoom room{true, 0, NeededHeight(lines, text.lineSpacing)};
    for (const Line& ln : lines)
        room.widestLine = std::max(room.widestLine, ln.width);
    return room;
}

}  // namespace eng
