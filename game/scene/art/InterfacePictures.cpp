// Outcome pictures, overlays, splash, spinner, the interface skin, icons, the grinder's
// nameplate and the face of the 3D loadout button.
//
// Skin sprites are stretched to their rectangles, so each is painted at the size it is meant
// to be shown at (or its proportions): panel 512x384, dialog 640x448 with its header band in
// the top 96 px, button 384x112, slider track and fill 512x48, handle and toggles 96x96, item
// slot 160x160, icons 128x128, overlays 160x160, splash 1024x576, progress bar 512x40.

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "game/scene/art/AssetNames.h"
#include "game/scene/art/PictureKit.h"
#include "game/scene/art/Pictures.h"

namespace art {

namespace {

using namespace palette;
using kit::Group;

// Replaces the alpha of the colour instead of multiplying it. Alpha(c, 0) keeps the red, green and
// blue of c, so a gradient ending in it fades out without shifting towards another colour.
Rgba Alpha(Rgba c, float a) {
    return {c.r, c.g, c.b, a};
}
// Heights are picture coordinates with y pointing up, so y0 is the lower edge and takes the bottom
// colour. They don't follow the shape being filled: when a shape moves or changes height, the two
// heights given here must change with it.
Paint Vertical(float y0, Rgba bottom, float y1, Rgba top) {
    return Paint::Linear({0, y0}, bottom, {0, y1}, top);
}

// A shard of a burst disc: a jagged triangle.
Polygon Shard(Vec2 at, float size, float degrees) {
    // The corners are given in units of size round the centre, turned by degrees and then scaled.
    // The farthest one, (-1, -0.5), lies about 1.12 sizes away, so a shard of size 18 reaches some
    // 20 px from its centre.
    float r = degrees * eng::kDeg2Rad, c = std::cos(r), s = std::sin(r);
    auto P = [&](float x, float y) {
        return at + Vec2{(x * c - y * s) * size, (x * s + y * c) * size};
    };
    return Polygon{{P(-1, -0.5f), P(0.2f, -0.7f), P(1.1f, 0.1f), P(0.1f, 0.9f), P(-0.4f, 0.3f)}};
}

// A spiky impact star.
Polygon Star(Vec2 c, float outer, float inner, int points, float turn = 0) {
    std::vector<Vec2> pts;
    // Corners alternate between the outer and the inner radius, which takes two per point. With
    // points = 9 there are 18 corners 20 degrees apart, so the tips are 40 degrees apart, the
    // first at turn, and the hollows lie halfway between them.
    for (int i = 0; i < points * 2; ++i) {
        float a =
            (turn + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * eng::kDeg2Rad;
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return Polygon{pts};
}

// The line is transparent at from and reaches the full colour c, with c's own alpha, at to.
// Callers pass the flying piece's position as to, so the trail thickens towards it.
void SpeedLines(Painter& p, Vec2 from, Vec2 to, float width, Rgba c) {
    p.Line(from, to, width, Paint::Linear(from, Alpha(c, 0), to, c));
}

// ---------------------------------------------------------------------------------------------
// Outcomes (384 x 384)

void OutcomeBackdrop(Painter& p, Rgba inner, Rgba outer) {
    // The disc fills 16 to 368 of the 384 px picture. The margin of 16 leaves room for the shadow,
    // which is shifted 8 px down and must be painted before the disc that covers most of it.
    Circle c{{192, 192}, 176};
    p.Fill(Moved<Circle>{c, {4, -8}}, kShadow, 12);
    p.Fill(c, Paint::Radial({170, 220}, 220, inner, outer));
    p.Ring({192, 192}, 176, 8, kPaper);
}

// Painted from back to front: neck, shirt, face, hair, features, then the hit and the fragments.
// The features are placed relative to h, so the head can be moved by changing h, but the star
// follows it while the fragments keep their fixed area at the left.
void FaceBreak(Painter& p) {
    OutcomeBackdrop(p, Hex(0xFFE9D6), Hex(0xF2B8A0));
    // A head turned away, eyes shut, as fragments of a disc fly at the face.
    Vec2 h{216, 178};
    p.Fill(RoundRect{{h.x - 34, 40, h.x + 40, 120}, 20}, kSkinShade);
    p.Fill(RoundRect{{h.x - 90, 16, h.x + 100, 72}, 40}, kTShirt);
    p.Fill(Ellipse{{h.x + 58, h.y - 4}, {14, 22}}, kSkinShade);
    p.Fill(Ellipse{h, {68, 84}},
           Paint::Radial({h.x - 10, h.y + 20}, 100, Tint(kSkin, 0.1f), kSkinShade));
    // The hair is what remains of one ellipse after a second one, 16 px further left and 20 px
    // lower, is cut out of it: a crescent about 24 px thick at the crown and 18 px at the right,
    // with nothing on the side that is hit.
    p.Fill(Subtract<Ellipse, Ellipse>{{{h.x + 4, h.y + 12}, {72, 76}},
                                      {{h.x - 12, h.y - 8}, {70, 72}}},
           kHair);
    // Angles 200 to 340 pass through 270, the lowest point of the ellipse, so the curve sags like
    // a closed lid.
    p.Polyline(kit::ArcPoints({h.x - 28, h.y + 2}, {12, 6}, 200, 340, 8), 4, kInk);
    p.Polyline(kit::ArcPoints({h.x + 20, h.y + 2}, {12, 6}, 200, 340, 8), 4, kInk);
    p.Polyline({{h.x - 40, h.y + 22}, {h.x - 18, h.y + 16}}, 4, kHair);
    p.Polyline({{h.x + 8, h.y + 16}, {h.x + 32, h.y + 22}}, 4, kHair);
    p.Fill(Ellipse{{h.x - 4, h.y - 44}, {14, 8}}, Shade(kSkinShade, 0.7f));
    // The hit: a red-white impact star on the cheek and the fragments' trails.
    p.Fill(Star({h.x - 52, h.y - 18}, 46, 18, 9, 10), Hex(0xFFFFFF));
    // The white star has its tips at 10, 50, 90 degrees and so on. Turning the red one to 30 puts
    // its tips in the white hollows, so both sets of spikes show: red reaches 34 px where white
    // has drawn in to 18.
    p.Fill(Star({h.x - 52, h.y - 18}, 34, 13, 9, 30), kAlert);
    // The seed is fixed and the values are taken in sequence, so an added, removed or reordered
    // Range call changes the fragments drawn after it.
    kit::Dice dice(21);
    for (int i = 0; i < 6; ++i) {
        Vec2 at{dice.Range(50, 120), dice.Range(120, 270)};
        float size = dice.Range(10, 18);
        // The trail comes in from 70 px to the left, up to 10 px higher or lower. For a fragment
        // at x = 50 it starts at -20, outside the picture, where it is still transparent.
        SpeedLines(p, at - Vec2{70, dice.Range(-10, 10)}, at, 5, Alpha(kInk, 0.45f));
        p.Fill(Offset<Polygon>{Shard(at, size, dice.Range(0, 360)), 3}, kPaper);
        p.Fill(Shard(at, size, dice.Range(0, 360)), kDiscDark);
    }
}

// The arm is painted before the hand so that the hand covers the joint at the wrist. The same hit
// and fragments as in FaceBreak follow on top, with their own seed and area.
void HandBreak(Painter& p) {
    OutcomeBackdrop(p, Hex(0xFFE9D6), Hex(0xF2B8A0));
    Group hand = kit::HandShape({214, 96}, 18, 1.35f, 6);
    // The arm starts 40 px below the picture's lower edge, which cuts it off straight and hides
    // its rounded end.
    Capsule arm{{250, -40}, {214, 110}, 44};
    p.Fill(arm, Paint::Linear({170, 0}, kSkinShade, {260, 0}, kSkin));
    p.Fill(Offset<Group>{hand, 0}, Vertical(90, Shade(kSkin, 0.9f), 330, Tint(kSkin, 0.1f)));
    // Motion lines of a hand snatched back.
    for (int i = 0; i < 3; ++i)
        p.Polyline(kit::ArcPoints({224, 150}, {150.f + 16 * i, 150.f + 16 * i}, 100, 135, 8), 5,
                   Alpha(kInk, 0.35f));
    p.Fill(Star({172, 228}, 52, 20, 10, 0), Rgba::White());
    // The stars have ten points, so tips are 36 degrees apart. A turn of 18 is half of that and
    // sets the red tips in the white star's hollows.
    p.Fill(Star({172, 228}, 38, 15, 10, 18), kAlert);
    kit::Dice dice(8);
    for (int i = 0; i < 6; ++i) {
        Vec2 at{dice.Range(60, 130), dice.Range(170, 300)};
        // The size and turn are drawn once and kept, because the paper rim and the dark shard
        // below must share them: the rim is the same shard grown by 3 px.
        float size = dice.Range(10, 17), turn = dice.Range(0, 360);
        SpeedLines(p, at - Vec2{60, dice.Range(-20, 20)}, at, 5, Alpha(kInk, 0.45f));
        p.Fill(Offset<Polygon>{Shard(at, size, turn), 3}, kPaper);
        p.Fill(Shard(at, size, turn), kDiscDark);
    }
}

void Success(Painter& p) {
    const Vec2 c{192, 204};
    // A rosette with ribbon tails and a big tick.
    Polygon tailL{{{150, 120}, {186, 120}, {160, 20}, {142, 44}, {118, 36}}};
    Polygon tailR{{{198, 120}, {234, 120}, {266, 36}, {242, 44}, {224, 20}}};
    Group sil;
    // Tails and star are joined into one silhouette for the backing, so the border runs round the
    // whole rosette. Backing the parts one by one would put borders across the places where they
    // overlap.
    sil.Add(tailL).Add(tailR).Add(Star(c, 150, 134, 24));
    kit::Sticker(p, sil, 6);
    p.Fill(tailL, Shade(kSafe, 0.8f));
    p.Fill(tailR, Shade(kSafe, 0.8f));
    p.Fill(Star(c, 150, 134, 24), Hex(0xF2C12E));
    p.FillCircle(c, 122, Paint::Radial({170, 236}, 150, Tint(kSafe, 0.25f), Shade(kSafe, 0.85f)));
    p.Ring(c, 108, 4, Alpha(Rgba::White(), 0.6f));
    Strokes tick;
    // Half the thickness, so the tick is 34 px wide. Its farthest end, (252, 252), lies about 77
    // px from the centre; with 17 added it reaches 94 and stays inside the ring at 108.
    tick.halfWidth = 17;
    tick.lines.push_back({{136, 210}, {178, 166}, {252, 252}});
    p.Fill(Moved<Strokes>{tick, {3, -5}}, Alpha(Rgba::Black(), 0.25f), 3);
    p.Fill(tick, Rgba::White());
}

// ---------------------------------------------------------------------------------------------
// Overlays (160 x 160), hurt overlay (256 x 256)

void PlainOverlay(Painter& p) {
    // The frame and the inner line are stroked and nothing is filled, so the middle stays open for
    // what lies under the overlay.
    RoundRect frame{{8, 8, 152, 152}, 20};
    p.Stroke(frame, 6, Alpha(kPaper, 0.95f));
    p.Stroke(Offset<RoundRect>{frame, -5}, 2, Alpha(kInkSoft, 0.5f));
}

void AlertOverlay(Painter& p) {
    RoundRect frame{{8, 8, 152, 152}, 20};
    // Hazard stripes along the bottom, inside a thick red frame, and a warning sign at the
    // top right: the alert differs from the plain frame in shape, not only in colour.
    Intersect<Offset<RoundRect>, RoundRect> band{{frame, -6}, {{0, 0, 160, 36}, 0}};
    p.Fill(band, kAlertStripe);
    // A stripe is 11 px wide, repeats after 22 and leans 36 px to the right over a height of 40.
    // The loop therefore starts well left of the picture: stripes starting near 0 would leave the
    // upper left of the band without ink. The intersection trims whatever sticks out.
    for (float x = -40; x < 180; x += 22)
        p.Fill(
            Intersect<decltype(band), Polygon>{
                band, Polygon{{{x, 0}, {x + 11, 0}, {x + 47, 40}, {x + 36, 40}}}},
            kInk);
    p.Stroke(frame, 12, kAlert);
    Polygon tri{{{112, 100}, {156, 100}, {134, 140}}};
    // The same triangle is painted at two sizes: grown by 7 for a paper rim, then by 3 for the
    // sign itself. The rim separates the sign from the red frame it overlaps.
    p.Fill(Offset<Polygon>{tri, 7}, kPaper);
    p.Fill(Offset<Polygon>{tri, 3}, kAlertStripe);
    p.Stroke(Offset<Polygon>{tri, 3}, 3, kInk);
    p.Line({134, 128}, {134, 114}, 5, kInk);
    p.FillCircle({134, 106}, 3, kInk);
}

// Two gradients over the full square. The first has radius 181, half the diagonal of 256 px, so it
// turns from faint white in the middle to its full red exactly in the corners. The second is
// strongest in the middle and has faded to nothing 110 px out, so it must come second to darken
// the pale centre.
void HurtOverlay(Painter& p) {
    p.Fill(RoundRect{{0, 0, 256, 256}, 0},
           Paint::Radial({128, 128}, 181, Rgba{1, 1, 1, 0.25f}, Rgba{0.78f, 0.05f, 0.04f, 0.95f}));
    // A deep red heart behind the overlay's white text, so it reads over any scene.
    p.Fill(RoundRect{{0, 0, 256, 256}, 0},
           Paint::Radial({128, 128}, 110, Rgba{0.42f, 0.02f, 0.02f, 0.95f},
                         Rgba{0.42f, 0.02f, 0.02f, 0}));
}

// ---------------------------------------------------------------------------------------------
// Splash (1024 x 576), progress bar (512 x 40), spinner (128 x 128)

void SplashGrinder(Painter& p, Vec2 at, float s) {
    // Turns the grinder's own units into picture coordinates. Radii and line widths don't pass
    // through it and need their own factor s. With at = (640, 240) and s = 1.4, the disc's lower
    // left corner (-70, -80) lands at (542, 128).
    auto P = [&](float x, float y) { return at + Vec2{x * s, y * s}; };
    // Side view: body to the left, gear head, guard and disc edge at the right.
    p.Fill(RoundRect{{P(-210, -34).x, P(-210, -34).y, P(10, 34).x, P(10, 34).y}, 34 * s},
           Vertical(P(0, -34).y, Shade(kGrinderBody, 0.7f), P(0, 34).y, Tint(kGrinderBody, 0.2f)));
    p.Fill(RoundRect{{P(-250, -26).x, P(-250, -26).y, P(-150, 26).x, P(-150, 26).y}, 24 * s},
           kGrinderGrip);
    p.Line(P(-250, 0), P(-300, -10), 10 * s, kIron);
    p.FillRoundRect({P(-6, -40).x, P(-6, -40).y, P(70, 44).x, P(70, 44).y}, 14 * s,
                    Vertical(P(0, -40).y, kSteelDark, P(0, 44).y, kSteel));
    p.Line(P(34, 44), P(34, 120), 22 * s, kGrinderGrip);  // side handle, upright
    p.FillRoundRect({P(-60, -68).x, P(-60, -68).y, P(110, -52).x, P(110, -52).y}, 6 * s, kSteel);
    p.FillRoundRect({P(-70, -80).x, P(-70, -80).y, P(140, -70).x, P(140, -70).y}, 4 * s, kDiscDark);
    p.FillRoundRect({P(-120, -10).x, P(-120, -10).y, P(-90, 8).x, P(-90, 8).y}, 4 * s,
                    kAlertStripe);
}

void Sparks(Painter& p, Vec2 from, float spread, float length, uint32_t seed, int count) {
    kit::Dice dice(seed);
    for (int i = 0; i < count; ++i) {
        // 200 degrees points left and slightly down. With a spread of 24 the sparks fan out from
        // 176 to 224 degrees.
        float a = (200 + dice.Range(-spread, spread)) * eng::kDeg2Rad;
        float len = length * dice.Range(0.4f, 1.0f);
        // Starting up to 30 px along its own direction keeps the sparks from all meeting in a
        // single point. With a length of 430 they run for 172 to 430 px, fading out at the far
        // end.
        Vec2 start = from + Vec2{std::cos(a), std::sin(a)} * dice.Range(0, 30);
        Vec2 end = start + Vec2{std::cos(a), std::sin(a)} * len;
        p.Line(start, end, dice.Range(2, 4.5f),
               Paint::Linear(start, kSparkHot, end, Alpha(kSparkCool, 0.0f)));
    }
}

// Painted from back to front, and several positions depend on each other. The disc spans x 542 to
// 836 and y 128 to 142, across the steel's top edge at 124 to 150. The sparks leave from (556,
// 138), inside the disc's left end, and are painted before the grinder so that it covers their
// roots. Moving or scaling the grinder means moving the steel, the glow and the sparks too.
void Splash(Painter& p) {
    p.Fill(RoundRect{{0, 0, 1024, 576}, 0}, Paint::Radial({620, 300}, 760, Hex(0x5A3B26), kNight));
    // A bench edge and a warm glow where the disc meets the steel.
    p.FillRect({0, 0, 1024, 120}, Vertical(0, Shade(kWoodDark, 0.7f), 120, kWoodDark));
    p.FillRect({0, 112, 1024, 124}, Tint(kWood, 0.1f));
    p.Fill(Circle{{580, 150}, 240},
           Paint::Radial({580, 150}, 240, Rgba{1, 0.6f, 0.2f, 0.35f}, Rgba{1, 0.5f, 0.1f, 0}));
    p.FillRect({640, 124, 1000, 150}, Vertical(124, kSteelDark, 150, kSteel));
    Sparks(p, {556, 138}, 24, 430, 4, 70);
    SplashGrinder(p, {640, 240}, 1.4f);
    TextStyle title;
    title.capHeight = 86;
    title.weight = 0.2f;
    title.tracking = 0.08f;
    title.align = Align::Left;
    // The two lines are 120 px apart for a cap height of 86. The height also selects the colour:
    // the line above 400 is pale and the other orange like the rule under it, so moving a line
    // across 400 changes its colour.
    for (auto [text, y] : {std::pair{"GRINDER", 440.f}, std::pair{"SAFETY", 320.f}}) {
        p.Text(text, {80 + 4, y - 6}, title, Alpha(Rgba::Black(), 0.4f));
        p.Text(text, {80, y}, title, y > 400 ? kNightText : Hex(0xF08A2A));
    }
    p.FillRect({84, 290, 420, 298}, Hex(0xF08A2A));
}

void ProgressTrack(Painter& p) {
    RoundRect bar{{4, 4, 508, 36}, 16};
    p.Fill(bar, Shade(kNight, 0.7f));
    p.Stroke(bar, 3, Tint(kNight, 0.35f));
}

void ProgressFill(Painter& p) {
    // This is the track's bar drawn in by 4 px on each side, with the corner radius reduced by the
    // same 4, from 16 to 12, so the gap stays even round the corners. Both pictures are 512 x 40
    // and line up when laid over each other at the same size.
    RoundRect bar{{8, 8, 504, 32}, 12};
    p.Fill(bar, Vertical(8, Hex(0xD0601E), 32, Hex(0xF7A04A)));
    // Slanted stripes as in AlertOverlay: 12 px wide, 28 apart, leaning 20 to the right. Starting
    // at -20 lets the first one enter the bar near its top left corner.
    for (float x = -20; x < 520; x += 28)
        p.Fill(
            Intersect<RoundRect, Polygon>{
                bar, Polygon{{{x, 0}, {x + 12, 0}, {x + 32, 40}, {x + 20, 40}}}},
            Alpha(Rgba::White(), 0.16f));
    p.Fill(Intersect<RoundRect, RoundRect>{bar, {{8, 24, 504, 30}, 3}},
           Alpha(Rgba::White(), 0.25f));
}

void Spinner(Painter& p) {
    // Twelve dots fading round the ring; turned as a whole it reads as motion.
    for (int i = 0; i < 12; ++i) {
        // The first dot is at the top and the rest follow clockwise, 30 degrees apart.
        float a = (90.0f - 30.0f * static_cast<float>(i)) * eng::kDeg2Rad;
        Vec2 c{64 + 46 * std::cos(a), 64 + 46 * std::sin(a)};
        // Runs from 1 for the first dot down to 1/12 for the last, taking the radius from 10 to
        // about 5.4 and the alpha from 1 to about 0.31. The largest dot reaches 46 + 10 = 56 px
        // from the centre, within the half width of 64, so no dot is cut off when the picture
        // turns.
        float k = 1.0f - static_cast<float>(i) / 12.0f;
        p.FillCircle(c, 5.0f + 5.0f * k,
                     Alpha(Tint(Hex(0xF08A2A), 0.2f * (1 - k)), 0.25f + 0.75f * k));
    }
}

// ---------------------------------------------------------------------------------------------
// Skin

void Panel(Painter& p) {
    // The margins, 10 px at the bottom and 6 elsewhere, are there for the soft shadow, which drops
    // 4 px.
    RoundRect r{{6, 10, 506, 378}, 26};
    p.Fill(Moved<RoundRect>{r, {0, -4}}, kShadow, 6);
    p.Fill(r, Vertical(10, Shade(kPaper, 0.96f), 378, Tint(kPaper, 0.2f)));
    // Moved in by 2, half the stroke's width of 4, so the border stays within the panel's edge and
    // doesn't widen it.
    p.Stroke(Offset<RoundRect>{r, -2}, 4, kPaperShade);
}

void Dialog(Painter& p) {
    RoundRect r{{8, 12, 632, 440}, 30};
    p.Fill(Moved<RoundRect>{r, {0, -5}}, kShadow, 8);
    p.Fill(r, kPaper);
    // The half plane keeps the side its normal points away from, here everything above y = 344.
    // That leaves 440 - 344 = 96 px of header, rounded at the top by r; the darker rule painted
    // next covers the seam.
    p.Fill(Intersect<RoundRect, HalfPlane>{r, {{0, 344}, {0, -1}}},
           Vertical(344, kButton, 440, Tint(kButton, 0.12f)));
    p.FillRect({8, 340, 632, 346}, Shade(kButton, 0.75f));
    p.Stroke(Offset<RoundRect>{r, -2}, 4, kPaperShade);
}

// The dialog's title band on its own, laid over the top of a plain panel: it keeps its height
// when the dialog grows with its text. Rounded at the top like the panel's corners.
void DialogHeader(Painter& p) {
    // The rectangle starts at -40 so that its lower rounded corners, which end at -40 + 34 = -6,
    // fall below the picture. The band's lower edge is then straight where it meets the panel.
    RoundRect r{{0, -40, 640, 112}, 34};
    p.Fill(Intersect<RoundRect, HalfPlane>{r, {{0, 6}, {0, -1}}},
           Vertical(6, kButton, 112, Tint(kButton, 0.12f)));
    p.FillRect({0, 0, 640, 6}, Shade(kButton, 0.75f));
}

void Button(Painter& p, bool pressed) {
    Rgba base = pressed ? kButtonPressed : kButton;
    // The face's lower edge is raised by this much and uncovers the darker lip beneath: 8 px at
    // rest, 2 px when pressed. The face's top stays at 106 in both states, and the pressed button
    // loses its shadow, so it looks pushed down.
    float drop = pressed ? 2.0f : 8.0f;
    RoundRect lip{{6, 6, 378, 100}, 26};
    RoundRect face{{6, 6 + drop, 378, 106}, 26};
    if (!pressed) p.Fill(Moved<RoundRect>{lip, {0, -2}}, kShadow, 5);
    p.Fill(lip, Shade(base, 0.62f));
    p.Fill(face, Vertical(6 + drop, Shade(base, 0.92f), 106, Tint(base, pressed ? 0.05f : 0.18f)));
    p.Fill(Intersect<RoundRect, HalfPlane>{Offset<RoundRect>{face, -6}.shape, {{0, 80}, {0, -1}}},
           Alpha(Rgba::White(), pressed ? 0.05f : 0.12f));
}

void SliderBackground(Painter& p) {
    RoundRect r{{6, 10, 506, 38}, 14};
    p.Fill(r, Vertical(10, Tint(kNight, 0.15f), 38, Shade(kNight, 0.8f)));
    p.Stroke(r, 2, Alpha(kPaper, 0.5f));
}

void SliderFill(Painter& p) {
    // Must stay the same rectangle and radius as in SliderBackground, or the track would show
    // round the fill. The radius of 14 is half the height of 28, which makes the ends fully round.
    RoundRect r{{6, 10, 506, 38}, 14};
    p.Fill(r, Vertical(10, Shade(kTeal, 0.85f), 38, Tint(kTeal, 0.2f)));
    p.Fill(Intersect<RoundRect, RoundRect>{r, {{6, 28, 506, 34}, 3}}, Alpha(Rgba::White(), 0.22f));
}

// The raised disc shared by the slider's handle and the switched-on toggle. The face's radius is 7
// px smaller than the ring's, and the gradient's centre sits up and to the left so that light
// seems to fall from there.
void Knob(Painter& p, Rgba ring, Rgba face) {
    p.Fill(Moved<Circle>{{{48, 48}, 40}, {0, -3}}, kShadow, 5);
    p.FillCircle({48, 48}, 40, ring);
    p.FillCircle({48, 48}, 33, Paint::Radial({40, 58}, 44, Tint(face, 0.25f), face));
}

void SliderHandle(Painter& p) {
    Knob(p, kPaper, kButton);
    for (float x : {38.f, 48.f, 58.f})
        p.Line({x, 36}, {x, 60}, 3.5f, Alpha(Shade(kButton, 0.55f), 0.9f));
}

// Flat and hollow where ToggleOn is raised with a dot, so the states differ in shape as well as
// colour. Both have radius 40, so the toggle keeps its size when switched.
void ToggleOff(Painter& p) {
    p.FillCircle({48, 48}, 40, kPaper);
    p.Ring({48, 48}, 36, 6, kInkSoft);
}

void ToggleOn(Painter& p) {
    Knob(p, kPaper, kTeal);
    p.FillCircle({48, 48}, 12, kPaper);
}

void ItemSlot(Painter& p) {
    RoundRect r{{6, 6, 154, 154}, 22};
    p.Fill(r, Shade(kPaperShade, 0.92f));
    // The slot minus itself shifted 6 px down leaves a thin strip along its top edge. Darkened, it
    // looks like a shadow falling into a recess.
    p.Fill(Subtract<RoundRect, Moved<RoundRect>>{r, {{r.box, 22}, {0, -6}}}, Alpha(kInk, 0.16f));
    p.Stroke(r, 4, Alpha(kInkSoft, 0.6f));
}

// The base of the round icons, painted before their symbol. A symbol has to fit within the
// coloured face of radius 49 round (64, 64).
void RoundIcon(Painter& p, Rgba face) {
    p.Fill(Moved<Circle>{{{64, 64}, 56}, {0, -4}}, kShadow, 6);
    p.FillCircle({64, 64}, 56, kPaper);
    p.FillCircle({64, 64}, 49, Paint::Radial({56, 78}, 64, Tint(face, 0.2f), face));
}

void Chevron(Painter& p, bool left) {
    RoundIcon(p, kButton);
    // Mirrors the chevron about x = 64. For left the tip is at 64 - 16 = 48 and the ends at 74;
    // for right the tip is at 80 and the ends at 54.
    float s = left ? 1.0f : -1.0f;
    Strokes c;
    c.halfWidth = 8;
    c.lines.push_back({{64 + 10 * s, 92}, {64 - 16 * s, 64}, {64 + 10 * s, 36}});
    p.Fill(c, kButtonText);
}

void Back(Painter& p) {
    RoundIcon(p, kButton);
    Strokes a;
    a.halfWidth = 7;
    // The arc runs clockwise from its top at (70, 80), round the right and the bottom, to about
    // (58, 35). The arrowhead's tip is at the same height of 80, so it continues the arc to the
    // left.
    a.lines.push_back(kit::ArcPoints({70, 56}, {24, 24}, 90, -120, 16));
    a.lines.push_back({{38, 80}, {58, 80}});
    a.lines.push_back({{58, 80}, {58, 80}});
    p.Fill(a, kButtonText);
    p.FillPolygon({{30, 80}, {58, 102}, {58, 58}}, kButtonText);
}

void Close(Painter& p) {
    RoundIcon(p, kButton);
    p.Line({44, 44}, {84, 84}, 14, kButtonText);
    p.Line({44, 84}, {84, 44}, 14, kButtonText);
}

void Check(Painter& p) {
    RoundIcon(p, kSafe);
    Strokes t;
    t.halfWidth = 8;
    t.lines.push_back({{40, 66}, {58, 46}, {90, 84}});
    p.Fill(t, Rgba::White());
}

void Pointer(Painter& p) {
    // The tip is at y = 12 and y points up, so the arrow points down.
    Polygon arrow{{{48, 124}, {80, 124}, {80, 70}, {108, 70}, {64, 12}, {20, 70}, {48, 70}}};
    kit::Sticker(p, arrow, 5);
    p.Fill(arrow, Vertical(12, Shade(kButton, 0.9f), 124, Tint(kButton, 0.2f)));
}

// The canvas size and the function that paints on it. The painters use fixed coordinates for that
// size, so a new size in the table needs changes in the painter as well; it doesn't scale the
// drawing.
struct Entry {
    int width, height;
    std::function<void(Painter&)> paint;
};

// Built on the first call and kept for the rest of the run. PaintInterface and
// InterfacePictureSize both read it, so one new entry serves both. The keys are views that don't
// own their text, so names must come from storage that lasts as long as the table, such as
// constants.
const std::map<std::string_view, Entry>& Table() {
    static const std::map<std::string_view, Entry> table = {
        {kFaceBreakSprite, {kOutcomePictureSize, kOutcomePictureSize, FaceBreak}},
        {kHandBreakSprite, {kOutcomePictureSize, kOutcomePictureSize, HandBreak}},
        {kSuccessSprite, {kOutcomePictureSize, kOutcomePictureSize, Success}},
        {kAlertOverlaySprite, {160, 160, AlertOverlay}},
        {kPlainOverlaySprite, {160, 160, PlainOverlay}},
        {kHurtOverlaySprite, {256, 256, HurtOverlay}},
        {kSplashSprite, {1024, 576, Splash}},
        {kSplashTrackSprite, {512, 40, ProgressTrack}},
        {kSplashFillSprite, {512, 40, ProgressFill}},
        {kSpinnerSprite, {128, 128, Spinner}},
        {kPanelSprite, {512, 384, Panel}},
        {kDialogSprite, {640, 448, Dialog}},
        {kDialogHeaderSprite, {640, 112, DialogHeader}},
        {kButtonSprite, {384, 112, [](Painter& p) { Button(p, false); }}},
        {kButtonPressedSprite, {384, 112, [](Painter& p) { Button(p, true); }}},
        {kSliderBackgroundSprite, {512, 48, SliderBackground}},
        {kSliderFillSprite, {512, 48, SliderFill}},
        {kSliderHandleSprite, {96, 96, SliderHandle}},
        {kToggleOffSprite, {96, 96, ToggleOff}},
        {kToggleOnSprite, {96, 96, ToggleOn}},
        {kItemSlotSprite, {160, 160, ItemSlot}},
        {kArrowLeftSprite, {128, 128, [](Painter& p) { Chevron(p, true); }}},
        {kArrowRightSprite, {128, 128, [](Painter& p) { Chevron(p, false); }}},
        {kBackSprite, {128, 128, Back}},
        {kCloseSprite, {128, 128, Close}},
        {kCheckSprite, {128, 128, Check}},
        {kPointerSprite, {128, 128, Pointer}},
    };
    return table;
}

}  // namespace

std::shared_ptr<eng::Texture> PaintInterface(std::string_view name) {
    const auto& table = Table();
    auto it = table.find(name);
    if (it == table.end()) {
        // An unknown name is logged and still gives a usable texture under the requested name, so
        // the caller gets a plain 64 x 64 square instead of a null pointer.
        GS_LOG_HERE("no picture named '" + std::string(name) + "'; drawing a blank one");
        Painter p(64, 64, kPaperShade);
        return p.ToTexture(std::string(name));
    }
    Painter p(it->second.width, it->second.height);
    it->second.paint(p);
    return p.ToTexture(std::string(name));
}

// Gives the size PaintInterface would paint at without painting. For an unknown name it returns
// false but still sets both outputs to 64, matching the blank picture.
bool InterfacePictureSize(std::string_view name, int& width, int& height) {
    const auto& table = Table();
    auto it = table.find(name);
    width = it == table.end() ? 64 : it->second.width;
    height = it == table.end() ? 64 : it->second.height;
    return it != table.end();
}

std::shared_ptr<eng::Texture> PaintNameplate(int32_t rpm) {
    Painter p(256, 128);
    RoundRect plate{{4, 4, 252, 124}, 14};
    p.Fill(plate, Paint::Linear({0, 0}, Hex(0xB8BEC2), {256, 128}, Hex(0xE8ECEE)));
    for (float y = 10; y < 124; y += 5)
        p.Line({10, y}, {246, y}, 1, Alpha(Rgba::White(), 0.25f));
    p.Stroke(Offset<RoundRect>{plate, -3}, 4, kIron);
    p.FillRect({4, 86, 252, 124}, Alpha(kGrinderBody, 0.0f));
    p.Fill(Intersect<RoundRect, HalfPlane>{Offset<RoundRect>{plate, -6}.shape, {{0, 90}, {0, -1}}},
           Shade(kGrinderBody, 0.85f));
    kit::FittedText(p, "125 mm", {128, 98}, 20, 200, 0.17f, Rgba::White());
    // The digits are fitted to a width of 150 round x = 104, so they end by 179 and leave the unit
    // its place at 186 however long the number is.
    kit::FittedText(p, GroupedDigits(rpm), {104, 34}, 42, 150, 0.18f, kInk);
    TextStyle unit;
    unit.capHeight = 20;
    unit.weight = 0.18f;
    unit.align = Align::Left;
    p.Text("RPM", {186, 34}, unit, kInk);
    // The texture's name is made from rpm, so plates for different speeds can be told apart by
    // name.
    return p.ToTexture(NameplateTextureName(rpm));
}

std::shared_ptr<eng::Texture> PaintLoadoutButtonFace() {
    Painter p(256, 256);
    p.FillCircle({128, 128}, 124, kPaper);
    p.FillCircle({128, 128}, 112, Paint::Radial({110, 156}, 150, Tint(kButton, 0.25f), kButton));
    // A hard hat over a glove: "put your gear on".
    Group hat;
    // The upper half of an ellipse, cut off at y = 150, forms the dome, and the brim is added to
    // the same group. The outline below is that group grown by 6 px, so it runs round dome and
    // brim together.
    hat.Add(Intersect<Ellipse, HalfPlane>{{{128, 150}, {62, 58}}, {{0, 150}, {0, -1}}});
    hat.Add(RoundRect{{50, 140, 206, 158}, 9});
    p.Fill(Offset<Group>{hat, 6}, Shade(kButton, 0.6f));
    // The gradient spans the whole hat, from the brim's lower edge at 140 to the top of the dome
    // at 150 + 58 = 208.
    p.Fill(hat, Vertical(140, Hex(0xE9B21E), 208, Hex(0xFFD85A)));
    p.FillRoundRect({120, 160, 136, 206}, 6, Alpha(Rgba::White(), 0.35f));
    Group glove = kit::HandShape({128, 50}, 0, 0.62f, 2);
    p.Fill(Offset<Group>{glove, 5}, Shade(kButton, 0.6f));
    p.Fill(glove, kLeather);
    // The cuff is painted last because it lies over the lower part of the glove.
    p.FillRoundRect({102, 26, 154, 56}, 6, kLeatherDark);
    return p.ToTexture(std::string(kLoadoutButtonTexture));
}

}  // namespace art
