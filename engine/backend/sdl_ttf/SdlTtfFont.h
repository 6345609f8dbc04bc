#pragma once
// Label fonts through SDL_ttf: the faces FontFolder picks, opened once per pixel size (with the
// bold or slanted style SDL_ttf makes up where a face has no file of its own), their metrics,
// and each glyph's coverage for the UI atlas. The window makes one and hands it to the renderer
// and to the text measurer.

#include <memory>
#include <string>

#include "engine/render/Font.h"

namespace eng {

class SdlTtfFont final : public FontSource {
  public:
    // `fontDir`: where DejaVuSans.ttf is; empty looks in the usual places (FindFontDir).
    explicit SdlTtfFont(const std::string& fontDir);
    ~SdlTtfFont() override;
    SdlTtfFont(const SdlTtfFont&) = delete;
    SdlTtfFont& operator=(const SdlTtfFont&) = delete;

    // Whether a font was found (without one, labels draw nothing and say so once).
    bool Ready() const override;
    const std::string& FontDir() const;

    FontFace Face(std::string_view family, bool bold, bool italic, int pixelSize) override;
    FontMetrics Metrics(FontFace face) override;
    GlyphMetrics Glyph(FontFace face, char32_t codepoint) override;
    int Kerning(FontFace face, char32_t left, char32_t right) override;
    int Measure(FontFace face, std::string_view utf8) override;
    bool Render(FontFace face, char32_t codepoint, GlyphBitmap& out) override;

    // FontFolder::Find with the program's folder as SDL knows it.
    static std::string FindFontDir(const std::string& configured);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
