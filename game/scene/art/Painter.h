#pragma once
// A small software painter for the game's pictures: shapes described by their signed distance
// (negative inside, in pixels), filled or outlined with a solid colour or a gradient, and a
// stroke font for labels. Edges are anti-aliased from the distance (a one-pixel ramp), which
// also gives soft shadows when the ramp is widened.
//
// Coordinates are pixels with the origin at the bottom-left corner and y up, the order an
// eng::Texture keeps its rows in; pixel (x, y) covers [x, x + 1) x [y, y + 1).
//
// Shapes are small value types with Distance(p) and Bounds(); the combinators below build new
// ones. Distances only need to be no larger than the true distance (a 1-Lipschitz estimate),
// which lets the painter skip whole tiles far outside a shape and fill whole tiles deep inside.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace art {

using eng::Rgba;
using eng::Vec2;

// An axis-aligned rectangle from (x0, y0) to (x1, y1).
struct Box2 {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    static Box2 Empty() { return {1e30f, 1e30f, -1e30f, -1e30f}; }
    bool IsEmpty() const { return x1 < x0 || y1 < y0; }
    Box2 Grown(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
    Box2 United(const Box2& o) const {
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    Box2 Intersected(const Box2& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    Vec2 Centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
};

// ---------------------------------------------------------------------------------------------
// Shapes

struct Circle {
    Vec2 centre;
    float radius = 0;
    float Distance(Vec2 p) const { return (p - centre).Length() - radius; }
    Box2 Bounds() const {
        return {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
    }
};

// An ellipse; the distance is the scaled circle's, a safe underestimate away from the edge.
struct Ellipse {
    Vec2 centre;
    Vec2 radii;
    float Distance(Vec2 p) const {
        Vec2 q = p - centre;
        float k = std::sqrt((q.x * q.x) / (radii.x * radii.x) + (q.y * q.y) / (radii.y * radii.y));
        return (k - 1.0f) * std::min(radii.x, radii.y);
    }
    Box2 Bounds() const {
        return {centre.x - radii.x, centre.y - radii.y, centre.x + radii.x, centre.y + radii.y};
    }
};

// A rectangle with rounded corners (radius 0 for sharp ones).
struct RoundRect {
    Box2 box;
    float radius = 0;
    float Distance(Vec2 p) const {
        Vec2 c = box.Centre();
        float r = std::min(radius, 0.5f * std::min(box.Width(), box.Height()));
        float hx = box.Width() * 0.5f - r, hy = box.Height() * 0.5f - r;
        float qx = std::fabs(p.x - c.x) - hx, qy = std::fabs(p.y - c.y) - hy;
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    }
    Box2 Bounds() const { return box; }
};

// A segment with round ends (a thick line); a zero-length one is a dot.
struct Capsule {
    Vec2 a, b;
    float radius = 0;
    float Distance(Vec2 p) const;
    Box2 Bounds() const {
        return {std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius,
                std::max(a.x, b.x) + radius, std::max(a.y, b.y) + radius};
    }
};

// The side of a line away from `outward`'s direction is inside: a half-plane through `point`
// (for cutting shapes with Intersect).
struct HalfPlane {
    Vec2 point;
    Vec2 outward{0, 1};  // unit length
    float Distance(Vec2 p) const { return (p - point).Dot(outward); }
    Box2 Bounds() const { return {-1e6f, -1e6f, 1e6f, 1e6f}; }
};

// A closed polygon (either winding; self-crossing ones use the even-odd rule).
struct Polygon {
    std::vector<Vec2> points;
    Polygon() = default;
    explicit Polygon(std::vector<Vec2> pts) : points(std::move(pts)) {}
    float Distance(Vec2 p) const;
    Box2 Bounds() const;
};

// A thick polyline with round joins and ends; several strokes may share one shape (glyphs).
struct Strokes {
    std::vector<std::vector<Vec2>> lines;
    float halfWidth = 1;
    float Distance(Vec2 p) const;
    Box2 Bounds() const;
};

// Combinators: union, intersection, difference, outline, offset, rotation, translation.
template <class A, class B>
struct Union {
    A a;
    B b;
    float Distance(Vec2 p) const { return std::min(a.Distance(p), b.Distance(p)); }
    Box2 Bounds() const { return a.Bounds().United(b.Bounds()); }
};
template <class A, class B>
struct Intersect {
    A a;
    B b;
    float Distance(Vec2 p) const { return std::max(a.Distance(p), b.Distance(p)); }
    Box2 Bounds() const { return a.Bounds().Intersected(b.Bounds()); }
};
template <class A, class B>
struct Subtract {
    A a;
    B b;
    float Distance(Vec2 p) const { return std::max(a.Distance(p), -b.Distance(p)); }
    Box2 Bounds() const { return a.Bounds(); }
};
// The band of `halfWidth` either side of the shape's edge.
template <class S>
struct Outline {
    S shape;
    float halfWidth = 1;
    float Distance(Vec2 p) const { return std::fabs(shape.Distance(p)) - halfWidth; }
    Box2 Bounds() const { return shape.Bounds().Grown(halfWidth); }
};
// The shape grown (positive) or shrunk (negative) by `by` pixels.
template <class S>
struct Offset {
    S shape;
    float by = 0;
    float Distance(Vec2 p) const { return shape.Distance(p) - by; }
    Box2 Bounds() const { return shape.Bounds().Grown(std::max(by, 0.0f)); }
};
// The shape turned by `degrees` (counter-clockwise) about `pivot`.
template <class S>
struct Rotated {
    S shape;
    Vec2 pivot;
    float degrees = 0;
    float Distance(Vec2 p) const {
        float r = -degrees * eng::kDeg2Rad, c = std::cos(r), s = std::sin(r);
        Vec2 q = p - pivot;
        return shape.Distance(Vec2{q.x * c - q.y * s, q.x * s + q.y * c} + pivot);
    }
    Box2 Bounds() const {
        Box2 b = shape.Bounds(), out = Box2::Empty();
        float r = degrees * eng::kDeg2Rad, c = std::cos(r), s = std::sin(r);
        for (Vec2 k : {Vec2{b.x0, b.y0}, Vec2{b.x1, b.y0}, Vec2{b.x1, b.y1}, Vec2{b.x0, b.y1}}) {
            Vec2 q = k - pivot;
            Vec2 t = Vec2{q.x * c - q.y * s, q.x * s + q.y * c} + pivot;
            out = out.United({t.x, t.y, t.x, t.y});
        }
        return out;
    }
};
template <class S>
struct Moved {
    S shape;
    Vec2 by;
    float Distance(Vec2 p) const { return shape.Distance(p - by); }
    Box2 Bounds() const {
        Box2 b = shape.Bounds();
        return {b.x0 + by.x, b.y0 + by.y, b.x1 + by.x, b.y1 + by.y};
    }
};

template <class A, class B>
Union<A, B> operator|(A a, B b) {
    return {std::move(a), std::move(b)};
}

// ---------------------------------------------------------------------------------------------
// Paint: a solid colour or a two-colour gradient (linear between two points, or radial).

struct Paint {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Rgba a, b;
    Vec2 p0, p1;
    float radius = 1;

    Paint() = default;
    Paint(Rgba c) : a(c), b(c) {}  // NOLINT: a colour is a paint
    static Paint Linear(Vec2 from, Rgba fromColor, Vec2 to, Rgba toColor);
    static Paint Radial(Vec2 centre, float radius, Rgba inner, Rgba outer);
    Rgba At(Vec2 p) const;
};

// ---------------------------------------------------------------------------------------------
// The stroke font

enum class Align { Left, Centre, Right };

// While one lives on a thread, every Text call painted there is noted (its text, the box its
// glyphs reach and a solid ink's colour), and with `skipText` left unpainted: painting a
// picture twice, with and without its texts, shows what each text stands on. For tests and
// tools; pictures look the same with or without one.
struct TextProbe {
    struct Run {
        std::string text;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, bottom row 0
        bool solid = false;
        eng::Rgba ink;
    };
    explicit TextProbe(bool skipText = false);
    ~TextProbe();
    TextProbe(const TextProbe&) = delete;
    TextProbe& operator=(const TextProbe&) = delete;

    bool skipText;
    std::vector<Run> runs;
    static TextProbe* Current();

  private:
    TextProbe* outer_;
};

struct TextStyle {
    float capHeight = 20;   // pixels from the baseline to the top of a capital
    float weight = 0.14f;   // stroke width as a fraction of the cap height
    float tracking = 0.0f;  // extra space between letters, fraction of the cap height
    Align align = Align::Left;
};

// ---------------------------------------------------------------------------------------------

class Painter {
  public:
    Painter(int width, int height, Rgba background = Rgba::Clear());

    int Width() const { return width_; }
    int Height() const { return height_; }
    Box2 Frame() const { return {0, 0, static_cast<float>(width_), static_cast<float>(height_)}; }

    void Clear(Rgba color);

    // Fills a shape; `feather` widens the anti-aliasing ramp (pixels) for soft edges.
    template <class S>
    void Fill(const S& shape, const Paint& paint, float feather = 1.0f) {
        Rasterize(shape.Bounds(), paint, feather, false,
                  [&shape](Vec2 p) { return shape.Distance(p); });
    }
    // Makes a shape transparent again (holes).
    template <class S>
    void Erase(const S& shape) {
        Rasterize(shape.Bounds(), Paint(Rgba::Clear()), 1.0f, true,
                  [&shape](Vec2 p) { return shape.Distance(p); });
    }
    // Outlines a shape with a band of `width` pixels centred on its edge.
    template <class S>
    void Stroke(const S& shape, float width, const Paint& paint) {
        Fill(Outline<S>{shape, width * 0.5f}, paint);
    }

    // Conveniences over the shapes.
    void FillRect(Box2 box, const Paint& paint) { Fill(RoundRect{box, 0}, paint); }
    void FillRoundRect(Box2 box, float radius, const Paint& paint) {
        Fill(RoundRect{box, radius}, paint);
    }
    void FillCircle(Vec2 centre, float radius, const Paint& paint) {
        Fill(Circle{centre, radius}, paint);
    }
    void Ring(Vec2 centre, float radius, float width, const Paint& paint) {
        Stroke(Circle{centre, radius}, width, paint);
    }
    void Line(Vec2 a, Vec2 b, float width, const Paint& paint) {
        Fill(Capsule{a, b, width * 0.5f}, paint);
    }
    void Polyline(std::vector<Vec2> points, float width, const Paint& paint);
    void FillPolygon(std::vector<Vec2> points, const Paint& paint) {
        Fill(Polygon{std::move(points)}, paint);
    }

    // Prints `text` with its baseline at `origin.y`; `origin.x` is the left end, the centre or
    // the right end by the style's alignment. Characters the font lacks are skipped with a
    // gap (and logged once per character).
    void Text(std::string_view text, Vec2 origin, const TextStyle& style, const Paint& paint);
    // Width in pixels of `text` in `style`.
    static float TextWidth(std::string_view text, const TextStyle& style);
    // Whether the font draws this character.
    static bool HasGlyph(char c);

    // A pixel, straight (not premultiplied) colour; outside the canvas: clear.
    Rgba Pixel(int x, int y) const;

    // Copies the canvas into a texture (RGBA8, bottom row first).
    std::shared_ptr<eng::Texture> ToTexture(std::string name) const;
    void CopyTo(eng::Texture& texture) const;

  private:
    template <class D>
    void Rasterize(Box2 bounds, const Paint& paint, float feather, bool erase, const D& distance);
    void Blend(size_t index, Rgba color, float coverage);
    void Cut(size_t index, float coverage);

    int width_, height_;
    std::vector<float> px_;          // premultiplied RGBA, bottom row first
    std::string missingGlyphsTold_;  // characters without a glyph already logged
};

// ---------------------------------------------------------------------------------------------

template <class D>
void Painter::Rasterize(Box2 bounds, const Paint& paint, float feather, bool erase,
                        const D& distance) {
    feather = std::max(feather, 0.01f);
    Box2 b = bounds.Grown(feather + 1.0f).Intersected(Frame());
    if (b.IsEmpty()) return;
    int x0 = std::max(0, static_cast<int>(std::floor(b.x0)));
    int y0 = std::max(0, static_cast<int>(std::floor(b.y0)));
    int x1 = std::min(width_, static_cast<int>(std::ceil(b.x1)));
    int y1 = std::min(height_, static_cast<int>(std::ceil(b.y1)));
    constexpr int kTile = 8;
    // A pixel centre lies within this distance of its tile's centre.
    const float reach = 0.5f * std::sqrt(2.0f) * (kTile - 1) + 0.5f * feather + 0.01f;
    const bool solid = paint.kind == Paint::Kind::Solid;
    for (int ty = y0; ty < y1; ty += kTile) {
        int tyEnd = std::min(ty + kTile, y1);
        for (int tx = x0; tx < x1; tx += kTile) {
            int txEnd = std::min(tx + kTile, x1);
            Vec2 c{0.5f * static_cast<float>(tx + txEnd), 0.5f * static_cast<float>(ty + tyEnd)};
            float dc = distance(c);
            if (dc > reach) continue;  // the whole tile is outside
            bool inside = dc < -reach;
            for (int y = ty; y < tyEnd; ++y) {
                for (int x = tx; x < txEnd; ++x) {
                    Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                    float cover =
                        inside ? 1.0f : std::clamp(0.5f - distance(p) / feather, 0.f, 1.f);
                    if (cover <= 0.0f) continue;
                    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) +
                                static_cast<size_t>(x)) *
                               4;
                    if (erase)
                        Cut(i, cover);
                    else
                        Blend(i, solid ? paint.a : paint.At(p), cover);
                }
            }
        }
    }
}

inline void Painter::Blend(size_t i, Rgba c, float coverage) {
    float a = std::clamp(c.a, 0.0f, 1.0f) * coverage;
    float keep = 1.0f - a;
    float* d = &px_[i];
    d[0] = c.r * a + d[0] * keep;
    d[1] = c.g * a + d[1] * keep;
    d[2] = c.b * a + d[2] * keep;
    d[3] = a + d[3] * keep;
}

inline void Painter::Cut(size_t i, float coverage) {
    float keep = 1.0f - coverage;
    for (size_t k = 0; k < 4; ++k)
        px_[i + k] *= keep;
}

}  // namespace art
