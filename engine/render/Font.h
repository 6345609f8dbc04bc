#pragma once
// What text layout needs from a font backend: faces by family, style and pixel size, their line
// metrics, glyph metrics with kerning, a run's width, and a glyph's coverage, which the text
// layout packs into the UI atlas the renderer draws glyph quads from. The SDL_ttf backend
// (engine/backend/sdl_ttf) implements it; tests use a fixed-width stand-in.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A face at one pixel size; 0 is none.
using FontFace = uint32_t;

struct FontMetrics {
    int ascent = 0;   // pixels above the baseline
    int descent = 0;  // pixels below it (positive)
    int lineSkip = 0;
};

struct GlyphMetrics {
    int minX = 0;     // left bearing from the pen
    int advance = 0;  // pen move
};

// A glyph's coverage: `width` x `height` alpha values, top row first. The face's ascent is the
// baseline's row from the top; the pen sits at column max(0, -minX) of the glyph's metrics. A
// glyph without ink (a space) may come with no size or as blank coverage: the atlas gives
// neither any room.
struct GlyphBitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;
};

class FontSource {
  public:
    virtual ~FontSource() = default;
    // False when no font was found at all (labels then draw nothing).
    virtual bool Ready() const = 0;
    // `family` empty is the default font; 0 when there is none.
    virtual FontFace Face(std::string_view family, bool bold, bool italic, int pixelSize) = 0;
    virtual FontMetrics Metrics(FontFace face) = 0;
    virtual GlyphMetrics Glyph(FontFace face, char32_t codepoint) = 0;
    virtual int Kerning(FontFace face, char32_t left, char32_t right) = 0;
    // Width in pixels of a run of UTF-8 text.
    virtual int Measure(FontFace face, std::string_view utf8) = 0;
    // False when the glyph cannot be drawn; `out` may be reused (its buffer is kept).
    virtual bool Render(FontFace face, char32_t codepoint, GlyphBitmap& out) = 0;
};

}  // namespace eng
