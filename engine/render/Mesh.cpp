/*
 * Generates the procedural shapes and measures a mesh's bounds. A shape function first clamps its
 * sizes and counts, then feeds positions, normals and texture coordinates to a Builder, which
 * returns indices that are joined into triangles directly or through strips and caps. Winding is
 * settled in one place, from the normals, so the shapes need not care about corner order. Done
 * hands the mesh over and ends the Builder's use.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Holds one mesh under construction. Vertices must be added before the triangles that use them,
// because Triangle reads their positions and normals.
class Builder {
  public:
    explicit Builder(std::string name) : mesh_(std::make_shared<Mesh>()) {
        mesh_->name = std::move(name);
    }
    // Grows the three arrays together so that one index fits them all. The normal may have any
    // length except zero; it is normalized here.
    uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        mesh_->vertices.push_back(p);
        mesh_->normals.push_back(n.Normalized());
        mesh_->uvs.push_back(uv);
        return static_cast<uint32_t>(mesh_->vertices.size() - 1);
    }
    // Adds the triangle wound to face its vertices' normals; drops slivers (at poles and
    // apexes, where ring vertices meet).
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh_->vertices;
        const auto& n = mesh_->normals;
        // For the +x face of a unit box, b - a is (0, 0, 1) and c - a is (0, 1, 1), so the cross
        // product is (-1, 0, 0). That opposes the normal (1, 0, 0), and b and c are swapped below.
        Vec3 face = (v[b] - v[a]).Cross(v[c] - v[a]);
        // The limit is absolute, not relative to the shape: a right triangle with legs of 0.0003
        // has a squared cross product of about 8e-15 and is dropped too.
        if (face.SqrLength() < 1e-14f) return;
        if (face.Dot(n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A grid of rows × (segments + 1) vertices joined row to row.
    void Strip(uint32_t first, int rows, int segments) {
        // The extra column repeats the first one's positions at u = 1, so the texture closes
        // without running backwards. With 24 segments w is 25, and row 1, segment 0 joins vertices
        // 25, 26, 51 and 50.
        uint32_t w = static_cast<uint32_t>(segments + 1);
        for (int r = 0; r + 1 < rows; ++r)
            for (int s = 0; s < segments; ++s) {
                uint32_t i = first + static_cast<uint32_t>(r) * w + static_cast<uint32_t>(s);
                Quad(i, i + 1, i + w + 1, i + w);
            }
    }
    // A flat round face at height y facing `up` (+1 or -1).
    void Cap(float radius, float y, float up, int segments) {
        Vec3 n{0, up, 0};
        // Caps get vertices of their own, even where they touch a side, so the rim stays a hard
        // edge with flat shading on the cap.
        uint32_t centre = Vertex({0, y, 0}, n, {0.5f, 0.5f});
        uint32_t first = 0;
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(a), sn = std::sin(a);
            uint32_t i =
                Vertex({c * radius, y, sn * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * sn});
            if (s == 0) first = i;
        }
        for (int s = 0; s < segments; ++s)
            Triangle(centre, first + static_cast<uint32_t>(s),
                     first + static_cast<uint32_t>(s) + 1);
    }
    // Leaves the Builder without a mesh, so this must be the last call on it.
    std::shared_ptr<Mesh> Done() { return std::move(mesh_); }

  private:
    std::shared_ptr<Mesh> mesh_;
};

int AtLeast(int v, int lo) {
    return std::max(v, lo);
}
// NaN, infinite and negative sizes become 0. The shape then collapses: its vertices stay, but
// triangles without area are dropped.
float Positive(float v) {
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}

}  // namespace

void Mesh::Bounds(Vec3& mn, Vec3& mx) const {
    // An empty mesh gives a zero box at the origin. Otherwise the box starts from the first
    // vertex, so the origin is not included by accident.
    mn = mx = Vec3{};
    if (vertices.empty()) return;
    mn = mx = vertices[0];
    for (Vec3 v : vertices) {
        mn = {std::min(mn.x, v.x), std::min(mn.y, v.y), std::min(mn.z, v.z)};
        mx = {std::max(mx.x, v.x), std::max(mx.y, v.y), std::max(mx.z, v.z)};
    }
}

std::shared_ptr<Mesh> Mesh::Box(Vec3 size) {
    Builder b("Box");
    Vec3 h{Positive(size.x) * 0.5f, Positive(size.y) * 0.5f, Positive(size.z) * 0.5f};
    // Per face: its normal and two in-face axes.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    // Four vertices per face, 24 in all, since corners shared between faces could not keep flat
    // normals. For size (2, 4, 6), h is (1, 2, 3) and the +x face's first corner is (1, -2, -3).
    for (const auto& f : faces) {
        Vec3 n = f[0], u = f[1], v = f[2];
        Vec3 c = n.Scale(h);
        Vec3 du = u.Scale(h), dv = v.Scale(h);
        uint32_t i0 = b.Vertex(c - du - dv, n, {0, 0});
        uint32_t i1 = b.Vertex(c + du - dv, n, {1, 0});
        uint32_t i2 = b.Vertex(c + du + dv, n, {1, 1});
        uint32_t i3 = b.Vertex(c - du + dv, n, {0, 1});
        b.Quad(i0, i1, i2, i3);
    }
    return b.Done();
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    Builder b("Sphere");
    float r = Positive(radius);
    segments = AtLeast(segments, 3);
    // At least two rings, as a single one would leave just the two pole rows and no surface
    // between them.
    rings = AtLeast(rings, 2);
    for (int i = 0; i <= rings; ++i) {
        float theta = kPi * static_cast<float>(i) / static_cast<float>(rings);  // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                   std::sin(theta) * std::sin(phi)};
            b.Vertex(n * r, n,
                     {static_cast<float>(s) / static_cast<float>(segments),
                      1.0f - static_cast<float>(i) / static_cast<float>(rings)});
        }
    }
    // Rows include both poles, where a whole row sits on one point. Half of each quad there is a
    // sliver, so the default 24 by 16 sphere has 720 triangles, not 768.
    b.Strip(0, rings + 1, segments);
    return b.Done();
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    Builder b("Cylinder");
    float r = Positive(radius), hh = Positive(height) * 0.5f;
    segments = AtLeast(segments, 3);
    for (int row = 0; row < 2; ++row) {
        float y = row == 0 ? hh : -hh;
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vec3 n{std::cos(a), 0, std::sin(a)};
            b.Vertex(
                {n.x * r, y, n.z * r}, n,
                {static_cast<float>(s) / static_cast<float>(segments), row == 0 ? 1.0f : 0.0f});
        }
    }
    b.Strip(0, 2, segments);
    b.Cap(r, hh, 1, segments);
    b.Cap(r, -hh, -1, segments);
    return b.Done();
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int rings) {
    Builder b("Capsule");
    float r = Positive(radius);
    // A height below the diameter gives 0, and the shape becomes a sphere: radius 0.5 with height
    // 0.6 ends up 1 tall.
    float hc = std::max(0.0f, Positive(height) * 0.5f - r);  // half the straight part
    segments = AtLeast(segments, 3);
    rings = AtLeast(rings, 1);
    float total = 2 * (hc + r);
    int rows = 0;
    // Top hemisphere down to its equator, then the bottom one from its equator: the band
    // between the two equators is the straight side.
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i <= rings; ++i, ++rows) {
            // Runs from 0 to a quarter turn in the top half and on to a half turn in the bottom
            // one. The equator is thus emitted twice with equal normals, at hc and -hc.
            float theta =
                kPi * 0.5f *
                (static_cast<float>(i) / static_cast<float>(rings) + static_cast<float>(half));
            float yOff = half == 0 ? hc : -hc;
            for (int s = 0; s <= segments; ++s) {
                float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
                Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                       std::sin(theta) * std::sin(phi)};
                Vec3 p = n * r + Vec3{0, yOff, 0};
                b.Vertex(p, n,
                         {static_cast<float>(s) / static_cast<float>(segments),
                          total > 0 ? (p.y + hc + r) / total : 0.0f});
            }
        }
    b.Strip(0, rows, segments);
    return b.Done();
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
    Builder b("Cone");
    float r = Positive(radius), h = Positive(height), hh = h * 0.5f;
    segments = AtLeast(segments, 3);
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        // The side leans in by the slope; its normal leans up by as much.
        Vec3 n{std::cos(a) * h, r, std::sin(a) * h};
        float u = static_cast<float>(s) / static_cast<float>(segments);
        b.Vertex({std::cos(a) * r, -hh, std::sin(a) * r}, n, {u, 0});
        float am = a + kPi / static_cast<float>(segments);  // the apex takes the facet's middle
        b.Vertex({0, hh, 0}, {std::cos(am) * h, r, std::sin(am) * h}, {u, 1});
    }
    for (int s = 0; s < segments; ++s) {
        // Base and apex vertices alternate, so base s is at 2s and its apex at 2s + 1. Segment 3
        // joins 6, 8 and 7.
        uint32_t i = static_cast<uint32_t>(s) * 2;
        b.Triangle(i, i + 2, i + 1);
    }
    b.Cap(r, -hh, -1, segments);
    return b.Done();
}

std::shared_ptr<Mesh> Mesh::Disc(float radius, int segments) {
    Builder b("Disc");
    b.Cap(Positive(radius), 0, 1, AtLeast(segments, 3));
    return b.Done();
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int divisions) {
    Builder b("Plane");
    float w = Positive(width), d = Positive(depth);
    divisions = AtLeast(divisions, 1);
    for (int i = 0; i <= divisions; ++i)
        for (int j = 0; j <= divisions; ++j) {
            float u = static_cast<float>(j) / static_cast<float>(divisions);
            float v = static_cast<float>(i) / static_cast<float>(divisions);
            b.Vertex({(u - 0.5f) * w, 0, (v - 0.5f) * d}, {0, 1, 0}, {u, v});
        }
    // Rows run along z and columns along x, so the divisions serve as the segments: 2 divisions
    // give 9 vertices and 8 triangles.
    b.Strip(0, divisions + 1, divisions);
    return b.Done();
}

}  // namespace eng
