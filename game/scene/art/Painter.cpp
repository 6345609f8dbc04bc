// The painter's shapes, paints, blending and text.

#include "game/scene/art/Painter.h"

#include <array>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "game/scene/art/StrokeFont.h"

namespace art {

namespace {

// Measures distances to segments, polygons and strokes, evaluates gradients, and keeps a canvas of
// premultiplied floats that can be read back as straight colour or copied to a byte texture. Text
// takes the same path as other shapes: each character is looked up, its lines are scaled into a
// Strokes shape, and Fill rasterizes that through its Distance and Bounds. Text also reports to
// the innermost TextProbe of the current thread, which may stop it from painting.
float SegmentDistance2(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a, ap = p - a;
    float len2 = ab.Dot(ab);
    // Clamping holds the nearest point on the segment: for a = (0, 0), b = (10, 0), p = (13, 4), t
    // falls from 1.3 to 1 and the result is 25. A zero-length segment counts as the point a.
    float t = len2 > 1e-12f ? std::clamp(ap.Dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
    Vec2 d = ap - ab * t;
    return d.Dot(d);
}

uint8_t Byte(float v) {
    // Adding 0.5 makes the truncating cast round to nearest, and the clamp keeps the value within
    // a byte's range.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shapes

float Capsule::Distance(Vec2 p) const {
    return std::sqrt(SegmentDistance2(p, a, b)) - radius;
}

float Polygon::Distance(Vec2 p) const {
    size_t n = points.size();
    // With fewer than three points there is no area; the huge distance makes the rasterizer skip
    // each tile.
    if (n < 3) return 1e30f;
    float best = 1e30f;
    bool inside = false;
    // j trails i by one and starts at the last point, which closes the ring.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Vec2 a = points[j], b = points[i];
        best = std::min(best, SegmentDistance2(p, a, b));
        // Each edge crossed to the right of p flips the parity. The strict test on both ends
        // counts a shared vertex once and rules out horizontal edges, so the division never meets
        // a zero height.
        if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)
            inside = !inside;
    }
    best = std::sqrt(best);
    return inside ? -best : best;
}

Box2 Polygon::Bounds() const {
    // Starts inverted, so the first point sets all four sides; without points it stays empty and
    // nothing is drawn.
    Box2 b = Box2::Empty();
    for (Vec2 p : points)
        b = b.United({p.x, p.y, p.x, p.y});
    return b;
}

float Strokes::Distance(Vec2 p) const {
    float best = 1e30f;  // squared
    for (const auto& line : lines) {
        // A single point forms no segment, so it is measured on its own and appears as a round
        // dot.
        if (line.size() == 1) best = std::min(best, (p - line[0]).Dot(p - line[0]));
        for (size_t i = 1; i < line.size(); ++i)
            best = std::min(best, SegmentDistance2(p, line[i - 1], line[i]));
    }
    return std::sqrt(best) - halfWidth;
}

Box2 Strokes::Bounds() const {
    Box2 b = Box2::Empty();
    for (const auto& line : lines)
        for (Vec2 p : line)
            b = b.United({p.x, p.y, p.x, p.y});
    return b.Grown(halfWidth);
}

// ---------------------------------------------------------------------------------------------
// Paint

Paint Paint::Linear(Vec2 from, Rgba fromColor, Vec2 to, Rgba toColor) {
    Paint p;
    p.kind = Kind::Linear;
    p.p0 = from;
    p.p1 = to;
    p.a = fromColor;
    p.b = toColor;
    return p;
}

Paint Paint::Radial(Vec2 centre, float radius, Rgba inner, Rgba outer) {
    Paint p;
    p.kind = Kind::Radial;
    p.p0 = centre;
    // At() divides by the radius, so it must stay above zero.
    p.radius = std::max(radius, 1e-3f);
    p.a = inner;
    p.b = outer;
    return p;
}

Rgba Paint::At(Vec2 p) const {
    switch (kind) {
        case Kind::Solid:
            return a;
        case Kind::Linear: {
            Vec2 d = p1 - p0;
            float len2 = d.Dot(d);
            // Projects p onto the gradient's axis: from (0, 0) to (0, 10), the point (7, 2.5)
            // gives t = 0.25. Coinciding end points give the first colour everywhere.
            float t = len2 > 1e-9f ? (p - p0).Dot(d) / len2 : 0.0f;
            return Rgba::Lerp(a, b, std::clamp(t, 0.0f, 1.0f));
        }
        case Kind::Radial:
            return Rgba::Lerp(a, b, std::clamp((p - p0).Length() / radius, 0.0f, 1.0f));
    }
    return a;
}

// ---------------------------------------------------------------------------------------------
// Canvas

Painter::Painter(int width, int height, Rgba background)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    if (width <= 0 || height <= 0)
        GS_LOG_HERE("empty canvas " + std::to_string(width) + "x" + std::to_string(height));
    // The sizes are widened before multiplying so that a large canvas does not overflow int.
    px_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    Clear(background);
}

void Painter::Clear(Rgba c) {
    // Colour is stored multiplied by alpha, as Blend and Cut expect: red at alpha 0.5 becomes
    // (0.5, 0, 0, 0.5).
    const float pm[4] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    for (size_t i = 0; i < px_.size(); i += 4)
        for (size_t k = 0; k < 4; ++k)
            px_[i + k] = pm[k];
}

void Painter::Polyline(std::vector<Vec2> points, float width, const Paint& paint) {
    // All the segments form one shape, so translucent paint is not laid twice where they join.
    Strokes s;
    s.lines.push_back(std::move(points));
    s.halfWidth = width * 0.5f;
    Fill(s, paint);
}

Rgba Painter::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Rgba::Clear();
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    float a = px_[i + 3];
    // Undoing the premultiplication divides by alpha, which has no meaning for a nearly
    // transparent pixel.
    if (a <= 1e-6f) return Rgba::Clear();
    return {px_[i] / a, px_[i + 1] / a, px_[i + 2] / a, a};
}

void Painter::CopyTo(eng::Texture& t) const {
    t.width = width_;
    t.height = height_;
    t.pixels.resize(px_.size());
    for (size_t i = 0; i < px_.size(); i += 4) {
        float a = px_[i + 3];
        // Nearly transparent pixels get zero colour instead of a division by almost nothing.
        float inv = a > 1e-6f ? 1.0f / a : 0.0f;
        t.pixels[i] = Byte(px_[i] * inv);
        t.pixels[i + 1] = Byte(px_[i + 1] * inv);
        t.pixels[i + 2] = Byte(px_[i + 2] * inv);
        t.pixels[i + 3] = Byte(a);
    }
}

std::shared_ptr<eng::Texture> Painter::ToTexture(std::string name) const {
    auto t = std::make_shared<eng::Texture>();
    t->name = std::move(name);
    CopyTo(*t);
    return t;
}

// ---------------------------------------------------------------------------------------------
// Text

namespace {

// One line per picture and character: each painter keeps what it told (no state shared
// between pictures painted on several threads, nor between one world and the next).
void NoteMissingGlyph(char c, std::string& told) {
    if (told.find(c) != std::string::npos) return;
    told += c;
    GS_LOG_HERE(std::string("no glyph for '") + c + "'; left as a gap");
}

// The one character beyond ASCII the pictures print: the thin space that groups digits.
constexpr std::string_view kThinSpace = "\u2009";
// With no advance or strokes of its own, it still takes the stroke weight and gap: 0.30 cap
// heights in the default style.
const Glyph kThinSpaceGlyph{0.0f, {}};

// The glyph at text[i] and the bytes it takes; null (one byte) when the font lacks it.
const Glyph* GlyphAt(std::string_view text, size_t i, size_t& bytes) {
    // Near the end of the text substr returns fewer bytes, which simply fail to match.
    if (text.substr(i, kThinSpace.size()) == kThinSpace) {
        bytes = kThinSpace.size();
        return &kThinSpaceGlyph;
    }
    bytes = 1;
    return FindGlyph(text[i]);
}

// Advance of one glyph in cap-height units, including the stroke and tracking.
float Advance(const Glyph* g, const TextStyle& style) {
    // TextWidth takes this same gap off the end, so the two formulas must change together.
    float gap = 0.16f + style.tracking;
    if (!g) return 0.4f + gap;
    return g->advance + style.weight + gap;
}

}  // namespace

bool Painter::HasGlyph(char c) {
    return FindGlyph(c) != nullptr;
}

float Painter::TextWidth(std::string_view text, const TextStyle& style) {
    float w = 0;
    for (size_t i = 0, bytes = 1; i < text.size(); i += bytes)
        w += Advance(GlyphAt(text, i, bytes), style);
    if (!text.empty()) w -= 0.16f + style.tracking;  // no gap after the last glyph
    return w * style.capHeight;
}

namespace {
// Kept per thread, so a probe does not record text painted on other threads.
thread_local TextProbe* currentProbe = nullptr;
}  // namespace

// Probes nest: each remembers the one it covers and the destructor restores it, so they must end
// in reverse order of creation.
TextProbe::TextProbe(bool skip) : skipText(skip), outer_(currentProbe) {
    currentProbe = this;
}

TextProbe::~TextProbe() {
    currentProbe = outer_;
}

TextProbe* TextProbe::Current() {
    return currentProbe;
}

void Painter::Text(std::string_view text, Vec2 origin, const TextStyle& style, const Paint& paint) {
    float width = TextWidth(text, style);
    float x = origin.x;
    if (style.align == Align::Centre) x -= width * 0.5f;
    if (style.align == Align::Right) x -= width;
    const float h = style.capHeight;
    const float half = style.weight * h * 0.5f;
    if (TextProbe* probe = TextProbe::Current()) {
        TextProbe::Run run;
        run.text = std::string(text);
        run.x0 = x - half;
        run.x1 = x + width + 2 * half;
        run.y0 = origin.y - 0.3f * h - half;  // a comma's tail
        run.y1 = origin.y + h + half;
        run.solid = paint.kind == Paint::Kind::Solid;
        if (run.solid) run.ink = paint.a;
        probe->runs.push_back(std::move(run));
        // Leaves before the glyph loop, so missing characters are not logged either.
        if (probe->skipText) return;
    }
    for (size_t i = 0, bytes = 1; i < text.size(); i += bytes) {
        const Glyph* g = GlyphAt(text, i, bytes);
        if (!g) NoteMissingGlyph(text[i], missingGlyphsTold_);
        if (g && !g->strokes.empty()) {
            Strokes s;
            // One shape per glyph keeps crossing strokes from blending twice. Points move right by
            // half a stroke so that the ink of a glyph starting at 0 begins at x.
            s.halfWidth = half;
            for (const auto& line : g->strokes) {
                std::vector<Vec2> pts;
                pts.reserve(line.size());
                for (Vec2 p : line)
                    pts.push_back({x + half + p.x * h, origin.y + p.y * h});
                s.lines.push_back(std::move(pts));
            }
            Fill(s, paint);
        }
        // Runs for missing and blank glyphs too, keeping the pen in step with TextWidth.
        x += Advance(g, style) * h;
    }
}

}  // namespace art
