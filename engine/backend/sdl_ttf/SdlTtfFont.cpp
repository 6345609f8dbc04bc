// SDL_ttf behind the engine's FontSource: opening faces, metrics, kerning and glyph coverage.

#include "engine/backend/sdl_ttf/SdlTtfFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <vector>

#include "engine/core/Check.h"
#include "engine/render/FontFolder.h"

namespace eng {

struct SdlTtfFont::Impl {
    FontFolder folder{std::string()};
    bool ttfUp = false;
    // Open fonts by face file and pixel size with the style to make up; a failure is kept as
    // none, so it is reported once.
    std::map<std::pair<std::string, int>, FontFace> faceIds;
    std::vector<TTF_Font*> fonts;  // by FontFace - 1

    ~Impl() {
        // Fonts must be closed before TTF_Quit, and TTF_Quit runs only if TTF_Init succeeded.
        for (TTF_Font* f : fonts)
            if (f) TTF_CloseFont(f);
        if (ttfUp) TTF_Quit();
    }
    TTF_Font* Get(FontFace face) const {
        // Face ids start at 1, so 0 means no font; 0 and ids past the end give null, which the
        // callers turn into empty results.
        return face >= 1 && face <= fonts.size() ? fonts[face - 1] : nullptr;
    }
};

std::string SdlTtfFont::FindFontDir(const std::string& configured) {
    std::string programDir;
    if (char* base = SDL_GetBasePath()) {
        programDir = base;
        SDL_free(base);
    }
    return FontFolder::Find(configured, programDir);
}

SdlTtfFont::SdlTtfFont(const std::string& fontDir) : impl_(std::make_unique<Impl>()) {
    std::string dir = FindFontDir(fontDir);
    if (dir.empty()) return;
    if (TTF_Init() != 0) {
        GS_LOG_HERE(std::string("SDL_ttf does not start: ") + TTF_GetError());
        return;
    }
    impl_->ttfUp = true;
    // Set only once SDL_ttf runs. Ready() asks the folder, so after either early return the font
    // source keeps its empty one.
    impl_->folder = FontFolder(std::move(dir));
}

SdlTtfFont::~SdlTtfFont() = default;

bool SdlTtfFont::Ready() const {
    return impl_->folder.Ready();
}
const std::string& SdlTtfFont::FontDir() const {
    return impl_->folder.Dir();
}

FontFace SdlTtfFont::Face(std::string_view family, bool bold, bool italic, int px) {
    Impl& m = *impl_;
    if (!Ready()) return 0;
    const FontFolder::FaceFile file = m.folder.Resolve(family, bold, italic);
    const int synth =
        (file.makeBold ? TTF_STYLE_BOLD : 0) | (file.makeItalic ? TTF_STYLE_ITALIC : 0);
    // Size and style share one number: the style bits are at most 3, so 20 pixels plain is 320 and
    // 20 pixels bold and slanted is 323, with no overlap between sizes.
    auto key = std::make_pair(file.path, px * 16 + synth);
    auto it = m.faceIds.find(key);
    if (it != m.faceIds.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file.path.c_str(), px);
    FontFace id = 0;
    if (!f) {
        GS_LOG_HERE("cannot open " + file.path + ": " + TTF_GetError());
    } else {
        if (synth) TTF_SetFontStyle(f, synth);
        m.fonts.push_back(f);
        // The size after the push is the index plus one, which is what Get expects. On failure the
        // id stays 0 and is stored all the same.
        id = static_cast<FontFace>(m.fonts.size());
    }
    m.faceIds[key] = id;
    return id;
}

FontMetrics SdlTtfFont::Metrics(FontFace face) {
    TTF_Font* f = impl_->Get(face);
    if (!f) return {};
    // SDL_ttf gives the descent as a negative number below the baseline; it is negated, so -4
    // becomes 4.
    return {TTF_FontAscent(f), -TTF_FontDescent(f), TTF_FontLineSkip(f)};
}

GlyphMetrics SdlTtfFont::Glyph(FontFace face, char32_t cp) {
    TTF_Font* f = impl_->Get(face);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!f ||
        TTF_GlyphMetrics32(f, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) != 0)
        return {};
    return {minx, advance};
}

int SdlTtfFont::Kerning(FontFace face, char32_t left, char32_t right) {
    TTF_Font* f = impl_->Get(face);
    if (!f) return 0;
    int k =
        TTF_GetFontKerningSizeGlyphs32(f, static_cast<Uint32>(left), static_cast<Uint32>(right));
    // A value of 1000 pixels or more either way is not taken as kerning and counts as none.
    return k > -1000 && k < 1000 ? k : 0;
}

int SdlTtfFont::Measure(FontFace face, std::string_view utf8) {
    TTF_Font* f = impl_->Get(face);
    if (!f) return 0;
    // SDL_ttf needs a terminating zero, which a string_view does not promise.
    std::string s(utf8);
    int w = 0, h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return w;
}

bool SdlTtfFont::Render(FontFace face, char32_t cp, GlyphBitmap& out) {
    TTF_Font* f = impl_->Get(face);
    // Cleared first, so a failed call leaves an empty bitmap size.
    out.width = out.height = 0;
    if (!f) return false;
    // Drawn in white, so the glyph's coverage is wholly in the alpha channel.
    SDL_Surface* s =
        TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
    // RGBA32 means the bytes lie as R, G, B, A on any byte order, which puts alpha at offset 3 of
    // each pixel.
    SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (s) SDL_FreeSurface(s);
    GS_GUARD_OR(rgba, false, std::string("cannot render a label: ") + TTF_GetError());
    const int w = rgba->w, h = rgba->h;
    out.alpha.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch because SDL may pad them, while out.alpha is packed at w bytes
        // a row. Pixel x = 2 reads byte 11 of its row.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < w; ++x)
            out.alpha[static_cast<size_t>(y) * w + x] = row[x * 4 + 3];
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    out.width = w;
    out.height = h;
    return true;
}

}  // namespace eng
