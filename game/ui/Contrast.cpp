// WCAG contrast of colours, and of every label of a scene on what lies under it.

#include "game/ui/Contrast.h"

#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"

namespace contrast {

namespace {

// Turns an sRGB channel into linear light: a straight line near black, a power curve above it. For
// example 0.5 becomes about 0.214. Values outside 0..1 are clamped first.
float Linear(float channel) {
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Points of the label's rectangle the check looks under (a grid, corners inset).
constexpr int kGrid = 6;

// The colour an image draws at a screen point (its sprite's texel there, tinted), or nothing
// when the point is outside it.
bool ImageColourAt(eng::ui::Image& image, eng::Vec2 screen, eng::Rgba& out) {
    eng::ui::RectLayout& layout = image.Layout();
    eng::Vec2 local;
    if (!layout.ScreenToLocal(screen, local)) return false;
    const eng::ui::Rect drawn = image.DrawnLocalRect();
    if (!drawn.Contains(local)) return false;
    // The tint alone is the answer for an image without a usable texture, which counts as a flat
    // rectangle.
    out = image.color;
    const eng::Sprite* sprite = image.sprite.get();
    if (!sprite || !sprite->texture || !sprite->texture->Valid()) return true;
    const eng::Texture& t = *sprite->texture;
    // How far across the drawn rectangle the point lies, 0 to 1. The floor on the divisor avoids
    // dividing by zero.
    const float u = (local.x - drawn.x) / std::max(drawn.width, 1e-6f);
    const float v = (local.y - drawn.y) / std::max(drawn.height, 1e-6f);
    // At the far edge u can be 1, which would index one texel past the end when the sprite fills
    // its texture. The clamp keeps the read inside the pixels.
    const int x =
        std::clamp(static_cast<int>(sprite->rect.x + u * sprite->rect.width), 0, t.width - 1);
    const int y =
        std::clamp(static_cast<int>(sprite->rect.y + v * sprite->rect.height), 0, t.height - 1);
    const uint8_t* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
    // Texel and tint multiply, alpha too: a texel alpha of 128 under a tint alpha of 0.5 gives
    // about 0.25.
    out = {out.r * p[0] / 255.0f, out.g * p[1] / 255.0f, out.b * p[2] / 255.0f,
           out.a * p[3] / 255.0f};
    return true;
}

// The images under `label` from the bottom up: its ancestors' (root first), then its earlier
// siblings'.
std::vector<eng::ui::Image*> Backdrop(eng::SceneObject& label) {
    std::vector<eng::ui::Image*> under;
    std::vector<eng::Transform*> chain;
    for (eng::Transform* t = label.transform().Parent(); t; t = t->Parent())
        chain.push_back(t);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (auto* image = (*it)->sceneObject().Get<eng::ui::Image>()) under.push_back(image);
    if (eng::Transform* parent = label.transform().Parent())
        for (int i = 0; i < label.transform().IndexInParent(); ++i)
            if (auto* image = parent->Child(i)->sceneObject().Get<eng::ui::Image>())
                under.push_back(image);
    return under;
}

// Where the label's text is, on the screen: with a measurer, the lines' extent placed by the
// label's alignment; without one, the whole rectangle.
eng::ui::Rect TextArea(eng::ui::Text& label, eng::ui::RectLayout& layout) {
    eng::ui::Rect r = layout.ScreenRect();
    eng::ui::TextMeasurer* measurer = eng::ui::TextMeasurer::Current();
    const eng::ui::Rect local = layout.LocalRect();
    // Written as !(x > 0) so that a NaN size also falls back to the whole rectangle.
    if (!measurer || !(local.width > 0) || !(local.height > 0)) return r;
    const eng::ui::TextRoom room = measurer->Measure(label);
    if (!room.measured || !(room.widestLine > 0)) return r;
    // The measured width is taken as a share of the local width, so the screen scale drops out: a
    // line of 300 in a local width of 400, shown 200 wide, covers 150. Overflowing text is capped
    // at the rectangle.
    const float w = r.width * std::min(1.0f, room.widestLine / local.width);
    const float h = r.height * std::min(1.0f, room.height / local.height);
    // The alignment is read as a cell of a 3 by 3 grid, row by row from the upper left. Value 5 is
    // column 2, row 1: hx = 1 and vy = 0.5, middle right. This relies on the order of the enum.
    const int anchor = static_cast<int>(label.alignment);
    const float hx = static_cast<float>(anchor % 3) * 0.5f;         // 0 left, 0.5 centre, 1 right
    const float vy = 1.0f - static_cast<float>(anchor / 3) * 0.5f;  // 1 upper, 0 lower
    return {r.x + (r.width - w) * hx, r.y + (r.height - h) * vy, w, h};
}

void CheckLabel(eng::ui::Text& label, std::vector<Finding>& findings) {
    // Nothing shows (yet): an empty label, or one faded out.
    if (!(label.color.a > 0) || label.text.empty()) return;
    eng::SceneObject& object = label.sceneObject();
    const std::vector<eng::ui::Image*> under = Backdrop(object);
    eng::ui::RectLayout& layout = eng::ui::RectLayout::Of(object);
    const eng::ui::Rect r = TextArea(label, layout);

    // The worst ratio of each run over the grid, over a black and a white world.
    const std::vector<eng::ui::TextRun>& runs = label.Runs();
    struct RunResult {
        float worst = 100;
        bool overView = false;
    };
    std::vector<RunResult> results(std::max<size_t>(runs.size(), 1));
    for (int gy = 0; gy < kGrid; ++gy)
        for (int gx = 0; gx < kGrid; ++gx) {
            const eng::Vec2 p{r.x + r.width * (gx + 0.5f) / kGrid,
                              r.y + r.height * (gy + 0.5f) / kGrid};
            eng::Rgba overBlack{0, 0, 0, 1}, overWhite{1, 1, 1, 1};
            float cover = 0;  // how opaque the images under this point are together
            for (eng::ui::Image* image : under) {
                eng::Rgba c;
                if (!ImageColourAt(*image, p, c)) continue;
                overBlack = Over(c, overBlack);
                overWhite = Over(c, overWhite);
                cover = cover + (1 - cover) * std::clamp(c.a, 0.0f, 1.0f);
            }
            for (size_t i = 0; i < results.size(); ++i) {
                const eng::Rgba ink = runs.empty() ? label.color : label.RunColor(runs[i]);
                const float ratio = std::min(Ratio(Over(ink, overBlack), overBlack),
                                             Ratio(Over(ink, overWhite), overWhite));
                results[i].worst = std::min(results[i].worst, ratio);
                if (cover < 0.5f) results[i].overView = true;
            }
        }
    for (size_t i = 0; i < results.size(); ++i) {
        const bool hasRun = i < runs.size();
        if (hasRun && runs[i].text.find_first_not_of(" \n\t") == std::string::npos) continue;
        const float size = hasRun ? label.RunSize(runs[i]) : label.fontSize;
        const bool bold = hasRun ? label.RunBold(runs[i])
                                 : label.fontStyle == eng::ui::FontStyle::Bold ||
                                       label.fontStyle == eng::ui::FontStyle::BoldItalic;
        const float required = IsLarge(size, bold) ? kLargeRatio : kNormalRatio;
        if (results[i].worst >= required && !results[i].overView) continue;
        findings.push_back({object.Path(), hasRun ? runs[i].text : label.text, results[i].worst,
                            required, results[i].overView});
    }
}

// Whether a canvas holds `t`: a label on no canvas is not drawn by the interface (the ads' label
// is drawn by the ads, on their own ground).
bool OnCanvas(const eng::Transform& t) {
    for (const eng::Transform* p = &t; p; p = p->Parent())
        if (p->sceneObject().Get<eng::ui::Canvas>()) return true;
    return false;
}

void Walk(eng::Transform& t, std::vector<Finding>& findings) {
    for (auto* label : t.sceneObject().GetAll<eng::ui::Text>())
        if (OnCanvas(t)) CheckLabel(*label, findings);
    for (int i = 0; i < t.ChildCount(); ++i)
        Walk(*t.Child(i), findings);
}

}  // namespace

// The weights add up to 1, so white gives 1 and black 0. Alpha is ignored, so blend a translucent
// colour with Over first.
float RelativeLuminance(eng::Rgba c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

// The order of the arguments does not matter. The result runs from 1 for equal luminance to 1.05 /
// 0.05 = 21 for white on black.
float Ratio(eng::Rgba a, eng::Rgba b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

eng::Rgba Over(eng::Rgba top, eng::Rgba below) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    const float out = a + below.a * (1 - a);
    auto mix = [&](float t, float b) {
        return out > 0 ? (t * a + b * below.a * (1 - a)) / out : 0.0f;
    };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), out};
}

// Judged at the pixel size the text has on the smallest supported screen, where it is hardest to
// read. A size exactly at the limit counts as large.
bool IsLarge(float size, bool bold) {
    const float pixels = size * kSmallestScreenHeight / kReferenceHeight;
    return pixels >= (bold ? 18.66f : 24.0f);
}

std::vector<Finding> CheckScene(eng::Scene& scene) {
    std::vector<Finding> findings;
    for (eng::Transform* root : scene.Roots())
        Walk(*root, findings);
    return findings;
}

std::string Describe(const Finding& f) {
    // Gives for example "3.10:1 (needs 4.5:1)". The path and text are added outside this buffer
    // because their length has no limit.
    char ratio[64];
    std::snprintf(ratio, sizeof ratio, "%.2f:1 (needs %.1f:1)", f.ratio, f.required);
    return f.path + " '" + f.text + "': " + ratio + (f.overView ? ", over the 3D view" : "");
}

}  // namespace contrast
