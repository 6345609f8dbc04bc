/*
 * Draws UI text labels as textured quads and measures whether they fit their boxes. Draw and
 * Measure both go through Lay, which picks a font per run, breaks the text into lines and works
 * out heights, so a fit report matches what appears on screen. Draw then turns each laid-out piece
 * into a texture, cached by font key and text, and hands the renderer one quad for it. Open fonts
 * stay until destruction, while EndFrame deletes textures that have gone unused. Drawing, EndFrame
 * and destruction make GL calls, so they need the current context that owns the textures.
 */
#include "engine/render/gl/GlText.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

// Lay applies the cap before it measures, so line breaks and reported sizes already use the capped
// font.
constexpr int kMaxPixelSize = 400;    // bigger labels are drawn at this size
constexpr int64_t kKeepFrames = 600;  // an unused text texture lives this long
// The cache is scanned only on multiples of this, so a texture can outlive kKeepFrames a little:
// one last used at frame 0 survives the scan at 600 (600 is not more than 600) and goes at 660.
constexpr int64_t kEvictEvery = 60;
// Indexed by bold + 2 * italic, so the order matters; entry 0 is also the file that makes a
// directory count as a font directory.
const char* const kFaceFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
                                   "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"};

// Only the regular face is required, since Font synthesizes missing variants from it. The
// error_code overload makes an unreadable path a plain false instead of an exception.
bool HasFont(const std::string& dir) {
    std::error_code ec;
    return !dir.empty() &&
           std::filesystem::is_regular_file(std::filesystem::path(dir) / kFaceFiles[0], ec);
}

struct Piece {
    // Index into the label's runs and equally into Laid::fonts, which holds one entry per run in
    // the same order.
    size_t run;
    std::string text;
    float width = 0;  // local units
};

struct Line {
    std::vector<Piece> pieces;
    float width = 0;
    float ascent = 0, descent = 0, skip = 0;  // local units
};

}  // namespace

struct RunFont {
    // Borrowed from Impl::fonts, which closes it; never close it through this struct.
    TTF_Font* font;
    std::string key;
    // In local units, with descent stored as a positive distance below the baseline.
    float ascent, descent, skip;
};

// A label broken into lines in its own units.
struct Laid {
    std::vector<RunFont> fonts;
    std::vector<Line> lines;
    size_t shown = 0;        // lines that fit the height (all of them when overflowing)
    float height = 0;        // of the shown lines
    float neededHeight = 0;  // of every line
    ui::Rect rect;
    float scale = 1;  // pixels per local unit
};

struct GlText::Impl {
    std::string dir;
    // Only Draw uses it, to keep the vectors' capacity; its contents are valid until the next
    // label is laid out.
    Laid laid;  // reused from label to label
    bool ttfUp = false;
    bool warned = false;
    std::set<std::string> unknownFonts;
    // Open fonts by face file and pixel size; the int is the synthetic style to apply.
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    // A zero tex marks a line that could not be rendered; it is cached like the others so the
    // attempt and its log line are not repeated every frame.
    struct Entry {
        GLuint tex = 0;
        int w = 0, h = 0;
        int64_t used = 0;
    };
    // A map keeps its nodes in place, so the Entry pointers Rendered returns survive later
    // insertions and end only when EndFrame erases the entry.
    std::map<std::string, Entry> cache;

    // Fonts must be closed before TTF_Quit, and TTF_Quit may only balance a TTF_Init that
    // succeeded, hence ttfUp.
    ~Impl() {
        for (auto& [k, e] : cache)
            glDeleteTextures(1, &e.tex);
        for (auto& [k, f] : fonts)
            if (f) TTF_CloseFont(f);
        if (ttfUp) TTF_Quit();
    }

    // The face file for a style; a missing variant is made from the regular face by SDL_ttf.
    TTF_Font* Font(const std::string& family, bool bold, bool italic, int px) {
        std::string file;
        int synth = TTF_STYLE_NORMAL;
        if (!family.empty()) {
            std::filesystem::path p = std::filesystem::path(dir) / (family + ".ttf");
            std::error_code ec;
            if (std::filesystem::is_regular_file(p, ec)) {
                file = p.string();
                // A named family is a single file, so both bold and italic are synthesized on top
                // of it.
                synth = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
            } else if (unknownFonts.insert(family).second) {
                Log("GlText::Font(): no font '" + family + "' in " + dir + "; using the default");
            }
        }
        if (file.empty()) {
            // Regular 0, bold 1, italic 2, bold italic 3, matching kFaceFiles.
            int face = (bold ? 1 : 0) + (italic ? 2 : 0);
            std::filesystem::path p = std::filesystem::path(dir) / kFaceFiles[face];
            std::error_code ec;
            if (std::filesystem::is_regular_file(p, ec)) {
                file = p.string();
            } else {
                file = (std::filesystem::path(dir) / kFaceFiles[0]).string();
                synth = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
            }
        }
        // The SDL_ttf style bits used here are 1 and 2, so they fit below the factor of 16 and
        // sizes cannot collide: 24 px bold gives 24 * 16 + 1 = 385.
        auto key = std::make_pair(file, px * 16 + synth);
        auto it = fonts.find(key);
        if (it != fonts.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(file.c_str(), px);
        if (!f)
            Log("GlText::Font(): cannot open " + file + ": " + TTF_GetError());
        else if (synth)
            TTF_SetFontStyle(f, synth);
        fonts[key] = f;  // a failure is remembered, so it is reported once
        return f;
    }

    bool Lay(ui::Text& text, Laid& out);

    // Returns the cached texture for one piece of text, making it on first use, or null when it
    // cannot be drawn. The pointer belongs to the cache.
    const Entry* Rendered(TTF_Font* font, const std::string& fontKey, const std::string& text,
                          int64_t frame) {
        // The separator keeps the end of the font key from running into the start of the text.
        std::string key = fontKey + '\x1f' + text;
        auto it = cache.find(key);
        if (it != cache.end()) {
            // Marking the use is what keeps a visible label from being evicted; failed entries are
            // refreshed too.
            it->second.used = frame;
            return it->second.tex ? &it->second : nullptr;
        }
        Entry e;
        e.used = frame;
        // Rendered in white and keyed without a colour: the run's colour goes to Quad instead, so
        // recolouring a label reuses its texture.
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        // RGBA32 means the bytes R, G, B, A in memory on either endianness, which is what GL_RGBA
        // with GL_UNSIGNED_BYTE reads.
        SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (s) SDL_FreeSurface(s);
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        if (!rgba) {
            Log(std::string("GlText::Rendered(): cannot render a label: ") + TTF_GetError());
        } else if (rgba->w > maxSize || rgba->h > maxSize) {
            Log("GlText::Rendered(): a label line is too wide for a texture; not drawn");
        } else {
            // SDL rows run top to bottom; textures here start at the bottom row.
            std::vector<uint8_t> px(static_cast<size_t>(rgba->w) * rgba->h * 4);
            size_t row = static_cast<size_t>(rgba->w) * 4;
            SDL_LockSurface(rgba);
            // Copies row by row because the surface's pitch may exceed the packed row length. In a
            // 3-row image, row 0 lands in row 2.
            for (int y = 0; y < rgba->h; ++y)
                std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, row,
                            &px[row * (rgba->h - 1 - y)]);
            SDL_UnlockSurface(rgba);
            glGenTextures(1, &e.tex);
            glBindTexture(GL_TEXTURE_2D, e.tex);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         px.data());
            // No mipmaps are uploaded, and the default minifying filter needs them: without this
            // the texture would be incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            e.w = rgba->w;
            e.h = rgba->h;
        }
        if (rgba) SDL_FreeSurface(rgba);
        auto& slot = cache[key] = e;
        return slot.tex ? &slot : nullptr;
    }
};

// Tries the configured directory, then the environment variable, then the assets beside the
// program, then the system directories. An empty result means no font was found.
std::string GlText::FindFontDir(const std::string& configured) {
    if (HasFont(configured)) return configured;
    if (!configured.empty())
        Log("GlText::FindFontDir(): no " + std::string(kFaceFiles[0]) + " in " + configured +
            "; looking elsewhere");
    if (const char* env = std::getenv("GS_FONT_DIR"); env && HasFont(env)) return env;
    // SDL returns a path that already ends in a separator, in memory the caller must release with
    // SDL_free.
    if (char* base = SDL_GetBasePath()) {
        std::string dir = std::string(base) + "assets/fonts";
        SDL_free(base);
        if (HasFont(dir)) return dir;
    }
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/local/share/fonts/dejavu",
                            "/usr/share/fonts/dejavu"})
        if (HasFont(dir)) return dir;
    return {};
}

// An empty dir is the one sign that text is unavailable; Ready tests it, so each failure here must
// leave it empty.
GlText::GlText(const std::string& fontDir) : impl_(std::make_unique<Impl>()) {
    impl_->dir = FindFontDir(fontDir);
    if (impl_->dir.empty()) return;
    if (TTF_Init() != 0) {
        Log(std::string("GlText: SDL_ttf does not start: ") + TTF_GetError());
        impl_->dir.clear();
        return;
    }
    impl_->ttfUp = true;
}

// Defined here because destroying the unique_ptr needs the complete Impl.
GlText::~GlText() = default;

bool GlText::Ready() const {
    return !impl_->dir.empty();
}
const std::string& GlText::FontDir() const {
    return impl_->dir;
}
size_t GlText::Cached() const {
    return impl_->cache.size();
}

void GlText::EndFrame(int64_t frame) {
    if (frame % kEvictEvery != 0) return;
    for (auto it = impl_->cache.begin(); it != impl_->cache.end();) {
        if (frame - it->second.used > kKeepFrames) {
            // Failed entries hold texture 0, which glDeleteTextures ignores; erasing them lets the
            // text be tried again later.
            glDeleteTextures(1, &it->second.tex);
            it = impl_->cache.erase(it);
        } else {
            ++it;
        }
    }
}

// Breaks a label into lines with the real font: what Draw draws and Measure reports. False when
// there is nothing to lay out (no runs, a flat element, no font).
bool GlText::Impl::Lay(ui::Text& text, Laid& out) {
    Impl& m = *this;
    const auto& runs = text.Runs();
    if (runs.empty()) return false;
    ui::RectLayout& lay = text.Layout();
    ui::Rect rect = lay.LocalRect();
    // Pixels per local unit: the canvas scale and the object's own scale together.
    Vec2 o = lay.LocalToScreen({0, 0}), ux = lay.LocalToScreen({1, 0});
    // The screen length of one local x unit, so rotation does not change it.
    float scale = std::hypot(ux.x - o.x, ux.y - o.y);
    // Written as a negated comparison so that NaN is refused as well; everything below divides by
    // scale.
    if (!(scale > 1e-4f)) return false;

    std::vector<RunFont>& fonts = out.fonts;
    fonts.clear();
    fonts.reserve(runs.size());
    for (const ui::TextRun& r : runs) {
        // Fonts are opened at their final screen size so glyphs stay sharp: size 14 at scale 1.5
        // opens at 21 px. The lower bound keeps tiny labels from asking for size 0.
        int px =
            std::clamp(static_cast<int>(std::lround(text.RunSize(r) * scale)), 1, kMaxPixelSize);
        bool bold = text.RunBold(r), italic = text.RunItalic(r);
        TTF_Font* f = m.Font(text.font, bold, italic, px);
        // One run without a font leaves the whole label out, since later steps index fonts by run.
        if (!f) return false;
        fonts.push_back(
            {f,
             text.font + '|' + std::to_string(px) + '|' + (bold ? 'b' : '-') + (italic ? 'i' : '-'),
             static_cast<float>(TTF_FontAscent(f)) / scale,
             static_cast<float>(-TTF_FontDescent(f)) / scale,
             static_cast<float>(TTF_FontLineSkip(f)) / scale});
    }
    // SDL_ttf measures in whole pixels at the opened size; dividing by scale brings widths back to
    // the rect's units.
    auto measure = [&](size_t run, const std::string& s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(fonts[run].font, s.c_str(), &w, &h);
        return static_cast<float>(w) / scale;
    };

    // Break into lines: hard breaks at '\n', soft ones at spaces when wrapping.
    bool wrap = text.horizontalOverflow == ui::HorizontalOverflow::Wrap;
    std::vector<Line>& lines = out.lines;
    // Clears the previous label's lines and guarantees at least one line, which lines.back() and
    // the code after the loop rely on.
    lines.assign(1, Line{});
    // Joins neighbouring tokens of the same run into one piece, so a line in a single style needs
    // one texture and one quad.
    auto add = [&](size_t run, const std::string& s, float w) {
        Line& l = lines.back();
        if (!l.pieces.empty() && l.pieces.back().run == run) {
            l.pieces.back().text += s;
            l.pieces.back().width += w;
        } else {
            l.pieces.push_back({run, s, w});
        }
        l.width += w;
    };
    // Drops the spaces left at a soft break so that centred and right-aligned lines are placed by
    // their visible text. A piece made only of spaces is removed and the one before it is examined
    // next.
    auto trimTrailingSpaces = [&](Line& l) {
        while (!l.pieces.empty()) {
            Piece& p = l.pieces.back();
            size_t end = p.text.find_last_not_of(' ');
            if (end == p.text.size() - 1) break;
            std::string kept = end == std::string::npos ? std::string() : p.text.substr(0, end + 1);
            float w = kept.empty() ? 0 : measure(p.run, kept);
            // Takes off just the removed part: a piece of width 30 that measures 26 without its
            // spaces shortens the line by 4.
            l.width -= p.width - w;
            if (kept.empty()) {
                l.pieces.pop_back();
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
            // A token is the longest stretch of only spaces or only other characters, and it ends
            // with its run at the latest, so each one has a single font.
            bool space = s[i] == ' ';
            size_t j = i;
            while (j < s.size() && s[j] != '\n' && (s[j] == ' ') == space)
                ++j;
            std::string tok = s.substr(i, j - i);
            i = j;
            if (space && softBroken && lines.back().pieces.empty()) continue;
            float w = measure(ri, tok);
            // Only a word can start a new line, and only when the current one holds something, so
            // an overlong word cannot cause endless empty lines. With a box of 100 and a line at
            // 80, a word of 25 makes 105 and moves down. The small margin absorbs float rounding.
            if (!space && wrap && !lines.back().pieces.empty() &&
                lines.back().width + w > rect.width + 0.01f) {
                trimTrailingSpaces(lines.back());
                lines.emplace_back();
                softBroken = true;
            }
            add(ri, tok, w);
            if (!space) softBroken = false;
        }
    }

    // Line metrics; an empty line takes the label's own size.
    float defaultAscent = fonts[0].ascent, defaultDescent = fonts[0].descent,
          defaultSkip = fonts[0].skip;
    float total = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        Line& l = lines[li];
        for (const Piece& p : l.pieces) {
            l.ascent = std::max(l.ascent, fonts[p.run].ascent);
            l.descent = std::max(l.descent, fonts[p.run].descent);
            l.skip = std::max(l.skip, fonts[p.run].skip);
        }
        // Metrics start at zero, so without this a blank line would take no vertical space.
        if (l.pieces.empty()) {
            l.ascent = defaultAscent;
            l.descent = defaultDescent;
            l.skip = defaultSkip;
        }
    }
    // Lines that do not fit the height are dropped when truncating (at least the first stays
    // out too if even it does not fit).
    bool truncate = text.verticalOverflow == ui::VerticalOverflow::Truncate;
    size_t shown = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        // The step from the previous line's top to this one uses the previous line's skip. With
        // skip 24, spacing 1, ascent 18 and descent 5, the bottoms fall at 23, 47 and 71, so a
        // truncating box 50 high shows two lines. Half a pixel of overrun is forgiven.
        float advance = li == 0 ? 0 : lines[li - 1].skip * text.lineSpacing;
        float bottom = total + advance + lines[li].ascent + lines[li].descent;
        if (truncate && bottom > rect.height + 0.5f / scale) break;
        total += advance;
        shown = li + 1;
    }
    out.rect = rect;
    out.scale = scale;
    out.shown = shown;
    // The height every line with something on it needs (shown or not); empty lines at the end
    // show nothing, so they need no room.
    size_t last = lines.size() - 1;
    while (last > 0 && lines[last].pieces.empty())
        --last;
    float all = 0;
    // Sums the steps down to the last non-empty line; that line then adds its own ascent and
    // descent instead of a full skip.
    for (size_t li = 1; li <= last; ++li)
        all += lines[li - 1].skip * text.lineSpacing;
    out.neededHeight = all + lines[last].ascent + lines[last].descent;
    out.height = shown == 0 ? 0 : total + lines[shown - 1].ascent + lines[shown - 1].descent;
    return true;
}

void GlText::Draw(GlRenderer& renderer, ui::Text& text, int64_t frame) {
    Impl& m = *impl_;
    if (!Ready()) {
        if (!m.warned) Log("GlText::Draw(): no font found (DejaVuSans.ttf); labels are not drawn");
        m.warned = true;
        return;
    }
    Laid& laid = m.laid;
    // Lay's result lives in the shared scratch, so the references taken below hold only until
    // another label is laid out.
    if (!m.Lay(text, laid) || laid.shown == 0) return;
    const auto& runs = text.Runs();
    const std::vector<RunFont>& fonts = laid.fonts;
    const std::vector<Line>& lines = laid.lines;
    const size_t shown = laid.shown;
    const float height = laid.height;
    const ui::Rect rect = laid.rect;
    const float scale = laid.scale;
    ui::RectLayout& lay = text.Layout();

    // The alignment is read as a 3 by 3 grid, row by row: 5 gives column 2 (right) and row 1
    // (middle).
    int anchor = static_cast<int>(text.alignment);
    float hx = static_cast<float>(anchor % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
    int row = anchor / 3;                              // 0 upper, 1 middle, 2 lower
    // Local y grows upward, so the text starts at its top and steps down. In a box from 0 to 100
    // with 40 of text, the top is at 100, 70 or 40 for upper, middle and lower.
    float top = rect.y + rect.height;
    if (row == 1) top = rect.y + (rect.height + height) * 0.5f;
    if (row == 2) top = rect.y + height;

    float lineTop = top;
    for (size_t li = 0; li < shown; ++li) {
        const Line& l = lines[li];
        if (li > 0) lineTop -= lines[li - 1].skip * text.lineSpacing;
        // The line's largest ascent sets one baseline, so runs of different sizes sit level.
        float baseline = lineTop - l.ascent;
        float x = rect.x + (rect.width - l.width) * hx;
        for (const Piece& p : l.pieces) {
            const RunFont& rf = fonts[p.run];
            const Impl::Entry* e = m.Rendered(rf.font, rf.key, p.text, frame);
            if (!e) {
                // Keeps the gap of an undrawable piece so the rest of the line stays where layout
                // put it.
                x += p.width;
                continue;
            }
            // Texture pixels back to local units, so the quad covers as many screen pixels as the
            // texture has.
            float w = static_cast<float>(e->w) / scale, h = static_cast<float>(e->h) / scale;
            float y1 = baseline + rf.ascent, y0 = y1 - h;
            // Each corner is transformed on its own, so a rotated label gets a rotated quad. The
            // order is bottom left, bottom right, top right, top left.
            Vec2 c2[4] = {lay.LocalToScreen({x, y0}), lay.LocalToScreen({x + w, y0}),
                          lay.LocalToScreen({x + w, y1}), lay.LocalToScreen({x, y1})};
            Vec3 c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = {c2[k].x, c2[k].y, 0};
            const float uv[4] = {0, 0, 1, 1};
            Rgba col = text.RunColor(runs[p.run]);
            col = {std::clamp(col.r, 0.0f, 1.0f), std::clamp(col.g, 0.0f, 1.0f),
                   std::clamp(col.b, 0.0f, 1.0f), std::clamp(col.a, 0.0f, 1.0f)};
            renderer.Quad(e->tex, c, uv, col);
            // Advances by the laid-out width, not the texture's, to agree with the line width used
            // for alignment.
            x += p.width;
        }
    }
}

TextFit GlText::Measure(ui::Text& text) {
    TextFit fit;
    if (!Ready()) return fit;
    if (text.Runs().empty()) {  // nothing to show fits anywhere
        fit.measured = fit.fits = true;
        return fit;
    }
    // A separate Laid, so measuring does not overwrite the one Draw works from. No textures are
    // made here, though fonts may be opened.
    Laid laid;
    if (!impl_->Lay(text, laid)) return fit;
    fit.measured = true;
    fit.lines = static_cast<int>(laid.lines.size());
    fit.shownLines = static_cast<int>(laid.shown);
    // Sizes are reported in screen pixels, which makes the half-pixel tolerance below the same at
    // every canvas scale.
    fit.boxWidth = laid.rect.width * laid.scale;
    fit.boxHeight = laid.rect.height * laid.scale;
    fit.neededHeight = laid.neededHeight * laid.scale;
    // Counts lines that truncation hides as well, so a label can fail on the width of a line that
    // is not shown.
    for (const Line& l : laid.lines)
        fit.widestLine = std::max(fit.widestLine, l.width * laid.scale);
    // A word wider than the box stays on its line and runs over; lines that do not fit the
    // height are dropped when truncating.
    fit.fits = fit.widestLine <= fit.boxWidth + 0.5f && fit.neededHeight <= fit.boxHeight + 0.5f;
    return fit;
}

}  // namespace eng
