// Glyph outlines of the stroke font. Curves are elliptical arcs sampled finely enough that the
// facets vanish under the round stroke at the sizes the pictures use (up to about 80 px).

#include "game/scene/art/StrokeFont.h"

#include <array>
#include <cmath>

namespace art {

namespace {

using eng::Vec2;
using Line = std::vector<Vec2>;

// Points on an ellipse from angle a0 to a1 (degrees, counter-clockwise from +x; a1 < a0 runs
// clockwise).
Line Arc(float cx, float cy, float rx, float ry, float a0, float a1) {
    // One segment per ten degrees, at least four: a full circle gets 36 segments and 37 points,
    // the last on top of the first, which closes the ring. The step carries the sign of a1 - a0,
    // so clockwise arcs need no separate case.
    int n = std::max(4, static_cast<int>(std::fabs(a1 - a0) / 10.0f));
    Line out;
    out.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n)) * eng::kDeg2Rad;
        out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return out;
}

// Joins lines end to start into one (dropping the repeated point).
Line Join(std::initializer_list<Line> parts) {
    // Each point is compared with the last one kept, so a shared end point appears once. Parts
    // that don't touch are not an error: the gap becomes a straight segment, and several glyphs
    // below draw a side that way.
    Line out;
    for (const Line& l : parts)
        for (Vec2 p : l)
            if (out.empty() || (out.back() - p).Length() > 1e-4f) out.push_back(p);
    return out;
}

// Gives a braced point list the type Line. With a single point it serves as a target for Join to
// draw to.
Line L(std::initializer_list<Vec2> pts) {
    return Line(pts);
}

// Lookup by ASCII code. Build() fills the table once, and FindGlyph() reads it through Glyphs().
// `has` is separate because empty strokes don't mean a missing glyph: the space is known but draws
// nothing.
struct Table {
    std::array<Glyph, 128> glyphs{};
    std::array<bool, 128> has{};
    // `c` must be plain ASCII, as there are 128 slots. Setting a character again replaces its
    // glyph.
    void Set(char c, float advance, std::vector<Line> strokes) {
        auto i = static_cast<unsigned char>(c);
        glyphs[i] = Glyph{advance, std::move(strokes)};
        has[i] = true;
    }
};

Table Build() {
    Table t;
    // Digits: 0.6 wide, cap height 1.
    t.Set('0', 0.6f, {Arc(0.3f, 0.5f, 0.3f, 0.5f, 0, 360)});
    t.Set('1', 0.6f,
          {L({{0.1f, 0.78f}, {0.34f, 1.0f}, {0.34f, 0.0f}}), L({{0.1f, 0}, {0.58f, 0}})});
    // The slanted side is not listed: the arc ends near (0.56, 0.61), the next part starts at
    // (0.02, 0), and Join connects them.
    t.Set('2', 0.6f,
          {Join({Arc(0.3f, 0.71f, 0.28f, 0.29f, 165, -20), L({{0.02f, 0.0f}, {0.6f, 0.0f}})})});
    t.Set('3', 0.6f,
          {Join({Arc(0.29f, 0.76f, 0.26f, 0.24f, 155, -90),
                 Arc(0.29f, 0.27f, 0.3f, 0.27f, 90, -155)})});
    t.Set('4', 0.62f, {L({{0.46f, 0.0f}, {0.46f, 1.0f}, {0.0f, 0.3f}, {0.62f, 0.3f}})});
    t.Set('5', 0.6f,
          {Join({L({{0.56f, 1.0f}, {0.09f, 1.0f}, {0.05f, 0.56f}}),
                 Arc(0.29f, 0.33f, 0.3f, 0.33f, 135, -145)})});
    // Both arcs meet at the same angle, 185 degrees, so the back runs smoothly into the bowl,
    // which then makes a full clockwise turn from 185 to -175.
    t.Set(
        '6', 0.6f,
        {Join({Arc(0.34f, 0.5f, 0.3f, 0.5f, 65, 185), Arc(0.3f, 0.31f, 0.3f, 0.31f, 185, -175)})});
    t.Set('7', 0.6f, {L({{0.0f, 1.0f}, {0.6f, 1.0f}, {0.2f, 0.0f}})});
    // Two closed rings that start where they touch: the upper one at its lowest point, the lower
    // one at its top.
    t.Set('8', 0.6f,
          {Arc(0.3f, 0.76f, 0.25f, 0.24f, -90, 270), Arc(0.3f, 0.27f, 0.3f, 0.27f, 90, 450)});
    // The shape of the 6 turned by half a circle: the centre (0.34, 0.5) becomes (0.26, 0.5), and
    // the angles 65 to 185 become 245 to 365. Change the two together to keep them matched.
    t.Set('9', 0.6f,
          {Join({Arc(0.26f, 0.5f, 0.3f, 0.5f, 245, 365), Arc(0.3f, 0.69f, 0.3f, 0.31f, 5, 365)})});
    // Punctuation.
    t.Set(' ', 0.32f, {});
    // Both points coincide, so the stroke has no length and only the round pen end shows, a dot as
    // wide as the stroke. The colon and the exclamation mark use the same trick.
    t.Set('.', 0.1f, {L({{0.05f, 0.03f}, {0.05f, 0.03f}})});
    t.Set(',', 0.1f, {L({{0.07f, 0.05f}, {0.05f, -0.04f}, {-0.03f, -0.2f}})});
    t.Set(':', 0.1f, {L({{0.05f, 0.03f}, {0.05f, 0.03f}}), L({{0.05f, 0.62f}, {0.05f, 0.62f}})});
    t.Set('!', 0.1f, {L({{0.05f, 1.0f}, {0.05f, 0.3f}}), L({{0.05f, 0.03f}, {0.05f, 0.03f}})});
    t.Set('-', 0.4f, {L({{0.04f, 0.42f}, {0.36f, 0.42f}})});
    t.Set('+', 0.56f, {L({{0.02f, 0.45f}, {0.54f, 0.45f}}), L({{0.28f, 0.19f}, {0.28f, 0.71f}})});
    t.Set('/', 0.44f, {L({{0.0f, -0.05f}, {0.44f, 1.05f}})});
    t.Set('%', 0.72f,
          {Arc(0.15f, 0.82f, 0.14f, 0.18f, 0, 360), Arc(0.57f, 0.18f, 0.14f, 0.18f, 0, 360),
           L({{0.06f, 0.0f}, {0.66f, 1.0f}})});
    // Capitals.
    t.Set('A', 0.7f,
          {L({{0.0f, 0.0f}, {0.35f, 1.0f}, {0.7f, 0.0f}}), L({{0.12f, 0.33f}, {0.58f, 0.33f}})});
    // One pen path: from the middle of the stem up and round the upper bowl, back to the stem, out
    // along the middle bar again, round the lower bowl and up to the start.
    t.Set('B', 0.6f,
          {Join({L({{0.0f, 0.52f}, {0.0f, 1.0f}, {0.3f, 1.0f}}),
                 Arc(0.3f, 0.76f, 0.25f, 0.24f, 90, -90), L({{0.0f, 0.52f}, {0.32f, 0.52f}}),
                 Arc(0.32f, 0.26f, 0.28f, 0.26f, 90, -90), L({{0.0f, 0.0f}, {0.0f, 0.52f}})})});
    t.Set('C', 0.66f, {Arc(0.38f, 0.5f, 0.38f, 0.5f, 42, 318)});
    // The single closing point makes Join draw the bottom edge back to the foot of the stem.
    t.Set('D', 0.66f,
          {Join({L({{0.0f, 0.0f}, {0.0f, 1.0f}, {0.22f, 1.0f}}),
                 Arc(0.22f, 0.5f, 0.44f, 0.5f, 90, -90), L({{0.0f, 0.0f}})})});
    t.Set('E', 0.56f,
          {L({{0.56f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {0.56f, 0.0f}}),
           L({{0.0f, 0.52f}, {0.46f, 0.52f}})});
    t.Set('F', 0.54f,
          {L({{0.54f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}}), L({{0.0f, 0.52f}, {0.44f, 0.52f}})});
    t.Set('G', 0.7f,
          {Join({Arc(0.38f, 0.5f, 0.38f, 0.5f, 42, 350), L({{0.72f, 0.44f}, {0.4f, 0.44f}})})});
    t.Set('H', 0.62f,
          {L({{0.0f, 0.0f}, {0.0f, 1.0f}}), L({{0.62f, 0.0f}, {0.62f, 1.0f}}),
           L({{0.0f, 0.52f}, {0.62f, 0.52f}})});
    // The advance is 0 because a lone vertical line has no width of its own and the advance leaves
    // the stroke width out.
    t.Set('I', 0.0f, {L({{0.0f, 0.0f}, {0.0f, 1.0f}})});
    t.Set('J', 0.5f,
          {Join({L({{0.48f, 1.0f}, {0.48f, 0.26f}}), Arc(0.24f, 0.26f, 0.24f, 0.26f, 0, -170)})});
    t.Set('K', 0.6f,
          {L({{0.0f, 0.0f}, {0.0f, 1.0f}}), L({{0.6f, 1.0f}, {0.0f, 0.38f}}),
           L({{0.2f, 0.58f}, {0.62f, 0.0f}})});
    t.Set('L', 0.52f, {L({{0.0f, 1.0f}, {0.0f, 0.0f}, {0.52f, 0.0f}})});
    t.Set('M', 0.76f,
          {L({{0.0f, 0.0f}, {0.0f, 1.0f}, {0.38f, 0.28f}, {0.76f, 1.0f}, {0.76f, 0.0f}})});
    t.Set('N', 0.64f, {L({{0.0f, 0.0f}, {0.0f, 1.0f}, {0.64f, 0.0f}, {0.64f, 1.0f}})});
    t.Set('O', 0.76f, {Arc(0.38f, 0.5f, 0.38f, 0.5f, 0, 360)});
    t.Set('P', 0.58f,
          {Join({L({{0.0f, 0.0f}, {0.0f, 1.0f}, {0.3f, 1.0f}}),
                 Arc(0.3f, 0.74f, 0.28f, 0.26f, 90, -90), L({{0.0f, 0.48f}})})});
    t.Set('Q', 0.76f,
          {Arc(0.38f, 0.5f, 0.38f, 0.5f, 0, 360), L({{0.46f, 0.24f}, {0.78f, -0.06f}})});
    t.Set('R', 0.6f,
          {Join({L({{0.0f, 0.0f}, {0.0f, 1.0f}, {0.3f, 1.0f}}),
                 Arc(0.3f, 0.74f, 0.28f, 0.26f, 90, -90), L({{0.0f, 0.48f}})}),
           L({{0.3f, 0.48f}, {0.6f, 0.0f}})});
    // The upper arc runs counter-clockwise and the lower one clockwise. Both pass through (0.3,
    // 0.52), so the bend reverses there without a step.
    t.Set(
        'S', 0.6f,
        {Join({Arc(0.3f, 0.76f, 0.28f, 0.24f, 20, 270), Arc(0.3f, 0.26f, 0.3f, 0.26f, 90, -160)})});
    t.Set('T', 0.62f, {L({{0.0f, 1.0f}, {0.62f, 1.0f}}), L({{0.31f, 1.0f}, {0.31f, 0.0f}})});
    // From 180 to 360 degrees the arc passes 270, the bottom. The side ends at (0, 0.31), where
    // the arc begins, and Join keeps that point once.
    t.Set('U', 0.62f,
          {Join({L({{0.0f, 1.0f}, {0.0f, 0.31f}}), Arc(0.31f, 0.31f, 0.31f, 0.31f, 180, 360),
                 L({{0.62f, 1.0f}})})});
    t.Set('V', 0.68f, {L({{0.0f, 1.0f}, {0.34f, 0.0f}, {0.68f, 1.0f}})});
    t.Set('W', 0.94f,
          {L({{0.0f, 1.0f}, {0.22f, 0.0f}, {0.47f, 0.72f}, {0.72f, 0.0f}, {0.94f, 1.0f}})});
    t.Set('X', 0.62f, {L({{0.0f, 0.0f}, {0.62f, 1.0f}}), L({{0.0f, 1.0f}, {0.62f, 0.0f}})});
    t.Set('Y', 0.64f,
          {L({{0.0f, 1.0f}, {0.32f, 0.5f}, {0.64f, 1.0f}}), L({{0.32f, 0.5f}, {0.32f, 0.0f}})});
    t.Set('Z', 0.6f, {L({{0.0f, 1.0f}, {0.6f, 1.0f}, {0.0f, 0.0f}, {0.6f, 0.0f}})});
    // Lower case (x-height 0.68).
    t.Set('a', 0.52f,
          {Arc(0.25f, 0.34f, 0.25f, 0.34f, 0, 360), L({{0.52f, 0.68f}, {0.52f, 0.0f}})});
    // The tail reaches 0.22 below the baseline, so a line of text needs room there.
    t.Set('g', 0.52f,
          {Arc(0.25f, 0.38f, 0.25f, 0.3f, 0, 360),
           Join({L({{0.52f, 0.68f}, {0.52f, 0.0f}}), Arc(0.27f, 0.0f, 0.25f, 0.22f, 0, -160)})});
    t.Set('k', 0.48f,
          {L({{0.0f, 0.0f}, {0.0f, 1.0f}}), L({{0.46f, 0.68f}, {0.0f, 0.26f}}),
           L({{0.14f, 0.38f}, {0.48f, 0.0f}})});
    // The arches run clockwise from 180 to 0, over the top: centre 0.46 plus radius 0.22 gives the
    // x-height of 0.68. Each springs from the stem before it.
    t.Set(
        'm', 0.76f,
        {L({{0.0f, 0.0f}, {0.0f, 0.68f}}),
         Join({L({{0.0f, 0.46f}}), Arc(0.19f, 0.46f, 0.19f, 0.22f, 180, 0), L({{0.38f, 0.0f}})}),
         Join({L({{0.38f, 0.46f}}), Arc(0.57f, 0.46f, 0.19f, 0.22f, 180, 0), L({{0.76f, 0.0f}})})});
    t.Set('s', 0.46f,
          {Join({Arc(0.23f, 0.52f, 0.21f, 0.16f, 15, 270),
                 Arc(0.23f, 0.18f, 0.23f, 0.18f, 90, -160)})});
    t.Set('x', 0.5f, {L({{0.0f, 0.0f}, {0.5f, 0.68f}}), L({{0.0f, 0.68f}, {0.5f, 0.0f}})});
    return t;
}

const Table& Glyphs() {
    // Built on the first call, with initialisation that C++ makes thread-safe, and constant
    // afterwards. The pointers FindGlyph() returns therefore stay valid until the program ends.
    static const Table table = Build();
    return table;
}

}  // namespace

const Glyph* FindGlyph(char c) {
    // Where char is signed, bytes above 127 are negative. The cast turns them into 128 to 255,
    // which the test below rejects, so the bytes of a multi-byte UTF-8 character give null instead
    // of a negative index.
    auto i = static_cast<unsigned char>(c);
    if (i >= 128) return nullptr;
    const Table& t = Glyphs();
    return t.has[i] ? &t.glyphs[i] : nullptr;
}

}  // namespace art
