// The flat-shaded mesh builder.

#include "game/scene/art/MeshKit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace art::mesh {

namespace {

// Two unit vectors across `axis`: for an upright axis u = +x and v = +z (so a prism's squash
// makes it shallower front to back); for one along z, u = -x and v = +y.
void Across(Vec3 axis, Vec3& u, Vec3& v) {
    // The helper must not be nearly parallel to the axis, or the cross product would shrink
    // towards zero and u would have no clear direction. An axis of (0, 1, 0) takes the z helper
    // and gives u = (1, 0, 0), v = (0, 0, 1).
    Vec3 n = axis.Normalized();
    Vec3 helper = std::fabs(n.z) < 0.9f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    u = n.Cross(helper).Normalized();
    v = u.Cross(n).Normalized();
}

// Signed area by the shoelace sum: positive for a counter-clockwise outline, negative for a
// clockwise one. The square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1.
float Area(const std::vector<Vec2>& poly) {
    float a = 0;
    // j trails i and starts at the last point, so the closing edge is counted too.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        a += poly[j].x * poly[i].y - poly[i].x * poly[j].y;
    return a * 0.5f;
}

// Inside means that the three edge tests don't disagree in sign, so either winding works and a
// point on an edge counts as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    auto side = [](Vec2 p1, Vec2 p2, Vec2 q) {
        return (p2.x - p1.x) * (q.y - p1.y) - (p2.y - p1.y) * (q.x - p1.x);
    };
    float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Ear clipping of a simple polygon; triangles as index triples, counter-clockwise.
std::vector<size_t> Triangulate(const std::vector<Vec2>& poly) {
    // idx holds the corners not yet clipped, as positions in poly, so the triples in out can index
    // the caller's outline directly.
    std::vector<size_t> idx(poly.size()), out;
    for (size_t i = 0; i < idx.size(); ++i)
        idx[i] = i;
    // The corner test below takes a left turn as convex, so a clockwise outline is walked
    // backwards.
    if (Area(poly) < 0) std::reverse(idx.begin(), idx.end());
    size_t guard = 0;
    // Each pass clips one corner, so a pentagon takes two passes and the last three corners make
    // its third triangle. The guard bounds the loop.
    while (idx.size() > 3 && guard++ < 10000) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            size_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i],
                   ic = idx[(i + 1) % idx.size()];
            Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
            float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            // The small threshold also skips corners on a straight line, whose triangle would have
            // no area.
            if (cross <= 1e-9f) continue;  // reflex
            bool empty = true;
            for (size_t k : idx)
                if (k != ia && k != ib && k != ic && InTriangle(poly[k], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            // The erase has shifted the later positions, so the search starts again from the first
            // remaining corner.
            break;
        }
        if (!clipped) break;  // degenerate outline: keep what we have
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

}  // namespace

Builder::Builder(std::string name) : mesh_(std::make_shared<eng::Mesh>()) {
    mesh_->name = std::move(name);
}

// Replaces the frame instead of adding to it. Parts already added don't move, because points are
// transformed as they are emitted.
Builder& Builder::At(Vec3 position, Quat rotation, Vec3 scale) {
    frame_ = eng::Mat4::TRS(position, rotation, scale);
    return *this;
}

Vec3 Builder::P(Vec3 local) const {
    return frame_.MultiplyAffine(local);
}
Vec3 Builder::D(Vec3 local) const {
    return frame_.MultiplyVector(local);
}

// Expects points already taken through the frame; Triangle and Facet do that before calling.
void Builder::Emit(Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc) {
    Vec3 n = (b - a).Cross(c - a);
    // Returns before anything is pushed, so the vertex, normal and uv arrays keep equal lengths.
    if (n.SqrLength() < 1e-20f) return;  // slivers at poles and apexes
    n = n.Normalized();
    auto base = static_cast<uint32_t>(mesh_->vertices.size());
    for (auto [p, uv] : {std::pair{a, ua}, {b, ub}, {c, uc}}) {
        mesh_->vertices.push_back(p);
        mesh_->normals.push_back(n);
        mesh_->uvs.push_back(uv);
    }
    mesh_->indices.insert(mesh_->indices.end(), {base, base + 1, base + 2});
}

void Builder::Triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc) {
    // The frame may mirror; keep the face pointing where its local winding says.
    Vec3 want = D((b - a).Cross(c - a));
    // With a scale of (-1, 1, 1), the corners (0,0,0), (1,0,0), (0,1,0) have a local normal of +z
    // but map to a winding that faces -z. The dot product is then negative, and swapping B and C,
    // with their uvs, restores +z.
    Vec3 A = P(a), B = P(b), C = P(c);
    if ((B - A).Cross(C - A).Dot(want) < 0)
        Emit(A, C, B, ua, uc, ub);
    else
        Emit(A, B, C, ua, ub, uc);
}

// The corners may come in any order: the normal is compared with the direction from `inside` to
// the triangle's centre. `inside` goes through the frame as well, so mirrored frames need no extra
// step. It must lie on the inner side of the face's plane.
void Builder::Facet(Vec3 a, Vec3 b, Vec3 c, Vec3 inside) {
    Vec3 A = P(a), B = P(b), C = P(c), I = P(inside);
    Vec3 n = (B - A).Cross(C - A);
    if (n.Dot((A + B + C) / 3.0f - I) < 0)
        Emit(A, C, B, {}, {}, {});
    else
        Emit(A, B, C, {}, {}, {});
}

void Builder::Box(Vec3 c, Vec3 s) {
    Slab(c, s, 0);
}

void Builder::Slab(Vec3 c, Vec3 s, float inset) {
    Vec3 h = s * 0.5f;
    // An inset larger than the half size stops at zero, so the top narrows to a ridge or a point
    // instead of turning inside out. A width of 2 with inset 0.25 leaves a top 1.5 wide.
    float ix = std::max(h.x - inset, 0.0f), iz = std::max(h.z - inset, 0.0f);
    Vec3 p[8];
    // The bits of i choose the corner: 1 for +x, 2 for +z, 4 for the top. So p[5] is the top
    // corner at +x, -z.
    for (int i = 0; i < 8; ++i) {
        bool top = i & 4;
        float x = (i & 1 ? 1 : -1) * (top ? ix : h.x), z = (i & 2 ? 1 : -1) * (top ? iz : h.z);
        p[i] = c + Vec3{x, top ? h.y : -h.y, z};
    }
    // Each row walks round its face's edge, so splitting it along the first and third corners
    // covers the face. Direction doesn't matter, as Facet turns each triangle.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        Facet(p[f[0]], p[f[1]], p[f[2]], c);
        Facet(p[f[0]], p[f[2]], p[f[3]], c);
    }
}

void Builder::Prism(Vec3 a, Vec3 b, float ra, float rb, int sides, float squash, float twist) {
    sides = std::max(sides, 3);
    Vec3 u, v;
    Across(b - a, u, v);
    std::vector<Vec3> ringA, ringB;
    for (int i = 0; i < sides; ++i) {
        // Four sides with a twist of 45 put the corners at 45, 135, 225 and 315 degrees, so the
        // sides lie square to u and v.
        float t =
            (twist + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) * eng::kDeg2Rad;
        Vec3 d = u * std::cos(t) + v * (std::sin(t) * squash);
        ringA.push_back(a + d * ra);
        ringB.push_back(b + d * rb);
    }
    Vec3 mid = (a + b) * 0.5f;
    for (int i = 0; i < sides; ++i) {
        int j = (i + 1) % sides;
        // A radius near zero draws that ring into a point, making a cone; its cap and the side
        // triangles that would have an edge there are left out.
        if (ra > 1e-6f) Facet(ringA[i], ringA[j], ringB[j], mid);
        if (rb > 1e-6f) Facet(ringA[i], ringB[j], ringB[i], mid);
        if (ra > 1e-6f) Facet(a, ringA[i], ringA[j], mid);
        if (rb > 1e-6f) Facet(b, ringB[i], ringB[j], mid);
    }
}

void Builder::Ball(Vec3 c, Vec3 r, int sides, int rings) {
    Dome(c, r, -1.0f, sides, rings);
}

void Builder::Dome(Vec3 c, Vec3 r, float cutY, int sides, int rings) {
    sides = std::max(sides, 3);
    rings = std::max(rings, 2);
    // The upper limit keeps the angle from the top above zero, so even the thinnest dome has some
    // height.
    cutY = std::clamp(cutY, -1.0f, 0.99f);
    float topAngle = 0, bottomAngle = std::acos(cutY);  // from the top
    auto at = [&](int ring, int s) {
        // Rings are spaced evenly by angle, not by height: cutY 0 with 4 rings puts them 22.5
        // degrees apart. Odd rings are turned by half a facet, which staggers the triangles.
        float th = topAngle +
                   (bottomAngle - topAngle) * static_cast<float>(ring) / static_cast<float>(rings);
        float ph = (360.0f * static_cast<float>(s) / static_cast<float>(sides) +
                    (ring % 2) * 180.0f / static_cast<float>(sides)) *
                   eng::kDeg2Rad;
        return c + Vec3{std::sin(th) * std::cos(ph) * r.x, std::cos(th) * r.y,
                        std::sin(th) * std::sin(ph) * r.z};
    };
    // Halfway between the top and the cut, so that it lies above the flat base: with r.y = 1 and
    // cutY = 0 it is 0.5 above the centre.
    Vec3 inside = c + Vec3{0, r.y * (1.0f + cutY) * 0.5f, 0};
    if (cutY <= -1.0f) inside = c;
    for (int ring = 0; ring < rings; ++ring)
        for (int s = 0; s < sides; ++s) {
            int s1 = (s + 1) % sides;
            // At ring 0 all points meet at the pole, so this triangle has no area there and Emit
            // drops it.
            Facet(at(ring, s), at(ring, s1), at(ring + 1, s1), inside);
            Facet(at(ring, s), at(ring + 1, s1), at(ring + 1, s), inside);
        }
    // A full ball has no cut to close. Otherwise a fan from the base's centre reuses the last
    // ring's points, so the edges meet.
    if (cutY > -1.0f) {
        Vec3 base = c + Vec3{0, r.y * cutY, 0};
        for (int s = 0; s < sides; ++s)
            Facet(base, at(rings, s), at(rings, (s + 1) % sides), inside);
    }
}

void Builder::Extrude(const std::vector<Vec2>& outline, float z0, float z1) {
    if (outline.size() < 3) return;
    std::vector<size_t> tris = Triangulate(outline);
    // Whichever of z0 and z1 is higher gets the cap facing +z, and the other gets its corners
    // reversed to face -z.
    float sign = z1 >= z0 ? 1.0f : -1.0f;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vec2 a = outline[tris[i]], b = outline[tris[i + 1]], c = outline[tris[i + 2]];
        // Counter-clockwise in xy: the cross product points to +z.
        if (sign > 0) {
            Triangle({a.x, a.y, z1}, {b.x, b.y, z1}, {c.x, c.y, z1});
            Triangle({a.x, a.y, z0}, {c.x, c.y, z0}, {b.x, b.y, z0});
        } else {
            Triangle({a.x, a.y, z0}, {b.x, b.y, z0}, {c.x, c.y, z0});
            Triangle({a.x, a.y, z1}, {c.x, c.y, z1}, {b.x, b.y, z1});
        }
    }
    bool ccw = Area(outline) > 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        Vec2 d = b - a;
        // Outward is to the right of the edge on a counter-clockwise outline: the bottom edge (1,
        // 0) gives (0, -1). A concave outline may have no one inside point that suits all walls,
        // so Facet isn't used here.
        Vec3 out = ccw ? Vec3{d.y, -d.x, 0} : Vec3{-d.y, d.x, 0};
        Vec3 A{a.x, a.y, z0}, B{b.x, b.y, z0}, C{b.x, b.y, z1}, E{a.x, a.y, z1};
        Vec3 n = (B - A).Cross(C - A);
        // The wall's winding depends on the order of z0 and z1 as well as on the outline's, so it
        // is tested against `out` rather than assumed.
        if (n.Dot(out) < 0) {
            Triangle(A, C, B);
            Triangle(A, E, C);
        } else {
            Triangle(A, B, C);
            Triangle(A, C, E);
        }
    }
}

void Builder::Band(float r, float a0, float a1, float y0, float y1, float thick, int steps) {
    steps = std::max(steps, 1);
    auto at = [](float radius, float deg, float y) {
        float a = deg * eng::kDeg2Rad;
        return Vec3{radius * std::sin(a), y, -radius * std::cos(a)};
    };
    float ro = r + thick;
    for (int i = 0; i < steps; ++i) {
        float t0 = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        float t1 = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(steps);
        Vec3 in00 = at(r, t0, y0), in10 = at(r, t1, y0), in01 = at(r, t0, y1), in11 = at(r, t1, y1);
        Vec3 ou00 = at(ro, t0, y0), ou10 = at(ro, t1, y0), ou01 = at(ro, t0, y1),
             ou11 = at(ro, t1, y1);
        // Each step has its own inside point, in the middle of its thickness; a single point for
        // the whole curve could fall outside the strip.
        Vec3 inside = (at(r + thick * 0.5f, t0, (y0 + y1) * 0.5f) +
                       at(r + thick * 0.5f, t1, (y0 + y1) * 0.5f)) *
                      0.5f;
        for (auto q : {std::array<Vec3, 4>{ou00, ou10, ou11, ou01},
                       {in00, in10, in11, in01},
                       {in01, in11, ou11, ou01},
                       {in00, in10, ou10, ou00}}) {
            Facet(q[0], q[1], q[2], inside);
            Facet(q[0], q[2], q[3], inside);
        }
        // Only the first and last steps get end walls, as the joints between steps are hidden
        // within the band. With one step, both are added.
        if (i == 0) {
            Facet(in00, ou00, ou01, inside);
            Facet(in00, ou01, in01, inside);
        }
        if (i == steps - 1) {
            Facet(in10, ou10, ou11, inside);
            Facet(in10, ou11, in11, inside);
        }
    }
}

void Builder::Sector(Vec3 c, float r, float a0, float a1, float y0, float y1, int steps) {
    steps = std::max(steps, 1);
    auto at = [&](float deg, float y) {
        float a = deg * eng::kDeg2Rad;
        return c + Vec3{r * std::sin(a), y, -r * std::cos(a)};
    };
    float mid = (a0 + a1) * 0.5f * eng::kDeg2Rad;
    // This point must lie nearer the axis than the flat outer facets, whose middles are r *
    // cos(half a step) out. A half circle in 8 steps has them at about 0.98r, well beyond 0.4r.
    Vec3 inside = c + Vec3{r * 0.4f * std::sin(mid), (y0 + y1) * 0.5f, -r * 0.4f * std::cos(mid)};
    Vec3 b0 = c + Vec3{0, y0, 0}, b1 = c + Vec3{0, y1, 0};
    for (int i = 0; i < steps; ++i) {
        float t0 = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        float t1 = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(steps);
        Facet(b0, at(t0, y0), at(t1, y0), inside);
        Facet(b1, at(t0, y1), at(t1, y1), inside);
        Facet(at(t0, y0), at(t1, y0), at(t1, y1), inside);
        Facet(at(t0, y0), at(t1, y1), at(t0, y1), inside);
    }
    // The two straight walls run from the axis to the rim and close the slice.
    for (float t : {a0, a1}) {
        Facet(b0, at(t, y0), at(t, y1), inside);
        Facet(b0, at(t, y1), b1, inside);
    }
}

void Builder::Panel(Vec3 c, Vec3 normal, Vec3 up, float w, float h) {
    // As seen by a viewer facing the panel: right = n x up, and up again square to both.
    Vec3 n = normal.Normalized();
    // `up` only has to lean the right way, since u is squared to the normal next, but it must not
    // be parallel to it. A normal of (0, 0, -1) with up (0, 1, 0) gives right = (1, 0, 0).
    Vec3 right = n.Cross(up).Normalized();
    Vec3 u = right.Cross(n).Normalized();
    Vec3 bl = c - right * (w * 0.5f) - u * (h * 0.5f), br = bl + right * w, tr = br + u * h,
         tl = bl + u * h;
    Vec3 face = (br - bl).Cross(tr - bl);
    // Either branch keeps each uv with its own corner, so reordering the corners doesn't mirror
    // the print.
    if (face.Dot(n) >= 0) {
        Triangle(bl, br, tr, {0, 0}, {1, 0}, {1, 1});
        Triangle(bl, tr, tl, {0, 0}, {1, 1}, {0, 1});
    } else {
        Triangle(bl, tr, br, {0, 0}, {1, 1}, {1, 0});
        Triangle(bl, tl, tr, {0, 0}, {0, 1}, {1, 1});
    }
}

void Builder::DiscFace(Vec3 c, float r, int sides, bool twoSided) {
    sides = std::max(sides, 3);
    // Takes points on the unit circle, so the picture fills the disc whatever its radius: the +x
    // edge maps to (1, 0.5).
    auto uvAt = [](float x, float z) { return Vec2{0.5f + 0.5f * x, 0.5f + 0.5f * z}; };
    for (int i = 0; i < sides; ++i) {
        float t0 = 2 * eng::kPi * static_cast<float>(i) / static_cast<float>(sides);
        float t1 = 2 * eng::kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
        Vec3 a = c + Vec3{std::cos(t0) * r, 0, std::sin(t0) * r};
        Vec3 b = c + Vec3{std::cos(t1) * r, 0, std::sin(t1) * r};
        Vec2 ua = uvAt(std::cos(t0), std::sin(t0)), ub = uvAt(std::cos(t1), std::sin(t1));
        // Facing +y: (b - c) x (a - c) points up for counter-clockwise a -> b seen from above.
        Vec3 up = (b - c).Cross(a - c);
        if (up.y >= 0)
            Triangle(c, b, a, {0.5f, 0.5f}, ub, ua);
        else
            Triangle(c, a, b, {0.5f, 0.5f}, ua, ub);
        if (twoSided) {
            // The underside sits slightly lower so that the two faces don't share a plane. The
            // offset is in local units, so the frame's scale applies to it.
            Vec3 down{0, -0.0005f, 0};
            // u is flipped so that the picture isn't mirrored when seen from below.
            Vec2 ma{1 - ua.x, ua.y}, mb{1 - ub.x, ub.y};
            if (up.y >= 0)
                Triangle(c + down, a + down, b + down, {0.5f, 0.5f}, ma, mb);
            else
                Triangle(c + down, b + down, a + down, {0.5f, 0.5f}, mb, ma);
        }
    }
}

std::shared_ptr<eng::Mesh> Builder::Done() {
    auto out = std::move(mesh_);
    // A fresh mesh keeps the builder usable, since the move leaves mesh_ null. The new mesh has
    // not been given the builder's name, and the frame set by At stays in force.
    mesh_ = std::make_shared<eng::Mesh>();
    return out;
}

}  // namespace art::mesh
