// Item pictures of the catalogue: aprons, gloves, face protection, discs, objects to grind,
// grips and grinder speeds. Each is drawn as a sticker (soft shadow, light rim) so it reads on
// the carousel over the 3D scene and in the selected-items bar alike.

#include <cmath>
#include <string>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "game/model/LoadoutObjectType.h"
#include "game/scene/art/AssetNames.h"
#include "game/scene/art/PictureKit.h"
#include "game/scene/art/Pictures.h"

namespace art {

namespace {

using namespace palette;
using kit::Group;

// Coordinates run from 0 to S on both axes with y pointing up. The drawings are written as literal
// numbers around a centre of 128, so they count on S being 256. In NylonJacket, for example, the
// left cuff band spans 20 to 80 and the right one 176 to 236, which agree under Mirror only at
// that size.
constexpr float S = static_cast<float>(kItemPictureSize);

// Replaces the colour's own alpha instead of multiplying it, so a colour that was already
// translucent ends up with exactly `a`.
Rgba Alpha(Rgba c, float a) {
    return {c.r, c.g, c.b, a};
}
Vec2 Mirror(Vec2 p) {
    return {S - p.x, p.y};
}
// Takes the list by value, so the caller's points stay unmirrored and can be used for the other
// side. The points keep their order, which means the outline runs round in the opposite direction.
std::vector<Vec2> Mirrored(std::vector<Vec2> pts) {
    for (Vec2& p : pts)
        p = Mirror(p);
    return pts;
}

// Both ends sit at x = 0, so the colour changes with height alone. The heights are canvas
// coordinates, not relative to the shape being filled, so several shapes sharing one such paint
// are shaded alike at the same height.
Paint Vertical(float y0, Rgba bottom, float y1, Rgba top) {
    return Paint::Linear({0, y0}, bottom, {0, y1}, top);
}

// The texture's name comes from the type and id alone. Unknown ends here as well, so a placeholder
// carries the very name the missing picture would have had.
std::shared_ptr<eng::Texture> Finish(const Painter& p, LoadoutObjectType type, int32_t id) {
    return p.ToTexture(ItemSpriteName(type, id));
}

// A neutral picture for an id the art has no drawing of: a slot with a question mark.
std::shared_ptr<eng::Texture> Unknown(LoadoutObjectType type, int32_t id, std::string_view who) {
    eng::Log(std::string(who) + "(): no picture for " + std::string(CategoryName(type)) + " id " +
             std::to_string(id) + "; drawing a placeholder");
    Painter p(kItemPictureSize, kItemPictureSize);
    p.FillRoundRect({28, 28, 228, 228}, 28, kPaperShade);
    p.Stroke(RoundRect{{28, 28, 228, 228}, 28}, 6, kInkSoft);
    Strokes q;
    q.halfWidth = 9;
    // The hook of the question mark: the arc starts at the upper left (160 degrees), passes
    // clockwise over the top and stops at the lower right (-60 degrees). The two points appended
    // next bring it back to the middle and down as the stem.
    q.lines.push_back(kit::ArcPoints({128, 150}, {36, 34}, 160, -60));
    q.lines.back().push_back({128, 104});
    q.lines.back().push_back({128, 92});
    // A line whose two ends coincide has no length, so just the stroke's thickness is left, and
    // that forms the dot.
    q.lines.push_back({{128, 62}, {128, 62}});
    p.Fill(q, kInkSoft);
    return Finish(p, type, id);
}

// ---------------------------------------------------------------------------------------------
// Aprons

void LeatherApron(Painter& p) {
    // The outline is symmetrical about x = 128: 92 pairs with 164, 54 with 202. Change a point on
    // one side and its partner has to move too.
    std::vector<Vec2> body = {{92, 206}, {164, 206}, {166, 166}, {176, 150}, {200, 136}, {202, 44},
                              {190, 26}, {66, 26},   {54, 44},   {56, 136},  {80, 150},  {90, 166}};
    Strokes strap;
    strap.halfWidth = 5;
    strap.lines.push_back(kit::ArcPoints({128, 202}, {30, 44}, 180, 0));
    strap.lines.push_back({{58, 132}, {34, 124}, {22, 104}});
    strap.lines.push_back({{198, 132}, {222, 124}, {234, 104}});
    Group sil;
    // The straps belong to the silhouette, so the sticker's shadow and rim follow them as well as
    // the leather.
    sil.Add(Polygon{body}).Add(strap);
    kit::Sticker(p, sil);
    // Straps go down before the body, which then covers their inner ends and makes them seem to
    // come from behind the apron.
    p.Fill(strap, kLeatherDark);
    p.Fill(Polygon{body}, Vertical(26, Shade(kLeather, 0.82f), 206, Tint(kLeather, 0.12f)));
    // Grain: a few faint darker flecks.
    kit::Dice dice(11);
    for (int i = 0; i < 60; ++i) {
        // The range is a plain rectangle, wider than the bib, so some flecks land off the leather.
        // At y = 200 the body begins near x = 91, and a fleck at x = 60 would float beside it;
        // clipping to the body removes it.
        Vec2 c{dice.Range(60, 196), dice.Range(30, 200)};
        p.Fill(Intersect<Circle, Polygon>{{c, dice.Range(1.5f, 4.0f)}, Polygon{body}},
               Alpha(kLeatherDark, 0.18f));
    }
    // Light from the upper left.
    p.Fill(Intersect<Polygon, Polygon>{Polygon{body},
                                       Polygon{{{56, 26}, {96, 26}, {118, 206}, {86, 206}}}},
           Alpha(Tint(kLeather, 0.6f), 0.16f));
    // The body outline pulled in by about 7 units, so the stitching runs parallel to the edge. It
    // follows the same corner order as `body` and needs the same edits when that shape changes.
    std::vector<Vec2> seam = {{99, 199}, {157, 199}, {159, 164}, {170, 146}, {193, 132}, {195, 47},
                              {186, 33}, {70, 33},   {61, 47},   {63, 132},  {86, 146},  {97, 164}};
    kit::Dashes(p, seam, true, 7, 5, 2.4f, Tint(kLeather, 0.55f));
    Box2 pocket{102, 112, 154, 154};
    p.FillRoundRect(pocket, 6, Shade(kLeather, 0.9f));
    p.Stroke(RoundRect{pocket, 6}, 2, Alpha(kLeatherDark, 0.6f));
    kit::Dashes(p, {{107, 150}, {107, 117}, {149, 117}, {149, 150}}, false, 6, 4, 2,
                Tint(kLeather, 0.5f));
    // The rivets sit where the straps meet the leather: the upper pair by the ends of the neck
    // loop, the lower pair by the side ties. Each has its glint shifted up and to the left, in
    // keeping with the light on the apron.
    for (Vec2 r : {Vec2{100, 200}, Vec2{156, 200}, Vec2{60, 132}, Vec2{196, 132}}) {
        p.FillCircle(r, 6, Shade(kGlassesFrame, 0.8f));
        p.FillCircle(r + Vec2{-1.5f, 1.5f}, 2.5f, Tint(kGlassesFrame, 0.6f));
    }
}

void NylonJacket(Painter& p) {
    std::vector<Vec2> torso = {{78, 196}, {104, 212}, {152, 212}, {178, 196}, {184, 28}, {72, 28}};
    std::vector<Vec2> sleeve = {{80, 196}, {48, 166}, {30, 92}, {56, 86}, {68, 138}, {76, 150}};
    // The right sleeve is the left one reflected, so x = 30 becomes 226 and only one sleeve has to
    // be edited.
    Polygon t{torso}, l{sleeve}, r{Mirrored(sleeve)};
    Ellipse hood{{128, 210}, {40, 22}};
    Group sil;
    sil.Add(t).Add(l).Add(r).Add(hood);
    kit::Sticker(p, sil);
    // One paint serves both sleeves and the torso. As its gradient is fixed to the canvas, the
    // shading carries on across the seams without a step.
    Paint blue = Vertical(28, Shade(kNylon, 0.78f), 212, Tint(kNylon, 0.1f));
    p.Fill(hood, Shade(kNylon, 0.7f));
    p.Fill(l, blue);
    p.Fill(r, blue);
    // The torso is filled last of the four parts, hiding the inner edges of the sleeves and the
    // lower half of the hood.
    p.Fill(t, blue);
    // Sleeve seams and folds.
    p.Line({72, 148}, {62, 112}, 2, Alpha(Shade(kNylon, 0.6f), 0.7f));
    p.Line({184, 148}, {194, 112}, 2, Alpha(Shade(kNylon, 0.6f), 0.7f));
    // Reflective bands.
    Paint band = kNylonTrim;
    // Each band is a plain rectangle cut to the garment part it crosses, so its ends follow the
    // slanted edges. The sleeves need bands of their own because theirs lie higher than the one on
    // the torso.
    p.Fill(Intersect<Polygon, RoundRect>{t, {{60, 70, 196, 84}, 0}}, band);
    p.Fill(Intersect<Polygon, RoundRect>{l, {{20, 96, 80, 108}, 0}}, band);
    p.Fill(Intersect<Polygon, RoundRect>{r, {{176, 96, 236, 108}, 0}}, band);
    // Shine: thin synthetic fabric.
    p.Fill(Intersect<Polygon, Polygon>{t, Polygon{{{92, 200}, {108, 204}, {100, 40}, {88, 40}}}},
           Alpha(Rgba::White(), 0.22f));
    p.Fill(Intersect<Polygon, Polygon>{l, Polygon{{{52, 160}, {60, 164}, {46, 100}, {40, 102}}}},
           Alpha(Rgba::White(), 0.2f));
    // Collar opening and zip.
    p.FillPolygon({{108, 212}, {128, 188}, {148, 212}}, Shade(kNylon, 0.45f));
    p.Line({128, 188}, {128, 30}, 5, kIron);
    // The dashes are far wider than they are long, so they lie crosswise over the zip line like
    // teeth. At 9 wide on a line of 5 they stick out 2 units on each side.
    kit::Dashes(p, {{128, 186}, {128, 32}}, false, 2, 3, 9, Alpha(kSteel, 0.8f));
    p.FillRoundRect({123, 166, 133, 184}, 3, kSteel);
    // Pocket flaps.
    p.Line({88, 120}, {116, 118}, 3, Shade(kNylon, 0.55f));
    p.Line({140, 118}, {168, 120}, 3, Shade(kNylon, 0.55f));
}

void CottonTShirt(Painter& p) {
    std::vector<Vec2> shirt = {{88, 206},  {106, 212}, {150, 212}, {168, 206},
                               {214, 176}, {198, 138}, {178, 148}, {180, 30},
                               {76, 30},   {78, 148},  {58, 138},  {42, 176}};
    Polygon t{shirt};
    kit::Sticker(p, t);
    // The gradient runs from the hem at 30 to the collar at 212, the full height of the outline.
    p.Fill(t, Vertical(30, Shade(kTShirt, 0.86f), 212, Tint(kTShirt, 0.3f)));
    // Crew neck.
    p.Fill(Intersect<Ellipse, HalfPlane>{{{128, 210}, {28, 20}}, {{0, 212}, {0, 1}}},
           Shade(kTShirt, 0.6f));
    // Outlines the same clipped ellipse that was just filled, so the ribbing follows the neck
    // opening. Both copies of the shape have to stay equal.
    p.Stroke(Intersect<Ellipse, HalfPlane>{{{128, 210}, {28, 20}}, {{0, 212}, {0, 1}}}, 5,
             Shade(kTShirt, 0.8f));
    // Sleeve hems and soft folds.
    p.Line({58, 141}, {76, 151}, 3, Shade(kTShirt, 0.75f));
    p.Line({198, 141}, {180, 151}, 3, Shade(kTShirt, 0.75f));
    p.Polyline({{100, 60}, {112, 100}, {108, 130}}, 2, Alpha(Shade(kTShirt, 0.6f), 0.5f));
    p.Polyline({{160, 50}, {150, 90}}, 2, Alpha(Shade(kTShirt, 0.6f), 0.5f));
    p.Line({78, 38}, {178, 38}, 3, Shade(kTShirt, 0.8f));
}

// ---------------------------------------------------------------------------------------------
// Gloves

void LeatherGlove(Painter& p) {
    // HandShape gives the bare hand; the offset of 3 grows it evenly on all sides so the leather
    // looks thicker than skin. The larger shape is also the one in the silhouette, otherwise the
    // glove would spill over its own rim.
    Group hand = kit::HandShape({128, 86}, 0, 1.0f);
    Offset<Group> glove{hand, 3};
    RoundRect cuff{{86, 22, 170, 96}, 9};
    Group sil;
    sil.Add(glove).Add(cuff);
    kit::Sticker(p, sil);
    p.Fill(glove, Vertical(80, Shade(kLeather, 0.85f), 220, Tint(kLeather, 0.15f)));
    // Reinforced palm and finger seams: close-fitting panels.
    p.FillRoundRect({98, 100, 158, 150}, 14, Shade(kLeather, 0.78f));
    // The path is passed as open, so it repeats its first point to close the rectangle, unlike the
    // apron's seam, which is passed as closed.
    kit::Dashes(p, {{101, 104}, {101, 146}, {155, 146}, {155, 104}, {101, 104}}, false, 5, 4, 1.8f,
                Tint(kLeather, 0.5f));
    // The seams fall midway between the fingers: BareHand places its fingers around offsets -27,
    // -9, 9 and 27 from 128, whose midpoints are 110, 128 and 146.
    for (float x : {110.f, 128.f, 146.f})
        p.Line({x, 156}, {x, 196}, 2, Alpha(kLeatherDark, 0.7f));
    // The snug cuff with its strap.
    p.Fill(cuff, Vertical(22, Shade(kLeather, 0.7f), 96, Shade(kLeather, 0.95f)));
    // The strap reaches 2 units past the cuff on both sides (84 to 172 against 86 to 170), so it
    // appears wrapped around it.
    p.FillRect({84, 52, 172, 68}, kLeatherDark);
    p.FillRoundRect({144, 48, 176, 72}, 5, Shade(kLeatherDark, 0.8f));
    p.FillCircle({160, 60}, 4, Shade(kGlassesFrame, 0.85f));
    kit::Dashes(p, {{90, 30}, {166, 30}}, false, 5, 4, 1.8f, Tint(kLeather, 0.45f));
}

void RubberGlove(Painter& p) {
    // A long, loose cuff: the forearm shows inside its wide opening.
    std::vector<Vec2> cuffPts = {{90, 100}, {166, 100}, {206, 12}, {50, 12}};
    // The cuff widens downwards, from 76 units at the wrist to 156 at the opening, which is what
    // makes it look loose beside the leather glove.
    Polygon cuff{cuffPts};
    Group hand = kit::HandShape({128, 92}, 0, 1.02f, 5.0f);
    Offset<Group> glove{hand, 4};
    Group sil;
    sil.Add(glove).Add(cuff);
    kit::Sticker(p, sil);
    Paint rubber = Vertical(10, Shade(kRubber, 0.86f), 220, Tint(kRubber, 0.2f));
    p.Fill(cuff, Paint::Linear({50, 0}, Shade(kRubber, 0.8f), {206, 0}, Tint(kRubber, 0.15f)));
    Ellipse opening{{128, 16}, {76, 13}};
    // The opening is built up from back to front: the dark inside, the forearm clipped to it, then
    // the near lip over the forearm. In another order the arm would lie on top of the cuff instead
    // of inside it.
    p.Fill(opening, kRubberShade);
    // The forearm starts at y = -40, below the canvas, so its rounded end is never seen. It is 60
    // wide in an opening of 152, which leaves the dark gap on both sides.
    p.Fill(Intersect<Ellipse, Capsule>{opening, {{128, -40}, {128, 80}, 30}}, kSkinShade);
    p.Fill(Intersect<Ellipse, HalfPlane>{{{128, 16}, {78, 14}}, {{0, 12}, {0, 1}}},
           Tint(kRubber, 0.1f));
    p.Stroke(Ellipse{{128, 16}, {77, 13.5f}}, 3, Shade(kRubber, 0.9f));
    // Filled after the cuff so the hand overlaps the cuff's upper edge and the two read as one
    // piece of rubber.
    p.Fill(glove, rubber);
    // Wrinkles of thin, baggy rubber.
    for (auto [a, b] : {std::pair{Vec2{100, 60}, Vec2{118, 70}},
                        {Vec2{140, 74}, Vec2{160, 64}},
                        {Vec2{80, 40}, Vec2{104, 48}},
                        {Vec2{154, 46}, Vec2{178, 36}}})
        p.Line(a, b, 2.5f, Alpha(kRubberShade, 0.8f));
    for (float x : {102.f, 120.f, 138.f, 156.f})
        p.Polyline({{x - 5, 178}, {x, 174}, {x + 5, 178}}, 2, Alpha(kRubberShade, 0.8f));
    p.Fill(
        Intersect<Offset<Group>, Polygon>{glove,
                                          Polygon{{{92, 100}, {104, 100}, {102, 210}, {92, 210}}}},
        Alpha(Rgba::White(), 0.3f));
}

void BareHand(Painter& p) {
    Group hand = kit::HandShape({128, 84}, 0, 1.0f, 2.0f);
    // Begins below the canvas so that the arm is cut off by the picture's edge and shows no
    // rounded end. The gradient used to fill it runs over exactly its width, 128 - 33 = 95 to 128
    // + 33 = 161.
    Capsule arm{{128, -40}, {128, 96}, 33};
    Group sil;
    sil.Add(hand).Add(arm);
    kit::Sticker(p, sil);
    p.Fill(arm, Paint::Linear({95, 0}, kSkinShade, {161, 0}, kSkin));
    p.Fill(hand, Vertical(80, Shade(kSkin, 0.92f), 220, Tint(kSkin, 0.1f)));
    // Nails and creases.
    const float xs[4] = {-27, -9, 9, 27};
    const float lens[4] = {50, 57, 53, 41};
    for (int i = 0; i < 4; ++i) {
        // The second term spreads the fingers slightly, by -3, -1, 1 and 3, so the nails end up at
        // x = 98, 118, 138 and 158.
        float x = 128 + xs[i] + (static_cast<float>(i) - 1.5f) * 2.0f;
        // The 84 is the height passed to HandShape above, so the two must move together. The first
        // finger gives 84 + 68 + 50 = 202, and its nail covers 189 to 203.
        float top = 84 + 68 + lens[i];
        p.FillRoundRect({x - 5, top - 13, x + 5, top + 1}, 4.5f, Tint(kSkin, 0.35f));
        p.Stroke(RoundRect{{x - 5, top - 13, x + 5, top + 1}, 4.5f}, 1.2f, Alpha(kSkinShade, 0.6f));
        p.Line({x - 4, top - 28}, {x + 4, top - 28}, 1.4f, Alpha(kSkinShade, 0.8f));
    }
    p.Polyline(kit::ArcPoints({134, 96}, {34, 26}, 160, 60, 12), 2, Alpha(kSkinShade, 0.8f));
}

// ---------------------------------------------------------------------------------------------
// Face protection: the same head in each, so the pictures compare at a glance.

Group HeadSilhouette() {
    // The same five shapes that Head paints, repeated here for the sticker. They have to match, or
    // skin would stick out of the rim or leave a gap inside it. Hair and gear are left out, so all
    // three face pictures share one sticker shape.
    Group g;
    // The shoulders reach below the canvas, so the picture's edge cuts them off instead of showing
    // a lower outline.
    g.Add(RoundRect{{40, -40, 216, 40}, 50});
    g.Add(RoundRect{{104, 10, 152, 70}, 12});
    g.Add(Ellipse{{66, 124}, {12, 20}});
    g.Add(Ellipse{{190, 124}, {12, 20}});
    g.Add(Ellipse{{128, 130}, {60, 74}});
    return g;
}

// Paints from back to front: shoulders, neck, ears, then the face over their inner parts. It draws
// no shadow or rim; PaintFacePiece lays the sticker down beforehand.
void Head(Painter& p, bool hair) {
    p.Fill(RoundRect{{40, -40, 216, 40}, 50}, Vertical(0, Shade(kTShirt, 0.8f), 40, kTShirt));
    p.Fill(RoundRect{{104, 10, 152, 70}, 12}, kSkinShade);
    p.Fill(Ellipse{{66, 124}, {12, 20}}, kSkinShade);
    p.Fill(Ellipse{{190, 124}, {12, 20}}, kSkinShade);
    p.Fill(Ellipse{{128, 130}, {60, 74}},
           Paint::Radial({110, 150}, 90, Tint(kSkin, 0.1f), kSkinShade));
    // The hair is what remains of a large ellipse after a lower one is taken out of it. In the
    // middle it runs from 118 + 62 = 180 up to 142 + 66 = 208, thinning towards the temples. A cap
    // skips it because the crown covers that area.
    if (hair)
        p.Fill(Subtract<Ellipse, Ellipse>{{{128, 142}, {63, 66}}, {{128, 118}, {62, 62}}}, kHair);
    p.Fill(Ellipse{{106, 134}, {6, 7}}, kInk);
    p.Fill(Ellipse{{150, 134}, {6, 7}}, kInk);
    p.Line({94, 151}, {116, 155}, 4, kHair);
    p.Line({140, 155}, {162, 151}, 4, kHair);
    p.Polyline({{128, 132}, {121, 110}, {131, 108}}, 3, Alpha(Shade(kSkinShade, 0.85f), 0.9f));
    p.Polyline(kit::ArcPoints({128, 98}, {16, 9}, 200, 340, 10), 3, Shade(kSkinShade, 0.7f));
}

// Relies on Head having been drawn first: the lenses are translucent, so the eyes at y = 134 show
// through, and the side arms end at x = 64 and 192, over the ears.
void SafetyGlasses(Painter& p) {
    Polygon lenses{{{80, 150},
                    {176, 150},
                    {178, 136},
                    {166, 118},
                    {140, 118},
                    {128, 128},
                    {116, 118},
                    {90, 118},
                    {78, 136}}};
    p.Line({80, 144}, {64, 138}, 5, kGlassesFrame);
    p.Line({176, 144}, {192, 138}, 5, kGlassesFrame);
    p.Fill(lenses, Alpha(kVisor, 0.45f));
    p.Stroke(lenses, 5, kGlassesFrame);
    p.Line({90, 140}, {104, 128}, 3, Alpha(Rgba::White(), 0.7f));
    p.Line({142, 140}, {156, 128}, 3, Alpha(Rgba::White(), 0.7f));
}

void FaceShield(Painter& p) {
    // Each layer here is seen through the next, so the order is head, glasses, then visor. Drawn
    // earlier, the visor would be covered by the face and would not tint the glasses.
    Head(p, true);
    SafetyGlasses(p);
    // Head harness and the full visor over the glasses.
    p.Fill(Intersect<Ellipse, HalfPlane>{{{128, 166}, {66, 46}}, {{0, 162}, {0, -1}}},
           Alpha(kVisorFrame, 0.0f));
    p.Fill(RoundRect{{62, 158, 194, 176}, 8}, kVisorFrame);
    p.Fill(Circle{{64, 166}, 12}, Shade(kVisorFrame, 1.3f));
    p.Fill(Circle{{192, 166}, 12}, Shade(kVisorFrame, 1.3f));
    p.Polyline(kit::ArcPoints({128, 168}, {60, 44}, 10, 170, 16), 6, kVisorFrame);
    Polygon visor{{{66, 162}, {190, 162}, {200, 70}, {178, 42}, {78, 42}, {56, 70}}};
    // Slightly denser at the chin (0.5) than at the brow (0.38), yet thin enough at both ends for
    // the face and glasses to remain visible.
    p.Fill(visor,
           Paint::Linear({0, 42}, Alpha(kVisor, 0.5f), {0, 162}, Alpha(Tint(kVisor, 0.3f), 0.38f)));
    p.Stroke(visor, 4, Alpha(kVisorFrame, 0.85f));
    p.Line({84, 150}, {72, 80}, 5, Alpha(Rgba::White(), 0.55f));
    p.Line({98, 152}, {90, 110}, 3, Alpha(Rgba::White(), 0.45f));
}

void GlassesOnly(Painter& p) {
    Head(p, true);
    SafetyGlasses(p);
}

void BaseballCap(Painter& p) {
    Head(p, false);
    // Shade of the brim over the eyes.
    p.Fill(Intersect<Ellipse, HalfPlane>{{{128, 130}, {60, 74}}, {{0, 126}, {0, -1}}},
           Alpha(kInk, 0.18f));
    // A half-plane's normal points away from the side that is kept, so a normal of (0, -1) at y =
    // 152 keeps what lies above it. The crown therefore spans 152 to 214.
    p.Fill(Intersect<Ellipse, HalfPlane>{{{128, 150}, {66, 64}}, {{0, 152}, {0, -1}}}, kCap);
    // The brim is wider than the crown (76 against 66) and is drawn over its lower edge, hiding
    // the straight cut.
    p.Fill(Ellipse{{128, 150}, {76, 15}}, Shade(kCap, 0.72f));
    p.Fill(Intersect<Ellipse, HalfPlane>{{{128, 150}, {76, 15}}, {{0, 148}, {0, -1}}},
           Shade(kCap, 0.55f));
    p.Line({128, 208}, {128, 160}, 2.5f, Alpha(Shade(kCap, 0.6f), 0.8f));
    p.FillCircle({128, 212}, 6, Shade(kCap, 0.8f));
    p.FillRoundRect({112, 170, 144, 192}, 5, kPaper);
    p.Fill(Circle{{128, 181}, 6}, kCap);
}

// ---------------------------------------------------------------------------------------------
// Discs

Rgba SpeedStripe(float metresPerSecond) {
    // The colour stripes of the abrasive wheel standard.
    if (metresPerSecond <= 50.5f) return Hex(0x2A5CC8);
    // The limits lie half a unit above round speeds, so a wheel computed a little over its nominal
    // value keeps its colour. For instance, 125 mm at 12,250 rpm comes to about 80.2 m/s and still
    // counts as 80. The tests must stay in ascending order, since the first match wins.
    if (metresPerSecond <= 63.5f) return Hex(0xF2C12E);
    if (metresPerSecond <= 80.5f) return Hex(0xD0302A);
    // A deep green, so white on it still reads at 4.5 : 1.
    if (metresPerSecond <= 100.5f) return Hex(0x1E7B36);
    // Anything above 100.5 m/s gets a neutral stripe instead of borrowing the colour of a slower
    // class.
    return kPaperShade;
}

void Disc(Painter& p, const DiscLabel& label) {
    const Vec2 c{128, 128};
    // The disc lays down its own shadow, shifted right and down, instead of going through
    // kit::Sticker like most of the other items.
    p.Fill(Moved<Circle>{{c, 123}, {3, -5}}, kShadow, 8);
    p.FillCircle(c, 124, Paint::Radial({100, 160}, 190, Hex(0x55504A), kDiscDark));
    for (float r = 116; r > 30; r -= 6)
        p.Ring(c, r, 1.2f, Alpha(Rgba::Black(), 0.16f));
    // The printed label.
    Circle labelDisc{c, 113};
    p.Fill(labelDisc, Hex(0xF4EFE4));
    // The speed is worked out from the same rpm and diameter that are printed below, so the
    // stripe, the m/s figure and the label text cannot disagree.
    float v = SurfaceSpeed(label.rpm, label.diameterMm);
    Rgba stripe = SpeedStripe(v);
    p.Fill(Intersect<Circle, RoundRect>{labelDisc, {{0, 110, 256, 146}, 0}}, stripe);
    p.Ring(c, 113, 3, Hex(0x8C857A));
    // Steel hub and the arbor hole.
    p.FillCircle(c, 32, Paint::Radial({118, 138}, 36, Tint(kSteel, 0.5f), kSteelDark));
    p.Ring(c, 32, 2, kIron);
    // Cuts through everything painted so far, shadow included, so the carousel shows through the
    // arbor hole. It has to follow the hub; any fill over the centre after this would close the
    // hole again.
    p.Erase(Circle{c, 20});
    const float weight = 0.17f;
    const Rgba ink = kInk;
    kit::FittedText(p, "max", {128, 210}, 17, 120, weight, ink);
    // Clear of the hub's rim.
    kit::FittedText(p, GroupedDigits(label.rpm), {128, 167}, 36, 184, weight, ink);
    kit::FittedText(p, "RPM", {128, 60}, 28, 150, weight, ink);
    // The label is narrow this low down: at y = 28, 100 units below the centre, a circle of radius
    // 113 is only about 105 wide, hence the tighter limit of 96.
    kit::FittedText(p, std::to_string(label.diameterMm) + " mm", {128, 28}, 17, 96, weight, ink);
    // Whichever of ink and white reads better on the stripe.
    Rgba onStripe = palette::Contrast(kInk, stripe) >= palette::Contrast(Rgba::White(), stripe)
                        ? kInk
                        : Rgba::White();
    // Rounded to a whole number for print, while the stripe colour was chosen from the unrounded
    // value.
    std::string speed = std::to_string(static_cast<int>(std::lround(v)));
    // The hub hides the middle of the stripe, so the number and its unit stand on either side of
    // it, at x = 63 and 193, which are mirror positions.
    kit::FittedText(p, speed, {63, 121}, 15, 60, weight, onStripe);
    kit::FittedText(p, "m/s", {193, 121}, 15, 60, weight, onStripe);
}

// ---------------------------------------------------------------------------------------------
// Objects to grind

void SteelPipe(Painter& p) {
    RoundRect body{{40, 98, 226, 158}, 0};
    Ellipse leftEnd{{40, 128}, {14, 30}}, rightEnd{{226, 128}, {14, 30}};
    Group jaws;
    jaws.Add(RoundRect{{70, 158, 112, 196}, 4}).Add(RoundRect{{70, 60, 112, 98}, 4});
    Group sil;
    sil.Add(body).Add(leftEnd).Add(rightEnd).Add(jaws).Add(RoundRect{{84, 196, 98, 236}, 4});
    kit::Sticker(p, sil);
    Paint steel = Vertical(98, kSteelDark, 158, Tint(kSteel, 0.2f));
    // The far end goes under the body, leaving just its outer curve visible; the near end is drawn
    // later, on top, because the viewer looks into it.
    p.Fill(rightEnd, steel);
    p.Fill(body, steel);
    p.Fill(RoundRect{{40, 140, 226, 148}, 0}, Alpha(Rgba::White(), 0.35f));
    p.Fill(leftEnd, Tint(kSteel, 0.25f));
    // Two nested ellipses hollow out the near end. The inner one is darker and set off a little to
    // the right and down, which gives the pipe wall some depth.
    p.Fill(Ellipse{{40, 128}, {9, 22}}, kIron);
    p.Fill(Ellipse{{42, 126}, {6, 17}}, Shade(kIron, 0.6f));
    // Chalk mark where it is to be cut.
    kit::Dashes(p, kit::ArcPoints({176, 128}, {10, 30}, 90, -90, 12), false, 6, 4, 3.5f,
                Rgba::White());
    // Vice jaws clamping it, with their serrations and the screw handle.
    p.Fill(RoundRect{{84, 196, 98, 236}, 4}, kSteelDark);
    p.FillCircle({91, 236}, 8, kIron);
    p.Fill(jaws, Vertical(60, Shade(kViceBlue, 0.8f), 196, Tint(kViceBlue, 0.15f)));
    // Gives six notches per jaw, from x = 74 to 104. They slant inwards from the edges where the
    // jaws touch the pipe, at y = 158 and 98.
    for (float x = 74; x < 110; x += 6) {
        p.Line({x, 158}, {x + 3, 163}, 2, kIron);
        p.Line({x, 98}, {x + 3, 93}, 2, kIron);
    }
}

void RustedBolt(Painter& p) {
    Polygon head{
        {{26, 190}, {76, 190}, {82, 180}, {82, 76}, {76, 66}, {26, 66}, {20, 76}, {20, 180}}};
    RoundRect shaft{{82, 102, 238, 154}, 8};
    RoundRect nut{{150, 74, 198, 182}, 6};
    // Kept for later as well: the rust is clipped to this group, so it must contain every part
    // that can rust.
    Group bolt;
    bolt.Add(head).Add(shaft).Add(nut);
    kit::Sticker(p, bolt);
    p.Fill(shaft, Vertical(102, Shade(kIron, 0.9f), 154, Tint(kSteelDark, 0.2f)));
    // The slanted lines run on beneath the nut, which is filled afterwards and covers them, so the
    // thread seems to pass through it.
    for (float x = 88; x < 234; x += 8)
        p.Line({x, 105}, {x + 6, 151}, 2.6f, Alpha(Shade(kIron, 0.6f), 0.9f));
    p.Fill(head, Vertical(66, kSteelDark, 190, Tint(kSteelDark, 0.25f)));
    p.FillRect({20, 108, 82, 148}, Alpha(Rgba::White(), 0.12f));
    p.Line({20, 108}, {82, 108}, 2, Alpha(kIron, 0.8f));
    p.Line({20, 148}, {82, 148}, 2, Alpha(kIron, 0.8f));
    p.Fill(nut, Vertical(74, kSteelDark, 182, Tint(kSteelDark, 0.2f)));
    p.Line({150, 110}, {198, 110}, 2, Alpha(kIron, 0.8f));
    p.Line({150, 146}, {198, 146}, 2, Alpha(kIron, 0.8f));
    // Rust in patches, thickest where the nut has seized onto the thread.
    kit::Dice dice(7);
    const Vec2 patches[] = {{172, 128}, {150, 150}, {196, 100}, {40, 170}, {60, 90},
                            {110, 140}, {224, 118}, {180, 170}, {30, 110}};
    for (Vec2 centre : patches) {
        float spread = dice.Range(10, 22);
        for (int i = 0; i < 22; ++i) {
            // The offset reaches up to `spread` along each axis, so spots can leave the bolt.
            // Around (224, 118) one may land at x = 246, past the shaft's end at 238, and the
            // clipping below trims it.
            Vec2 c = centre + Vec2{dice.Range(-1, 1), dice.Range(-1, 1)} * spread;
            float r = dice.Range(2, 7);
            // About six spots in ten take the lighter rust and the rest the darker one, so a patch
            // looks mottled.
            Rgba col = dice.Unit() < 0.6f ? kRust : kRustDark;
            p.Fill(Intersect<Circle, Group>{{c, r}, bolt}, Alpha(col, dice.Range(0.35f, 0.8f)));
        }
    }
    // Streaks run down from the nut.
    for (float x : {158.f, 171.f, 187.f})
        p.Fill(Intersect<Capsule, Group>{{{x, 100}, {x + 2, 72}, 3}, bolt}, Alpha(kRust, 0.7f));
    // Loose flakes below the nut, deliberately not clipped to the bolt. Their highest edge is 66 +
    // 3 = 69, under the nut's lower edge at 74.
    for (int i = 0; i < 10; ++i)
        p.FillCircle({dice.Range(150, 200), dice.Range(56, 66)}, dice.Range(1.5f, 3.0f),
                     Alpha(kRust, 0.85f));
}

void WeldSeam(Painter& p) {
    Polygon plate{{{20, 58}, {236, 58}, {218, 198}, {38, 198}}};
    kit::Sticker(p, plate);
    p.Fill(plate, Vertical(58, kSteelDark, 198, Tint(kSteel, 0.1f)));
    p.Line({128, 60}, {128, 196}, 2, kIron);
    // Heat tint either side of the seam.
    p.Fill(Intersect<Polygon, RoundRect>{plate, {{98, 58, 158, 198}, 0}},
           Alpha(Hex(0x3E5A9A), 0.25f), 1);
    p.Fill(Intersect<Polygon, RoundRect>{plate, {{108, 58, 148, 198}, 0}},
           Alpha(Hex(0xC79A4A), 0.35f), 1);
    // The bead: overlapping ripples.
    for (float y = 66; y <= 190; y += 7) {
        Ellipse e{{128, y}, {15, 9}};
        // Ripples lie 7 apart but are 18 high, so each covers much of the one below it. Drawing
        // from the bottom up gives the layered look of a bead.
        p.Fill(e, Paint::Radial({124, y + 3}, 16, Tint(kSteel, 0.35f), kSteelDark));
        p.Stroke(Intersect<Ellipse, HalfPlane>{e, {{0, y}, {0, -1}}}, 1.6f, Alpha(kIron, 0.7f));
    }
    kit::Dice dice(3);
    for (int i = 0; i < 26; ++i) {
        float side = dice.Unit() < 0.5f ? -1.f : 1.f;
        // Spatter starts 22 units from the seam, beyond the bead's half-width of 15 even for the
        // largest drop. It reaches at most 70, which stays on the plate at its narrowest (38 to
        // 218), so no clipping is needed.
        Vec2 c{128 + side * dice.Range(22, 70), dice.Range(66, 190)};
        p.FillCircle(c, dice.Range(1.5f, 3.2f), Alpha(kIron, 0.85f));
    }
}

// ---------------------------------------------------------------------------------------------
// Grips: the grinder from above, hands where the grip puts them.

// A fist from above: knuckles towards its local up, forearm coming from `elbow`.
void Fist(Painter& p, Vec2 at, float degrees, Vec2 elbow, float k = 0.78f) {
    float r = degrees * eng::kDeg2Rad;
    // The fist's own axes: `ax` runs across the knuckles and `up` is `ax` turned a quarter circle
    // anticlockwise. At 0 degrees they are (1, 0) and (0, 1). Placing the parts along them lets
    // one description serve any rotation.
    Vec2 ax{std::cos(r), std::sin(r)}, up{-ax.y, ax.x};
    Group g;
    g.Add(Capsule{elbow, at - up * 6 * k, 19 * k});
    g.Add(Rotated<Ellipse>{{at, {30 * k, 22 * k}}, at, degrees});
    for (int i = 0; i < 4; ++i) {
        // Centres four knuckles on the fist: the offsets are -21, -7, 7 and 21, times k.
        float t = (static_cast<float>(i) - 1.5f) * 14.0f * k;
        g.Add(Circle{at + ax * t + up * 17 * k, 9.5f * k});
    }
    // The thumb side is fixed at negative `ax`, so `degrees` turns the fist but does not mirror it
    // into the other hand.
    g.Add(Capsule{at - ax * 26 * k + up * 2 * k, at - ax * 18 * k + up * 22 * k, 8 * k});
    // The fist lies on top of the finished grinder, outside its sticker, so it brings its own
    // light rim: the group grown by 4 in paper colour, then the group itself over it. The rim does
    // not scale with k.
    p.Fill(Offset<Group>{g, 4}, kPaper);
    p.Fill(Offset<Group>{g, 0}, Paint::Linear(elbow, kSkinShade, at, kSkin));
    for (int i = 0; i < 3; ++i) {
        // Three creases at -14, 0 and 14, which are the midpoints between the four knuckles.
        float t = (static_cast<float>(i) - 1.0f) * 14.0f * k;
        Vec2 kn = at + ax * t + up * 13 * k;
        p.Line(kn + up * 5 * k, kn + up * 11 * k, 1.8f, Alpha(kSkinShade, 0.9f));
    }
}

enum class Handle { None, Left, Right };

// Disc, label ring and guard are all built around this point, so they stay concentric when it
// moves.
const Vec2 kDiscCentre{128, 184};

void GrinderFromAbove(Painter& p, Handle handle) {
    Circle disc{kDiscCentre, 54};
    // Each handle starts under the gear head, which is painted later and hides the joint. The
    // right one mirrors the left: 108 becomes 148 and 16 becomes 240.
    Capsule left{{108, 176}, {16, 176}, 10}, right{{148, 176}, {240, 176}, 10};
    Circle leftKnob{{16, 176}, 13}, rightKnob{{240, 176}, 13};
    Group sil;
    sil.Add(disc).Add(RoundRect{{104, 24, 152, 192}, 18});
    // Only the fitted handle joins the silhouette; otherwise the sticker would show the rim of a
    // handle that is not there.
    if (handle == Handle::Left) sil.Add(left).Add(leftKnob);
    if (handle == Handle::Right) sil.Add(right).Add(rightKnob);
    kit::Sticker(p, sil);
    p.Fill(disc, Paint::Radial({110, 200}, 64, Hex(0x5A554E), kDiscDark));
    p.Ring(kDiscCentre, 40, 9, Alpha(Hex(0xE9E2D4), 0.55f));
    // The guard covers the half towards the user.
    Intersect<Circle, HalfPlane> guard{{kDiscCentre, 57}, {{0, 190}, {0, 1}}};
    // The cut at y = 190 keeps the part below it, so the guard spans 184 - 57 = 127 to 190, which
    // the gradient covers.
    p.Fill(guard, Vertical(126, kSteelDark, 190, kSteel));
    p.Stroke(guard, 2, kIron);
    if (handle != Handle::None) {
        bool l = handle == Handle::Left;
        p.Fill(l ? left : right,
               Vertical(165, Shade(kGrinderGrip, 0.8f), 187, Tint(kGrinderGrip, 0.15f)));
        p.Fill(l ? leftKnob : rightKnob, Tint(kGrinderGrip, 0.1f));
        for (float x = 40; x < 100; x += 9) {
            // The ridges are laid out for the left handle and reflected for the right one, so x =
            // 40 turns into 216.
            float xx = l ? x : S - x;
            p.Line({xx, 168}, {xx, 184}, 2, Alpha(Rgba::White(), 0.14f));
        }
    }
    p.FillRoundRect({106, 150, 150, 194}, 10, Vertical(150, kSteelDark, 194, kSteel));
    p.FillRoundRect(
        {108, 48, 148, 156}, 18,
        Paint::Linear({108, 0}, Shade(kGrinderBody, 0.75f), {148, 0}, Tint(kGrinderBody, 0.2f)));
    p.FillRoundRect({110, 24, 146, 84}, 16, kGrinderGrip);
    for (float y = 34; y < 80; y += 8)
        p.Line({114, y}, {142, y}, 2, Alpha(Rgba::White(), 0.12f));
    p.FillRoundRect({121, 100, 135, 130}, 4, kIron);
    p.FillRoundRect({123, 116, 133, 128}, 3, kAlertStripe);
    // The cable runs to y = -10, past the canvas edge, so it seems to continue out of the picture.
    p.Line({128, 24}, {128, -10}, 7, kIron);
}

// The grinder comes first so that the fists close over it. Elbows lie outside the canvas, letting
// the forearms enter from the edge. An id without a case draws nothing, so PaintGrip checks the
// range beforehand.
void Grip(Painter& p, int32_t id) {
    switch (id) {
        case 0:  // both hands, side handle on the left
            GrinderFromAbove(p, Handle::Left);
            Fist(p, {128, 60}, 0, {176, -30});
            Fist(p, {56, 172}, 0, {-10, 90});
            break;
        case 1:  // one hand
            GrinderFromAbove(p, Handle::None);
            Fist(p, {128, 60}, 0, {176, -30});
            break;
        case 3:  // both hands, side handle on the right
            // The mirror image of case 0: the side hand moves from x = 56 to 200, and the elbows
            // from 176 to 80 and from -10 to 266.
            GrinderFromAbove(p, Handle::Right);
            Fist(p, {128, 60}, 0, {80, -30});
            Fist(p, {200, 172}, 0, {266, 90});
            break;
        case 2:  // a hand by the disc
            GrinderFromAbove(p, Handle::None);
            Fist(p, {128, 60}, 0, {176, -30});
            // At -118 degrees the fist's `up` is about (0.88, -0.47), right and downwards, so from
            // (66, 216) the knuckles face the disc's centre at (128, 184).
            Fist(p, {66, 216}, -118, {-30, 250});
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Grinder speed: a dial

void SpeedDial(Painter& p, int32_t rpm) {
    // The scale and needle turn about `hub`, 18 units above the centre of the face, which leaves
    // room for the figures beneath.
    const Vec2 c{128, 128}, hub{128, 146};
    kit::Sticker(p, Circle{c, 110});
    p.FillCircle(c, 110, kNight);
    p.FillCircle(c, 100, Paint::Radial({110, 160}, 150, Tint(kPaper, 0.3f), kPaperShade));
    const float a0 = 210, a1 = -30, top = 13000;
    // Maps speed to an angle that falls clockwise from 210 to -30 degrees: 6,500 is half of 13,000
    // and gives 90, straight up. Values outside the scale are held at its ends, so the needle
    // cannot leave the dial.
    auto angle = [&](float value) { return a0 + (a1 - a0) * std::clamp(value / top, 0.f, 1.f); };
    p.Polyline(kit::ArcPoints(hub, {74, 74}, a0, angle(static_cast<float>(rpm)), 32), 11, kTeal);
    // Fourteen ticks, with the longer, thicker ones at 0, 5,000 and 10,000. They use the same
    // mapping as the needle and so line up with it.
    for (int v = 0; v <= 13000; v += 1000) {
        float a = angle(static_cast<float>(v)) * eng::kDeg2Rad;
        Vec2 d{std::cos(a), std::sin(a)};
        bool major = v % 5000 == 0;
        p.Line(hub + d * 82, hub + d * (82 - (major ? 16.f : 9.f)), major ? 4.f : 2.5f, kInk);
    }
    float a = angle(static_cast<float>(rpm)) * eng::kDeg2Rad;
    Vec2 d{std::cos(a), std::sin(a)};
    p.Line(hub - d * 10, hub + d * 66, 7, kAlert);
    p.FillCircle(hub, 11, kNight);
    // Prints the speed as given, not the clamped one: above 13,000 the needle rests at the end of
    // the scale while the number still tells the real value.
    kit::FittedText(p, GroupedDigits(rpm), {128, 66}, 30, 140, 0.17f, kInk);
    kit::FittedText(p, "RPM", {128, 38}, 17, 80, 0.17f, kInkSoft);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::shared_ptr<eng::Texture> PaintApron(int32_t id) {
    Painter p(kItemPictureSize, kItemPictureSize);
    switch (id) {
        case 0:
            LeatherApron(p);
            break;
        case 1:
            NylonJacket(p);
            break;
        case 2:
            CottonTShirt(p);
            break;
        default:
            // Aprons go under the EyeGear type here. The texture name is built from the type, so
            // this return and the one at the end must use the same one.
            return Unknown(LoadoutObjectType::EyeGear, id, GS_CALLER);
    }
    return Finish(p, LoadoutObjectType::EyeGear, id);
}

std::shared_ptr<eng::Texture> PaintGlove(int32_t id) {
    Painter p(kItemPictureSize, kItemPictureSize);
    switch (id) {
        case 0:
            LeatherGlove(p);
            break;
        case 1:
            RubberGlove(p);
            break;
        case 2:
            BareHand(p);
            break;
        default:
            return Unknown(LoadoutObjectType::HandGear, id, GS_CALLER);
    }
    return Finish(p, LoadoutObjectType::HandGear, id);
}

std::shared_ptr<eng::Texture> PaintFacePiece(int32_t id) {
    Painter p(kItemPictureSize, kItemPictureSize);
    // Checked before anything is drawn, because the switch below treats every id other than 0 and
    // 1 as the cap; without this a wrong id would quietly come out as a baseball cap.
    if (id < 0 || id > 2) return Unknown(LoadoutObjectType::HeadGear, id, GS_CALLER);
    // The sticker has to lie beneath the head, and none of the three drawing functions adds one.
    kit::Sticker(p, HeadSilhouette());
    switch (id) {
        case 0:
            FaceShield(p);
            break;
        case 1:
            GlassesOnly(p);
            break;
        default:
            BaseballCap(p);
            break;
    }
    return Finish(p, LoadoutObjectType::HeadGear, id);
}

std::shared_ptr<eng::Texture> PaintDisc(const DiscLabel& label) {
    Painter p(kItemPictureSize, kItemPictureSize);
    Disc(p, label);
    // The id serves only for the name; the picture depends on the rpm and diameter, so no id needs
    // a placeholder.
    return Finish(p, LoadoutObjectType::GrinderDisc, label.id);
}

std::shared_ptr<eng::Texture> PaintGrindingObject(int32_t id) {
    Painter p(kItemPictureSize, kItemPictureSize);
    switch (id) {
        case 0:
            SteelPipe(p);
            break;
        case 1:
            RustedBolt(p);
            break;
        case 2:
            WeldSeam(p);
            break;
        default:
            return Unknown(LoadoutObjectType::GrindingObject, id, GS_CALLER);
    }
    return Finish(p, LoadoutObjectType::GrindingObject, id);
}

std::shared_ptr<eng::Texture> PaintGrip(int32_t id) {
    // Grip leaves the grinder and hands out for an id it does not know, so without this test the
    // result would be an empty picture with nothing logged.
    if (id < 0 || id > 3) return Unknown(LoadoutObjectType::Pose, id, GS_CALLER);
    Painter p(kItemPictureSize, kItemPictureSize);
    Grip(p, id);
    return Finish(p, LoadoutObjectType::Pose, id);
}

// The dial can show any rpm, so there is no list of known ids to check. The id only names the
// texture: two speeds painted under one id would share a name.
std::shared_ptr<eng::Texture> PaintGrinderSpeed(int32_t id, int32_t rpm) {
    Painter p(kItemPictureSize, kItemPictureSize);
    SpeedDial(p, rpm);
    return Finish(p, LoadoutObjectType::Grinder, id);
}

}  // namespace art
