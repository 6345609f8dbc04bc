// The simulated ads' house advertisement for safety gear: a banner (640 x 100) and a
// full-screen card (480 x 640) showing a hard hat, goggles and a leather glove in a framed
// panel with a "see more" button, so a simulated ad reads as an ad and not as a fault. The
// pictures carry no words: the "Ad" label on them is the game's own text, in the player's
// language.

#include <string>
#include <vector>

#include "game/scene/art/AssetNames.h"
#include "game/scene/art/PictureKit.h"
#include "game/scene/art/Pictures.h"

namespace art {

namespace {

using namespace palette;
using kit::Group;

constexpr Rgba kAdGround = Hex(0xFFF4D6);
constexpr Rgba kAdFrame = Hex(0x1F5F8B);
constexpr Rgba kHat = Hex(0xF2B51E);

// A hard hat centred on `c`, `r` its dome's radius.
void Hat(Painter& p, Vec2 c, float r) {
    Group hat;
    hat.Add(Intersect<Ellipse, HalfPlane>{{{c.x, c.y}, {r, r * 0.95f}}, {{0, c.y}, {0, -1}}});
    hat.Add(
        RoundRect{{c.x - r * 1.25f, c.y - r * 0.16f, c.x + r * 1.25f, c.y + r * 0.1f}, r * 0.1f});
    p.Fill(Offset<Group>{hat, r * 0.08f}, Shade(kHat, 0.55f));
    p.Fill(hat, kHat);
}

// Goggles: two lenses on a strap.
void Goggles(Painter& p, Vec2 c, float w) {
    p.FillRoundRect({c.x - w * 0.6f, c.y - w * 0.06f, c.x + w * 0.6f, c.y + w * 0.06f}, w * 0.05f,
                    Shade(kAdFrame, 0.6f));
    for (float side : {-1.0f, 1.0f}) {
        p.FillCircle({c.x + side * w * 0.24f, c.y}, w * 0.22f, Shade(kAdFrame, 0.5f));
        p.FillCircle({c.x + side * w * 0.24f, c.y}, w * 0.17f, Hex(0xA8DDF2));
    }
}

// The "see more" button: a rounded box with an arrow.
void Button(Painter& p, Box2 b) {
    const float h = b.y1 - b.y0;
    p.FillRoundRect(b, h * 0.3f, kButton);
    const float cx = (b.x0 + b.x1) * 0.5f, cy = (b.y0 + b.y1) * 0.5f;
    p.FillRoundRect({cx - h * 0.35f, cy - h * 0.08f, cx + h * 0.1f, cy + h * 0.08f}, h * 0.04f,
                    kPaper);
    p.Fill(Polygon(std::vector<Vec2>{{cx + h * 0.05f, cy - h * 0.25f},
                                     {cx + h * 0.38f, cy},
                                     {cx + h * 0.05f, cy + h * 0.25f}}),
           kPaper);
}

}  // namespace

std::shared_ptr<eng::Texture> PaintAdBanner() {
    Painter p(640, 100);
    p.FillRoundRect({0, 0, 640, 100}, 10, kAdFrame);
    p.FillRoundRect({5, 5, 635, 95}, 7, kAdGround);
    Hat(p, {150, 48}, 30);
    Goggles(p, {270, 50}, 90);
    Group glove = kit::HandShape({380, 14}, 0, 0.36f, 2);
    p.Fill(glove, kLeather);
    Button(p, {470, 26, 610, 74});
    return p.ToTexture(std::string(kAdBannerTexture));
}

std::shared_ptr<eng::Texture> PaintAdCard() {
    Painter p(480, 640);
    p.FillRoundRect({0, 0, 480, 640}, 24, kAdFrame);
    p.FillRoundRect({10, 10, 470, 630}, 18, kAdGround);
    Hat(p, {240, 400}, 110);
    Goggles(p, {150, 250}, 150);
    Group glove = kit::HandShape({340, 170}, 0, 0.8f, 2);
    p.Fill(glove, kLeather);
    Button(p, {110, 50, 370, 130});
    return p.ToTexture(std::string(kAdCardTexture));
}

}  // namespace art
