// Developer preview of the game's art: writes contact sheets of every registered sprite and,
// with --models, screenshots of the 3D models drawn by the GL renderer, as PNG files into a
// folder. Run it under xvfb-run where there is no display:
//
//   xvfb-run -a build/tools/art-preview out/            # sheets and model shots
//   build/tools/art-preview out/ --no-models            # sheets only, no GL needed
//   build/tools/art-preview out/ --no-models --each     # also every picture on its own
//
// Also prints how long the registration took.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/Png.h"
#include "engine/assets/AssetRegistry.h"
#include "game/scene/art/Art.h"
#include "game/scene/art/Painter.h"
#include "tools/art-preview/ModelShots.h"

namespace {

struct Sheet {
    int width, height;
    std::vector<uint8_t> rgba;  // top row first
    Sheet(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 255) {}
    void Put(int x, int y, const uint8_t* c, float alpha) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t* d = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        for (int k = 0; k < 3; ++k)
            d[k] = static_cast<uint8_t>(c[k] * alpha + d[k] * (1 - alpha) + 0.5f);
    }
};

// Draws a texture (bottom row first) into the sheet with its top-left at (x, y), fitted into
// a box of `box` pixels, over a checkerboard that shows its transparency.
void Blit(Sheet& s, const eng::Texture& t, int x, int y, int box) {
    float scale = std::min(1.0f, static_cast<float>(box) / std::max(t.width, t.height));
    int w = static_cast<int>(t.width * scale), h = static_cast<int>(t.height * scale);
    int ox = x + (box - w) / 2, oy = y + (box - h) / 2;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            uint8_t check = ((i / 12 + j / 12) % 2) ? 200 : 236;
            uint8_t bg[3] = {check, check, check};
            s.Put(ox + i, oy + j, bg, 1);
            // Box filter over the source pixels this one covers.
            int sx0 = static_cast<int>(i / scale),
                sx1 = std::max(sx0 + 1, static_cast<int>((i + 1) / scale));
            int sy0 = static_cast<int>(j / scale),
                sy1 = std::max(sy0 + 1, static_cast<int>((j + 1) / scale));
            float acc[4] = {0, 0, 0, 0};
            int n = 0;
            for (int sy = sy0; sy < sy1 && sy < t.height; ++sy)
                for (int sx = sx0; sx < sx1 && sx < t.width; ++sx) {
                    // Texture rows run bottom to top; the sheet's top to bottom.
                    const uint8_t* p =
                        &t.pixels[(static_cast<size_t>(t.height - 1 - sy) * t.width + sx) * 4];
                    float a = p[3] / 255.0f;
                    for (int k = 0; k < 3; ++k)
                        acc[k] += p[k] * a;
                    acc[3] += a;
                    ++n;
                }
            if (n == 0 || acc[3] <= 0) continue;
            uint8_t c[3] = {static_cast<uint8_t>(acc[0] / acc[3]),
                            static_cast<uint8_t>(acc[1] / acc[3]),
                            static_cast<uint8_t>(acc[2] / acc[3])};
            s.Put(ox + i, oy + j, c, acc[3] / n);
        }
}

void Label(Sheet& s, const std::string& text, int x, int y, int width) {
    std::string upper;
    for (char c : text)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    art::Painter p(width, 22);
    art::TextStyle style;
    style.capHeight = 12;
    style.align = art::Align::Centre;
    p.Text(upper, {width * 0.5f, 5}, style, art::Rgba{0.1f, 0.08f, 0.06f, 1});
    auto t = p.ToTexture("label");
    for (int j = 0; j < t->height; ++j)
        for (int i = 0; i < t->width; ++i) {
            const uint8_t* px =
                &t->pixels[(static_cast<size_t>(t->height - 1 - j) * t->width + i) * 4];
            s.Put(x + i, y + j, px, px[3] / 255.0f);
        }
}

bool WriteSheet(const std::string& path, const std::vector<std::string>& names,
                eng::AssetRegistry& registry, int box) {
    const int cols = 6, cellW = box + 24, cellH = box + 40;
    int rows = static_cast<int>((names.size() + cols - 1) / cols);
    Sheet s(cols * cellW, std::max(1, rows) * cellH);
    for (size_t i = 0; i < names.size(); ++i) {
        int cx = static_cast<int>(i % cols) * cellW, cy = static_cast<int>(i / cols) * cellH;
        auto sprite = registry.FindSprite(names[i]);
        if (sprite && sprite->texture) Blit(s, *sprite->texture, cx + 12, cy + 8, box);
        Label(s, names[i], cx, cy + box + 12, cellW);
    }
    app::Image img{s.width, s.height, s.rgba};
    std::string error;
    if (!app::WritePng(path, img, error)) {
        std::fprintf(stderr, "art-preview: %s\n", error.c_str());
        return false;
    }
    std::printf("wrote %s\n", path.c_str());
    return true;
}

// Every audio clip as its waveform (the loudest sample of each column, both ways), with its
// name, length and peak level: envelopes and levels at a glance.
bool WriteSounds(const std::string& path, eng::AssetRegistry& registry) {
    std::vector<std::string> names = registry.AudioClipNames();
    const int w = 1200, rowH = 96;
    Sheet s(w, std::max(1, static_cast<int>(names.size())) * rowH);
    for (size_t r = 0; r < names.size(); ++r) {
        auto clip = registry.FindAudioClip(names[r]);
        int top = static_cast<int>(r) * rowH;
        const uint8_t line[3] = {200, 190, 175}, wave[3] = {60, 110, 150};
        for (int x = 0; x < w; ++x)
            s.Put(x, top + rowH - 1, line, 1);
        if (!clip || clip->samples.empty()) continue;
        // Four seconds across the sheet.
        const double perColumn = 4.0 * clip->sampleRate / w;
        int peak = 0;
        for (int16_t v : clip->samples)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        for (int x = 0; x < w; ++x) {
            size_t i0 = static_cast<size_t>(x * perColumn),
                   i1 = static_cast<size_t>((x + 1) * perColumn);
            if (i0 >= clip->samples.size()) break;
            int lo = 0, hi = 0;
            for (size_t i = i0; i < std::min(i1, clip->samples.size()); ++i) {
                lo = std::min(lo, static_cast<int>(clip->samples[i]));
                hi = std::max(hi, static_cast<int>(clip->samples[i]));
            }
            int mid = top + 56, half = 36;
            for (int y = mid - hi * half / 32768; y <= mid - lo * half / 32768; ++y)
                s.Put(x, y, wave, 1);
        }
        char info[160];
        std::snprintf(info, sizeof info, "%s  %.2f S  PEAK %.1f DB", names[r].c_str(),
                      clip->Length(), 20.0 * std::log10(std::max(peak, 1) / 32767.0));
        Label(s, info, 0, top + 2, 520);
    }
    app::Image img{s.width, s.height, s.rgba};
    std::string error;
    if (!app::WritePng(path, img, error)) {
        std::fprintf(stderr, "art-preview: %s\n", error.c_str());
        return false;
    }
    std::printf("wrote %s\n", path.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: art-preview OUTDIR [--no-models]\n");
        return 2;
    }
    std::filesystem::path out = argv[1];
    bool models = true, each = false;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--no-models") models = false;
        if (a == "--each") each = true;
    }
    std::filesystem::create_directories(out);

    eng::AssetRegistry registry;
    auto t0 = std::chrono::steady_clock::now();
    art::RegisterAll(registry);
    auto t1 = std::chrono::steady_clock::now();
    std::printf("RegisterAll: %.1f ms\n",
                std::chrono::duration<double, std::milli>(t1 - t0).count());

    std::vector<std::string> items, flags, ui;
    for (const std::string& name : registry.SpriteNames()) {
        if (name.rfind("Item/", 0) == 0)
            items.push_back(name);
        else if (name.find('/') == std::string::npos)
            flags.push_back(name);
        else
            ui.push_back(name);
    }
    bool ok = WriteSheet((out / "items.png").string(), items, registry, 256);
    // One sheet per category as well, to look at them side by side at full size.
    std::map<std::string, std::vector<std::string>> byCategory;
    for (const std::string& name : items)
        byCategory[name.substr(5, name.find('/', 5) - 5)].push_back(name);
    for (const auto& [category, names] : byCategory)
        ok =
            WriteSheet((out / ("items-" + category + ".png")).string(), names, registry, 256) && ok;
    ok = WriteSheet((out / "flags.png").string(), flags, registry, 192) && ok;
    ok = WriteSheet((out / "interface.png").string(), ui, registry, 256) && ok;
    std::vector<std::string> textures;
    for (const std::string& name : registry.TextureNames())
        if (!registry.FindSprite(name)) textures.push_back(name);
    {
        // Textures without sprites (nameplates, the button face): shown through temporary sprites.
        eng::AssetRegistry tmp;
        for (const std::string& name : textures)
            tmp.AddSprite(name, eng::Sprite::Make(name, registry.FindTexture(name)));
        ok = WriteSheet((out / "textures.png").string(), textures, tmp, 256) && ok;
    }
    ok = WriteSounds((out / "sounds.png").string(), registry) && ok;
    if (each) {
        std::filesystem::create_directories(out / "each");
        for (const std::string& name : registry.TextureNames()) {
            auto t = registry.FindTexture(name);
            app::Image img{t->width, t->height, {}};
            for (int y = t->height - 1; y >= 0; --y)
                img.rgba.insert(img.rgba.end(),
                                t->pixels.begin() + static_cast<long>(y) * t->width * 4,
                                t->pixels.begin() + static_cast<long>(y + 1) * t->width * 4);
            std::string file = name;
            for (char& c : file)
                if (c == '/') c = '_';
            std::string error;
            ok = app::WritePng((out / "each" / (file + ".png")).string(), img, error) && ok;
        }
    }
    if (models) ok = WriteModelShots(out.string()) && ok;
    return ok ? 0 : 1;
}
