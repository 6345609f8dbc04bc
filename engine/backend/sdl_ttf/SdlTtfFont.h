#pragma once
// Fonts for the GL renderer through SDL_ttf: the DejaVu faces (regular, bold, oblique, bold
// oblique; a missing variant is made from the regular face) or a named family's file beside
// them, opened once per pixel size. The font folder and its face files are found once, when
// the renderer starts; a named family's file is looked for once, on its first use.

#include <memory>
#include <string>

#include "engine/render/Font.h"

namespace eng {

class GlText final : public FontSource {
  public:
    // `fontDir`: where DejaVuSans.ttf is; empty looks in the usual places.
    explicit GlText(const std::string& fontDir);
    ~GlText() override;
    GlText(const GlText&) = delete;
    GlText& operator=(const GlText&) = delete;

    // Whether a font was found (without one, labels draw nothing and say so once).
    bool Ready() const override;
    const std::string& FontDir() const;

    FontFace Face(std::string_view family, bool bold, bool italic, int pixelSize) override;
    FontMetrics Metrics(FontFace face) override;
    GlyphMetrics Glyph(FontFace face, char32_t codepoint) override;
    int Kerning(FontFace face, char32_t left, char32_t right) override;
    int Measure(FontFace face, std::string_view utf8) override;
    bool Render(FontFace face, char32_t codepoint, GlyphBitmap& out) override;

    // The first folder holding DejaVuSans.ttf: `configured`, then $GS_FONT_DIR, then
    // assets/fonts next to the program, then the system's font folders. Empty when none.
    static std::string FindFontDir(const std::string& configured);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
