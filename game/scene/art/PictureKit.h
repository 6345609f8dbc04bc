#pragma once
// Helpers the picture painters share: a shape of any kind (for silhouettes made of many
// parts), the sticker look (soft shadow and a light rim around a silhouette, so a picture
// reads on any background), dashed stitching and text fitted to a width.

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "game/scene/art/Painter.h"
#include "game/scene/art/Palette.h"

namespace art::kit {

// A shape behind a function, for unions of different kinds of parts.
struct AnyShape {
    std::function<float(Vec2)> distance;
    Box2 bounds = Box2::Empty();
    float Distance(Vec2 p) const { return distance ? distance(p) : 1e30f; }
    Box2 Bounds() const { return bounds; }
};

template <class S>
AnyShape Any(S shape) {
    Box2 b = shape.Bounds();
    return {[s = std::move(shape)](Vec2 p) { return s.Distance(p); }, b};
}

// The union of many parts.
struct Group {
    std::vector<AnyShape> parts;
    template <class S>
    Group& Add(S shape) {
        parts.push_back(Any(std::move(shape)));
        return *this;
    }
    float Distance(Vec2 p) const {
        float d = 1e30f;
        for (const AnyShape& s : parts)
            d = std::min(d, s.Distance(p));
        return d;
    }
    Box2 Bounds() const {
        Box2 b = Box2::Empty();
        for (const AnyShape& s : parts)
            b = b.United(s.Bounds());
        return b;
    }
};

// A soft drop shadow and a light rim of `rim` pixels around `silhouette`.
template <class S>
void Sticker(Painter& p, const S& silhouette, float rim = 6.0f, Rgba rimColor = palette::kPaper) {
    p.Fill(Moved<Offset<S>>{{silhouette, rim + 1.0f}, {3.0f, -6.0f}}, palette::kShadow, 9.0f);
    p.Fill(Offset<S>{silhouette, rim}, rimColor);
}

// Dashes of `dash` pixels with `gap` between them along a path.
void Dashes(Painter& p, const std::vector<Vec2>& path, bool closed, float dash, float gap,
            float width, const Paint& paint);

// Points on an ellipse from a0 to a1 degrees.
std::vector<Vec2> ArcPoints(Vec2 centre, Vec2 radii, float a0, float a1, int steps = 24);

// Text centred at `centre.x` on the baseline `centre.y`, its cap height shrunk if needed so it
// is no wider than `maxWidth`.
void FittedText(Painter& p, std::string_view text, Vec2 baseline, float capHeight, float maxWidth,
                float weight, const Paint& paint);

// A small deterministic random source for scattered details (rust spots, sparks).
struct Dice {
    uint32_t state;
    explicit Dice(uint32_t seed) : state(seed * 2654435761u + 1u) {}
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }
    float Range(float a, float b) { return a + (b - a) * Unit(); }
};

// A stylised hand seen from the palm side, fingers up, wrist at `wrist`, turned by `degrees`
// and scaled by `scale` (1 is about 90 px wide); the shape of the hand alone.
Group HandShape(Vec2 wrist, float degrees, float scale, float fingerSpread = 0.0f);

}  // namespace art::kit
