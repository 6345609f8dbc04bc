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
