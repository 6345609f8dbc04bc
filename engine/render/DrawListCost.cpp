// Counts the pixels a draw list covers by clipping each triangle and quad as the rasteriser
// would (near plane in clip space, then the viewport) and adding up the areas.

#include "engine/render/DrawListCost.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

// A polygon in clip space cut at the near plane (z >= -w), then in pixels.
bool ToPixels(const Clip* c, int n, int width, int height, Poly2& out) {
    Clip kept[kMaxCorners];
    int k = 0;
    for (int i = 0; i < n; ++i) {
        const Clip& a = c[i];
        const Clip& b = c[(i + 1) % n];
        float da = a.z + a.w, db = b.z + b.w;  // >= 0 in front of the near plane
        if (da >= 0 && k < kMaxCorners) kept[k++] = a;
        if ((da < 0) != (db < 0) && k < kMaxCorners) {
            float t = da / (da - db);
            kept[k++] = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z),
                         a.w + t * (b.w - a.w)};
        }
    }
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
            cost.meshPixels += Covered(tri, 3, w, h, true);
        }
    }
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
