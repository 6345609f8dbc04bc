// The seven flags of the language picker, in one size with rounded corners and a thin rim, so
// white fields still show on a light panel. "English" is the United Kingdom's flag and
// "Portuguese" Brazil's (the game's Portuguese is Brazilian).

#include <cmath>
#include <string>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "game/scene/art/PictureKit.h"
#include "game/scene/art/Pictures.h"

namespace art {

namespace {

using namespace palette;

constexpr float W = static_cast<float>(kFlagWidth), H = static_cast<float>(kFlagHeight);
constexpr float kInset = 6, kCorner = 10;

const Box2 kField{kInset, kInset, W - kInset, H - kInset};
RoundRect Field() {
    return {kField, kCorner};
}

// A band of the field: x or y fractions of its size.
void Band(Painter& p, float u0, float v0, float u1, float v1, Rgba c) {
    float w = kField.Width(), h = kField.Height();
    Box2 b{kField.x0 + u0 * w, kField.y0 + v0 * h, kField.x0 + u1 * w, kField.y0 + v1 * h};
    p.Fill(Intersect<RoundRect, RoundRect>{Field(), {b, 0}}, c);
}

void Horizontal(Painter& p, Rgba top, Rgba middle, Rgba bottom) {
    Band(p, 0, 2.0f / 3, 1, 1, top);
    Band(p, 0, 1.0f / 3, 1, 2.0f / 3, middle);
    Band(p, 0, 0, 1, 1.0f / 3, bottom);
}
void Vertical(Painter& p, Rgba hoist, Rgba middle, Rgba fly) {
    Band(p, 0, 0, 1.0f / 3, 1, hoist);
    Band(p, 1.0f / 3, 0, 2.0f / 3, 1, middle);
    Band(p, 2.0f / 3, 0, 1, 1, fly);
}

// A band along a line through the field (for the saltires), from offset o0 to o1 pixels to the
// left of the direction a -> b.
Polygon Strip(Vec2 a, Vec2 b, float o0, float o1) {
    Vec2 d = (b - a) / (b - a).Length();
    Vec2 n{-d.y, d.x};
    Vec2 a2 = a - d * 40, b2 = b + d * 40;
    return Polygon{{a2 + n * o0, b2 + n * o0, b2 + n * o1, a2 + n * o1}};
}

void UnitedKingdom(Painter& p) {
    const Rgba blue = Hex(0x012169), red = Hex(0xC8102E), white = Rgba::White();
    p.Fill(Field(), blue);
    Vec2 c = kField.Centre();
    float h = kField.Height();
    const Vec2 corners[4] = {{kField.x0, kField.y1},
                             {kField.x1, kField.y1},
                             {kField.x1, kField.y0},
                             {kField.x0, kField.y0}};
    // White saltire, then the red one counterchanged: each arm's red lies on its
    // counter-clockwise side, as seen from the centre.
    float whiteHalf = h / 10.0f, red1 = h / 15.0f;
    for (Vec2 k : corners)
        p.Fill(Intersect<RoundRect, Polygon>{Field(), Strip(c, k, -whiteHalf, whiteHalf)}, white);
    for (int i = 0; i < 4; ++i) {
        Vec2 k = corners[i];
        // Only this arm's quadrant, so the offset strip does not run on past the centre.
        Box2 q{std::min(c.x, k.x), std::min(c.y, k.y), std::max(c.x, k.x), std::max(c.y, k.y)};
        p.Fill(Intersect<Intersect<RoundRect, RoundRect>, Polygon>{{Field(), {q, 0}},
                                                                   Strip(c, k, 0, red1)},
               red);
    }
    float crossWhite = h / 6.0f, crossRed = h / 10.0f;
    p.Fill(
        Intersect<RoundRect, RoundRect>{
            Field(), {{kField.x0, c.y - crossWhite, kField.x1, c.y + crossWhite}, 0}},
        white);
    p.Fill(
        Intersect<RoundRect, RoundRect>{
            Field(), {{c.x - crossWhite, kField.y0, c.x + crossWhite, kField.y1}, 0}},
        white);
    p.Fill(
        Intersect<RoundRect, RoundRect>{
            Field(), {{kField.x0, c.y - crossRed, kField.x1, c.y + crossRed}, 0}},
        red);
    p.Fill(
        Intersect<RoundRect, RoundRect>{
            Field(), {{c.x - crossRed, kField.y0, c.x + crossRed, kField.y1}, 0}},
        red);
}

void Spain(Painter& p) {
    const Rgba red = Hex(0xAA151B), yellow = Hex(0xF1BF00);
    Band(p, 0, 0.75f, 1, 1, red);
    Band(p, 0, 0.25f, 1, 0.75f, yellow);
    Band(p, 0, 0, 1, 0.25f, red);
    // A simplified coat of arms towards the hoist: crowned shield between two pillars.
    Vec2 c{kField.x0 + kField.Width() * 0.3f, kField.Centre().y - 2};
    p.FillRect({c.x - 24, c.y - 16, c.x - 19, c.y + 16}, Hex(0xD9D9D9));
    p.FillRect({c.x + 19, c.y - 16, c.x + 24, c.y + 16}, Hex(0xD9D9D9));
    Polygon shield{{{c.x - 13, c.y + 14},
                    {c.x + 13, c.y + 14},
                    {c.x + 13, c.y - 4},
                    {c.x, c.y - 17},
                    {c.x - 13, c.y - 4}}};
    p.Fill(Offset<Polygon>{shield, 1.5f}, Hex(0x8C6A00));
    p.Fill(Intersect<Polygon, RoundRect>{shield, {{c.x - 14, c.y, c.x, c.y + 15}, 0}}, red);
    p.Fill(Intersect<Polygon, RoundRect>{shield, {{c.x, c.y, c.x + 14, c.y + 15}, 0}},
           Hex(0xE8E4D8));
    p.Fill(Intersect<Polygon, RoundRect>{shield, {{c.x - 14, c.y - 18, c.x + 14, c.y}, 0}},
           Hex(0xC8A000));
    p.FillRoundRect({c.x - 10, c.y + 16, c.x + 10, c.y + 22}, 2, Hex(0xC8A000));
}

void Brazil(Painter& p) {
    const Rgba green = Hex(0x009C3B), yellow = Hex(0xFFDF00), blue = Hex(0x002776);
    p.Fill(Field(), green);
    Vec2 c = kField.Centre();
    float mx = kField.Width() * 0.5f - 14, my = kField.Height() * 0.5f - 12;
    p.FillPolygon({{c.x - mx, c.y}, {c.x, c.y + my}, {c.x + mx, c.y}, {c.x, c.y - my}}, yellow);
    float r = kField.Height() * 0.27f;
    Circle globe{c, r};
    p.Fill(globe, blue);
    // The white band, curving across the globe.
    p.Fill(
        Intersect<Circle, Outline<Circle>>{
            globe, {{{c.x - r * 0.25f, c.y - r * 2.1f}, r * 2.35f}, r * 0.1f}},
        Rgba::White());
    kit::Dice dice(5);
    for (int i = 0; i < 16; ++i) {
        Vec2 s{c.x + dice.Range(-r * 0.7f, r * 0.7f), c.y + dice.Range(-r * 0.75f, r * 0.05f)};
        if ((s - c).Length() < r - 3) p.FillCircle(s, dice.Range(0.9f, 1.6f), Rgba::White());
    }
}

}  // namespace

std::shared_ptr<eng::Texture> PaintFlag(std::string_view language) {
    Painter p(kFlagWidth, kFlagHeight);
    p.Fill(Moved<Offset<RoundRect>>{{Field(), 1}, {1.5f, -2.5f}}, kShadow, 4);
    if (language == "English") {
        UnitedKingdom(p);
    } else if (language == "German") {
        Horizontal(p, Hex(0x000000), Hex(0xDD0000), Hex(0xFFCE00));
    } else if (language == "French") {
        Vertical(p, Hex(0x0055A4), Rgba::White(), Hex(0xEF4135));
    } else if (language == "Spanish") {
        Spain(p);
    } else if (language == "Portuguese") {
        Brazil(p);
    } else if (language == "Italian") {
        Vertical(p, Hex(0x009246), Rgba::White(), Hex(0xCE2B37));
    } else if (language == "Russian") {
        Horizontal(p, Rgba::White(), Hex(0x0039A6), Hex(0xD52B1E));
    } else {
        GS_LOG_HERE("no flag for '" + std::string(language) + "'; drawing a blank one");
        p.Fill(Field(), kPaperShade);
    }
    // A soft sheen and a thin rim.
    p.Fill(Intersect<RoundRect, HalfPlane>{Field(), {{0, H * 0.5f}, {0, -1}}},
           Paint::Linear({0, H * 0.5f}, Rgba{1, 1, 1, 0}, {0, H}, Rgba{1, 1, 1, 0.16f}));
    p.Stroke(Field(), 1.5f, Rgba{0.1f, 0.08f, 0.06f, 0.45f});
    return p.ToTexture(std::string(language));
}

}  // namespace art
