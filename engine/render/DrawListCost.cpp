// Counts the pixels a draw list covers by clipping each triangle and quad as the rasteriser
// would (near plane in clip space, then the viewport) and adding up the areas.

#include "engine/render/DrawListCost.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

namespace {

struct Clip {
    float x, y, z, w;
};

Clip ToClip(const Mat4& m, Vec3 p) {
    return {m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3),
            m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3),
            m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3),
            m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3)};
}

// A convex polygon of at most a triangle clipped by five planes: 3 + 5 corners.
constexpr int kMaxCorners = 12;
struct Poly2 {
    float x[kMaxCorners], y[kMaxCorners];
    int n = 0;
};

// Signed area in pixels of a polygon (counter-clockwise positive, y up).
double SignedArea(const Poly2& p) {
    double a = 0;
    for (int i = 0; i < p.n; ++i) {
        int j = (i + 1) % p.n;
        a += static_cast<double>(p.x[i]) * p.y[j] - static_cast<double>(p.x[j]) * p.y[i];
    }
    return a * 0.5;
}

// Keeps the part of `in` where (side * coordinate) <= side * limit, axis 0 x, 1 y.
void ClipAxis(const Poly2& in, Poly2& out, int axis, float limit, float side) {
    out.n = 0;
    for (int i = 0; i < in.n; ++i) {
        int j = (i + 1) % in.n;
        float ai = axis == 0 ? in.x[i] : in.y[i], aj = axis == 0 ? in.x[j] : in.y[j];
        float di = side * (ai - limit), dj = side * (aj - limit);
        if (di <= 0 && out.n < kMaxCorners) {
            out.x[out.n] = in.x[i];
            out.y[out.n] = in.y[i];
            ++out.n;
        }
        if ((di < 0) != (dj < 0) && di != dj && out.n < kMaxCorners) {
            float t = di / (di - dj);
            out.x[out.n] = in.x[i] + t * (in.x[j] - in.x[i]);
            out.y[out.n] = in.y[i] + t * (in.y[j] - in.y[i]);
            ++out.n;
        }
    }
}

// The area inside the viewport of a polygon in pixels.
double ViewportArea(Poly2 p, int width, int height, double& signedOut) {
    signedOut = SignedArea(p);
    Poly2 t;
    ClipAxis(p, t, 0, 0, -1);
    ClipAxis(t, p, 0, static_cast<float>(width), 1);
    ClipAxis(p, t, 1, 0, -1);
    ClipAxis(t, p, 1, static_cast<float>(height), 1);
    return p.n >= 3 ? std::abs(SignedArea(p)) : 0.0;
}

// A polygon cut at the near plane (z >= -w), kept in clip space: its corner count.
int NearClip(const Clip* c, int n, Clip* kept) {
    int k = 0;
    for (int i = 0; i < n; ++i) {
        const Clip& a = c[i];
        const Clip& b = c[(i + 1) % n];
        float da = a.z + a.w, db = b.z + b.w;
        if (da >= 0 && k < kMaxCorners) kept[k++] = a;
        if ((da < 0) != (db < 0) && k < kMaxCorners) {
            float t = da / (da - db);
            kept[k++] = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z),
                         a.w + t * (b.w - a.w)};
        }
    }
    return k;
}

// A polygon in clip space cut at the near plane, then in pixels.
bool ToPixels(const Clip* c, int n, int width, int height, Poly2& out) {
    Clip kept[kMaxCorners];
    const int k = NearClip(c, n, kept);
    if (k < 3) return false;
    out.n = 0;
    for (int i = 0; i < k; ++i) {
        if (!(kept[i].w > 1e-6f)) return false;
        out.x[out.n] = (kept[i].x / kept[i].w * 0.5f + 0.5f) * static_cast<float>(width);
        out.y[out.n] = (kept[i].y / kept[i].w * 0.5f + 0.5f) * static_cast<float>(height);
        ++out.n;
    }
    return true;
}

// The covered pixels of one triangle or quad in clip space; `frontOnly` drops the faces the
// backend culls (outward faces wind clockwise on screen).
double Covered(const Clip* c, int n, int width, int height, bool frontOnly) {
    Poly2 p;
    if (!ToPixels(c, n, width, height, p)) return 0;
    double sign = 0;
    double area = ViewportArea(p, width, height, sign);
    if (frontOnly && sign >= 0) return 0;
    return area;
}

struct ScreenPoint {
    float x, y, z;  // pixels, and depth in [-1, 1]
};

// Whether an edge from a to b of a counter-clockwise triangle is a top or a left one: a pixel
// centre on it belongs to this triangle and not to its neighbour.
bool TopLeft(const ScreenPoint& a, const ScreenPoint& b) {
    return (a.y == b.y && b.x < a.x) || b.y < a.y;
}

// The pixels of one triangle that pass the depth test (less or equal; less when `strict`),
// writing depth when `write`.
double ShadeTriangle(ScreenPoint a, ScreenPoint b, ScreenPoint c, int width, int height,
                     std::vector<float>& depth, bool write, bool strict) {
    auto edge = [](const ScreenPoint& p, const ScreenPoint& q, float x, float y) {
        return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
    };
    float area = edge(a, b, c.x, c.y);
    if (area == 0 || !std::isfinite(area)) return 0;
    if (area < 0) {
        std::swap(b, c);
        area = -area;
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    const bool tl0 = TopLeft(b, c), tl1 = TopLeft(c, a), tl2 = TopLeft(a, b);
    double shaded = 0;
    for (int y = y0; y <= y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        float* row = depth.data() + static_cast<size_t>(y) * width;
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float w0 = edge(b, c, px, py), w1 = edge(c, a, px, py), w2 = edge(a, b, px, py);
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            if ((w0 == 0 && !tl0) || (w1 == 0 && !tl1) || (w2 == 0 && !tl2)) continue;
            const float z = (w0 * a.z + w1 * b.z + w2 * c.z) / area;
            if (z < -1 || z > 1 || z > row[x] || (strict && z == row[x])) continue;
            ++shaded;
            if (write) row[x] = z;
        }
    }
    return shaded;
}

// A face in clip space: the pixels that pass the depth test; back faces (counter-clockwise on
// screen) count none.
double ShadeFace(const Clip* c, int n, int width, int height, std::vector<float>& depth, bool write,
                 bool strict) {
    Clip kept[kMaxCorners];
    const int k = NearClip(c, n, kept);
    if (k < 3) return 0;
    ScreenPoint p[kMaxCorners];
    Poly2 flat;
    for (int i = 0; i < k; ++i) {
        if (!(kept[i].w > 1e-6f)) return 0;
        p[i] = {(kept[i].x / kept[i].w * 0.5f + 0.5f) * static_cast<float>(width),
                (kept[i].y / kept[i].w * 0.5f + 0.5f) * static_cast<float>(height),
                kept[i].z / kept[i].w};
        flat.x[i] = p[i].x;
        flat.y[i] = p[i].y;
    }
    flat.n = k;
    if (SignedArea(flat) >= 0) return 0;
    double shaded = 0;
    for (int i = 1; i + 1 < k; ++i)
        shaded += ShadeTriangle(p[0], p[i], p[i + 1], width, height, depth, write, strict);
    return shaded;
}

// Each mesh face, in clip space, with its draw; a face with an index out of range is skipped.
// Counts a draw for each mesh.
template <class OnFace>
void ForEachFace(const DrawList& list, DrawListCost& cost, OnFace&& onFace) {
    for (const DrawList::MeshDraw& d : list.meshes) {
        if (!d.mesh) continue;
        const Mesh& m = *d.mesh;
        const size_t nv = m.vertices.size();
        ++cost.draws;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
            if (a >= nv || b >= nv || c >= nv) continue;
            const Clip tri[3] = {ToClip(d.mvp, m.vertices[a]), ToClip(d.mvp, m.vertices[b]),
                                 ToClip(d.mvp, m.vertices[c])};
            onFace(d, tri);
        }
    }
}

}  // namespace

double DrawListCost::Screens(int width, int height) const {
    const double screen = static_cast<double>(std::max(1, width)) * std::max(1, height);
    return Pixels() / screen;
}

namespace {
void MeasureQuads(const DrawList& list, uint32_t from, uint32_t to, DrawListCost& cost);
void MeasureMeshes(const DrawList& list, DrawListCost& cost);
}  // namespace

DrawListCost MeasureDrawList(const DrawList& list) {
    DrawListCost cost;
    MeasureMeshes(list, cost);
    MeasureQuads(list, 0, UINT32_MAX, cost);
    return cost;
}

DrawListCost MeasureShaded(const DrawList& list, std::vector<float>& depth) {
    DrawListCost cost;
    const int w = list.width, h = list.height;
    if (w > 0 && h > 0) {
        depth.assign(static_cast<size_t>(w) * h, 1.0f);
        ForEachFace(list, cost, [&](const DrawList::MeshDraw& d, const Clip* tri) {
            cost.meshPixels += ShadeFace(tri, 3, w, h, depth, !d.translucent, d.late);
        });
    }
    MeasureQuads(list, 0, UINT32_MAX, cost);
    return cost;
}

DrawListCost MeasureQuadsFrom(const DrawList& list, uint32_t firstQuad) {
    DrawListCost cost;
    MeasureQuads(list, firstQuad, UINT32_MAX, cost);
    return cost;
}

DrawListCost MeasureBehind(const DrawList& list, uint32_t quads) {
    DrawListCost cost;
    MeasureMeshes(list, cost);
    MeasureQuads(list, 0, quads, cost);
    return cost;
}

namespace {
void MeasureMeshes(const DrawList& list, DrawListCost& cost) {
    const int w = list.width, h = list.height;
    ForEachFace(list, cost, [&](const DrawList::MeshDraw&, const Clip* tri) {
        cost.meshPixels += Covered(tri, 3, w, h, true);
    });
}

void MeasureQuads(const DrawList& list, uint32_t from, uint32_t to, DrawListCost& cost) {
    const int w = list.width, h = list.height;
    for (const DrawList::Batch& b : list.batches) {
        const uint32_t first = std::max(b.firstQuad, from);
        const uint32_t end = std::min(b.firstQuad + b.quadCount, to);
        if (first >= end) continue;
        ++cost.draws;
        for (uint32_t q = first; q < end; ++q) {
            if (static_cast<size_t>(q) * 4 + 3 >= list.vertices.size()) break;
            Clip c[4];
            for (int i = 0; i < 4; ++i) {
                const QuadVertex& v = list.vertices[static_cast<size_t>(q) * 4 + i];
                if (b.space == DrawList::Space::World) {
                    c[i] = ToClip(list.viewProj, {v.x, v.y, v.z});
                } else {
                    // Screen pixels: into clip space the way the backend's screen matrix does.
                    c[i] = {v.x / std::max(1, w) * 2 - 1, v.y / std::max(1, h) * 2 - 1, 0, 1};
                }
            }
            cost.quadPixels += Covered(c, 4, w, h, false);
        }
    }
}
}  // namespace

}  // namespace eng
