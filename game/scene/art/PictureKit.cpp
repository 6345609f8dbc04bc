// Shared helpers of the picture painters.

#include "game/scene/art/PictureKit.h"

#include <cmath>

namespace art::kit {

// Builds dashed paths, ellipse arcs, width-limited labels and a hand silhouette out of the
// painter's shapes. Dashes and FittedText draw at once, while ArcPoints and HandShape return
// geometry for the caller to draw.
void Dashes(Painter& p, const std::vector<Vec2>& path, bool closed, float dash, float gap,
            float width, const Paint& paint) {
    if (path.size() < 2 || dash <= 0) return;
    std::vector<Vec2> pts = path;
    if (closed) pts.push_back(path.front());
    Strokes s;
    s.halfWidth = width * 0.5f;
    // Carried over from one segment to the next, so the pattern flows round corners. With dash 6
    // and gap 4, a segment of length 8 ends 2 into the gap, and the next one starts with the
    // remaining 2.
    float along = 0;  // position within the dash-gap cycle
    const float cycle = dash + gap;
    for (size_t i = 1; i < pts.size(); ++i) {
        Vec2 a = pts[i - 1], b = pts[i];
        float len = (b - a).Length();
        // Skips repeated points, whose direction would need a division by zero.
        if (len < 1e-4f) continue;
        Vec2 dir = (b - a) / len;
        float t = 0;
        while (t < len) {
            float inCycle = std::fmod(along, cycle);
            if (inCycle < dash) {
                // A dash stops at its own end or at the corner, whichever comes first; any
                // remainder continues along the next segment.
                float run = std::min(dash - inCycle, len - t);
                s.lines.push_back({a + dir * t, a + dir * (t + run)});
                t += run;
                along += run;
            } else {
                float run = std::min(cycle - inCycle, len - t);
                t += run;
                along += run;
            }
        }
    }
    if (!s.lines.empty()) p.Fill(s, paint);
}

std::vector<Vec2> ArcPoints(Vec2 c, Vec2 r, float a0, float a1, int steps) {
    std::vector<Vec2> out;
    // Both ends are included, so the result has steps + 1 points; 0 to 90 degrees in 2 steps gives
    // 0, 45 and 90.
    steps = std::max(steps, 2);
    for (int i = 0; i <= steps; ++i) {
        float a =
            (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps)) * eng::kDeg2Rad;
        out.push_back({c.x + r.x * std::cos(a), c.y + r.y * std::sin(a)});
    }
    return out;
}

void FittedText(Painter& p, std::string_view text, Vec2 baseline, float capHeight, float maxWidth,
                float weight, const Paint& paint) {
    TextStyle style;
    style.capHeight = capHeight;
    style.weight = weight;
    style.align = Align::Centre;
    float w = Painter::TextWidth(text, style);
    // Text width is proportional to cap height, so one scaling fits exactly: 120 pixels wide at
    // height 30 with a limit of 80 gives height 20.
    if (w > maxWidth && w > 0) style.capHeight = capHeight * maxWidth / w;
    p.Text(text, baseline, style, paint);
}

Group HandShape(Vec2 wrist, float degrees, float scale, float spread) {
    float r = degrees * eng::kDeg2Rad, c = std::cos(r), s = std::sin(r);
    // Maps hand coordinates, with the wrist as origin and fingers along +y, to canvas pixels. The
    // palm turns about the same pivot, so the parts stay joined.
    auto at = [&](float x, float y) {
        return wrist + Vec2{(x * c - y * s) * scale, (x * s + y * c) * scale};
    };
    Group g;
    RoundRect palm{{wrist.x - 38 * scale, wrist.y, wrist.x + 38 * scale, wrist.y + 80 * scale},
                   20 * scale};
    g.Add(Rotated<RoundRect>{palm, wrist, degrees});
    const float xs[4] = {-27, -9, 9, 27};
    const float lens[4] = {50, 57, 53, 41};
    for (int i = 0; i < 4; ++i) {
        // Fans the fingertips about the middle: a spread of 4 leans them by -6, -2, 2 and 6. Their
        // bases start at 68, inside the palm's height of 80, so no gap opens.
        float lean = (static_cast<float>(i) - 1.5f) * spread;
        g.Add(Capsule{at(xs[i] * 0.96f, 68), at(xs[i] + lean, 68 + lens[i]), 9.6f * scale});
    }
    g.Add(Capsule{at(-30, 26), at(-60 - spread * 0.5f, 66), 11.5f * scale});
    return g;
}

}  // namespace art::kit
