#pragma once
// Labels for the GL renderer: SDL_ttf renders each run of a line (white) into a texture kept
// by text, face and pixel size; the renderer tints it with the run's colour. Lines wrap at
// spaces inside the label's rectangle and are placed by its alignment.

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class GlRenderer;
namespace ui {
class Text;
}

// How a label's text lays out in its rectangle with the real font, in screen pixels.
struct TextFit {
    bool measured = false;  // false without a font
    bool fits = false;      // every line within the width, all lines within the height
    int lines = 0, shownLines = 0;
    float widestLine = 0, neededHeight = 0;
    float boxWidth = 0, boxHeight = 0;
};

class GlText {
  public:
    // `fontDir`: where DejaVuSans.ttf is; empty looks in the usual places.
    explicit GlText(const std::string& fontDir);
    ~GlText();
    GlText(const GlText&) = delete;
    GlText& operator=(const GlText&) = delete;

    // Whether a font was found (without one, labels draw nothing and say so once).
    bool Ready() const;
    const std::string& FontDir() const;
    void Draw(GlRenderer& renderer, ui::Text& text, int64_t frame);
    // Lays the label out as Draw would, without drawing (needs no GL context).
    TextFit Measure(ui::Text& text);
    // Lets go of the textures of texts not drawn for a while.
    void EndFrame(int64_t frame);
    size_t Cached() const;

    // The first folder holding DejaVuSans.ttf: `configured`, then $GS_FONT_DIR, then
    // assets/fonts next to the program, then the system's font folders. Empty when none.
    static std::string FindFontDir(const std::string& configured);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
