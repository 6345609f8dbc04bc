#include "engine/render/gl/GlText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Log.h"

namespace eng {

namespace {

const char* const kFaceFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
                                   "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"};

bool IsFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

bool HasFont(const std::string& dir) {
    return !dir.empty() && IsFile(std::filesystem::path(dir) / kFaceFiles[0]);
}

}  // namespace

struct GlText::Impl {
    std::string dir;
    bool ttfUp = false;
    // The default faces' files, found at start: empty where a variant is missing.
    std::string faceFiles[4];
    // Named families: their file, or empty when there is none (looked for once).
    std::map<std::string, std::string, std::less<>> families;
    // Open fonts by face file and pixel size with the synthetic style to apply; a failure is
    // kept as null, so it is reported once.
    std::map<std::pair<std::string, int>, FontFace> faceIds;
    std::vector<TTF_Font*> fonts;  // by FontFace - 1

    ~Impl() {
        for (TTF_Font* f : fonts)
            if (f) TTF_CloseFont(f);
        if (ttfUp) TTF_Quit();
    }
    TTF_Font* Get(FontFace face) const {
        return face >= 1 && face <= fonts.size() ? fonts[face - 1] : nullptr;
    }
};

std::string GlText::FindFontDir(const std::string& configured) {
    if (HasFont(configured)) return configured;
    if (!configured.empty())
        Log("GlText::FindFontDir(): no " + std::string(kFaceFiles[0]) + " in " + configured +
            "; looking elsewhere");
    if (const char* env = std::getenv("GS_FONT_DIR"); env && HasFont(env)) return env;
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

GlText::GlText(const std::string& fontDir) : impl_(std::make_unique<Impl>()) {
    impl_->dir = FindFontDir(fontDir);
    if (impl_->dir.empty()) return;
    if (TTF_Init() != 0) {
        Log(std::string("GlText: SDL_ttf does not start: ") + TTF_GetError());
        impl_->dir.clear();
        return;
    }
    impl_->ttfUp = true;
    for (int i = 0; i < 4; ++i) {
        std::filesystem::path p = std::filesystem::path(impl_->dir) / kFaceFiles[i];
        if (IsFile(p)) impl_->faceFiles[i] = p.string();
    }
}

GlText::~GlText() = default;

bool GlText::Ready() const {
    return !impl_->dir.empty();
}
const std::string& GlText::FontDir() const {
    return impl_->dir;
}

FontFace GlText::Face(std::string_view family, bool bold, bool italic, int px) {
    Impl& m = *impl_;
    if (!Ready()) return 0;
    std::string file;
    int synth = TTF_STYLE_NORMAL;
    if (!family.empty()) {
        auto it = m.families.find(family);
        if (it == m.families.end()) {
            std::filesystem::path p = std::filesystem::path(m.dir) / (std::string(family) + ".ttf");
            std::string found = IsFile(p) ? p.string() : std::string();
            if (found.empty())
                Log("GlText::Font(): no font '" + std::string(family) + "' in " + m.dir +
                    "; using the default");
            it = m.families.emplace(std::string(family), found).first;
        }
        if (!it->second.empty()) {
            file = it->second;
            synth = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
        }
    }
    if (file.empty()) {
        int face = (bold ? 1 : 0) + (italic ? 2 : 0);
        if (!m.faceFiles[face].empty()) {
            file = m.faceFiles[face];
        } else {
            file = (std::filesystem::path(m.dir) / kFaceFiles[0]).string();
            synth = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
        }
    }
    auto key = std::make_pair(file, px * 16 + synth);
    auto it = m.faceIds.find(key);
    if (it != m.faceIds.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file.c_str(), px);
    FontFace id = 0;
    if (!f) {
        Log("GlText::Font(): cannot open " + file + ": " + TTF_GetError());
    } else {
        if (synth) TTF_SetFontStyle(f, synth);
        m.fonts.push_back(f);
        id = static_cast<FontFace>(m.fonts.size());
    }
    m.faceIds[key] = id;
    return id;
}

FontMetrics GlText::Metrics(FontFace face) {
    TTF_Font* f = impl_->Get(face);
    if (!f) return {};
    return {TTF_FontAscent(f), -TTF_FontDescent(f), TTF_FontLineSkip(f)};
}

GlyphMetrics GlText::Glyph(FontFace face, char32_t cp) {
    TTF_Font* f = impl_->Get(face);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!f ||
        TTF_GlyphMetrics32(f, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) != 0)
        return {};
    return {minx, advance};
}

int GlText::Kerning(FontFace face, char32_t left, char32_t right) {
    TTF_Font* f = impl_->Get(face);
    if (!f) return 0;
    int k =
        TTF_GetFontKerningSizeGlyphs32(f, static_cast<Uint32>(left), static_cast<Uint32>(right));
    return k > -1000 && k < 1000 ? k : 0;
}

int GlText::Measure(FontFace face, std::string_view utf8) {
    TTF_Font* f = impl_->Get(face);
    if (!f) return 0;
    std::string s(utf8);
    int w = 0, h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return w;
}

bool GlText::Render(FontFace face, char32_t cp, GlyphBitmap& out) {
    TTF_Font* f = impl_->Get(face);
    out.width = out.height = 0;
    if (!f) return false;
    SDL_Surface* s =
        TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
    SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (s) SDL_FreeSurface(s);
    if (!rgba) {
        Log(std::string("GlText::Rendered(): cannot render a label: ") + TTF_GetError());
        return false;
    }
    const int w = rgba->w, h = rgba->h;
    out.alpha.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    bool ink = false;
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < w; ++x) {
            uint8_t a = row[x * 4 + 3];
            out.alpha[static_cast<size_t>(y) * w + x] = a;
            ink = ink || a != 0;
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // Nothing to see (a space): no room taken in the atlas.
    if (ink) {
        out.width = w;
        out.height = h;
    }
    return true;
}

}  // namespace eng
