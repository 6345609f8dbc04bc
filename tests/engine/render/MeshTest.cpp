/*
 * Checks the generated meshes by geometry instead of against stored vertices. A table gives each
 * shape's maker, half extents and volume, and one loop puts all of them through the same tests:
 * valid indices, unit normals, winding, bounds and, for closed shapes, the enclosed volume. A
 * second test feeds in sizes that make no sense.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/Mesh.h"

using namespace eng;

namespace {
// Signed volume by the divergence theorem: positive when every triangle faces outward.
float SignedVolume(const Mesh& m) {
    double v = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
             c = m.vertices[m.indices[i + 2]];
        // Six times the signed volume of the tetrahedron between the origin and this triangle. The
        // parts outside the shape cancel only if the surface is closed, which is why flat shapes
        // skip this check.
        v += a.Dot(b.Cross(c));
    }
    return static_cast<float>(v / 6.0);
}
}  // namespace

TEST(Mesh, ProceduralShapesAreWellFormedAndFaceOutward) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Mesh>()> make;
        Vec3 halfExtent;
        bool closed;
        float volume;     // closed shapes
        float tolerance;  // fraction, for round shapes made of facets
    };
    const float pi = kPi;
    // The capsule's 2 is its total height: a cylinder of height 1 plus a full sphere, 0.785 +
    // 0.524 = 1.309. Flat facets cut inside the curve, so round shapes come out slightly small; 32
    // sides lose about 0.6% of a circle's area, within the 1% allowed.
    const Case cases[] = {
        {"Box",
         [] {
             return Mesh::Box({2, 1, 4});
         },
         {1, 0.5f, 2},
         true,
         8,
         1e-5f},
        {"Sphere",
         [] { return Mesh::Sphere(0.5f, 32, 24); },
         {0.5f, 0.5f, 0.5f},
         true,
         4.0f / 3 * pi * 0.125f,
         0.02f},
        {"Cylinder",
         [] { return Mesh::Cylinder(0.5f, 2, 32); },
         {0.5f, 1, 0.5f},
         true,
         pi * 0.25f * 2,
         0.01f},
        {"Capsule",
         [] { return Mesh::Capsule(0.5f, 2, 32, 12); },
         {0.5f, 1, 0.5f},
         true,
         pi * 0.25f * 1 + 4.0f / 3 * pi * 0.125f,
         0.02f},
        {"Cone",
         [] { return Mesh::Cone(0.5f, 1, 32); },
         {0.5f, 0.5f, 0.5f},
         true,
         pi * 0.25f / 3,
         0.01f},
        {"Disc", [] { return Mesh::Disc(0.5f, 32); }, {0.5f, 0, 0.5f}, false, 0, 0},
        {"Plane", [] { return Mesh::Plane(3, 2, 4); }, {1.5f, 0, 1}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Mesh> m = c.make();
        ASSERT_FALSE(m->indices.empty());
        ASSERT_EQ(m->indices.size() % 3, 0u);
        ASSERT_EQ(m->normals.size(), m->vertices.size());
        ASSERT_EQ(m->uvs.size(), m->vertices.size());
        // Must pass before the loops below use the indices to read vertices and normals.
        for (uint32_t i : m->indices)
            ASSERT_LT(i, m->vertices.size());

        for (size_t i = 0; i < m->vertices.size(); ++i) {
            Vec3 n = m->normals[i], v = m->vertices[i];
            ASSERT_NEAR(n.Length(), 1, 1e-4f);
            // Every normal leads away from the middle (flat shapes face up).
            if (c.closed)
                ASSERT_GT(n.Dot(v), 0) << i;
            else
                ASSERT_EQ(n, (Vec3{0, 1, 0}));
        }
        // Each triangle is wound so that (b - a) x (c - a) agrees with its vertex normals.
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            uint32_t a = m->indices[i], b = m->indices[i + 1], d = m->indices[i + 2];
            Vec3 face = (m->vertices[b] - m->vertices[a]).Cross(m->vertices[d] - m->vertices[a]);
            // Being strictly above zero also rules out triangles without area, whose cross product
            // is zero.
            ASSERT_GT(face.Dot(m->normals[a]), 0) << "triangle " << i / 3;
        }
        Vec3 lo, hi;
        m->Bounds(lo, hi);
        EXPECT_NEAR(hi.x, c.halfExtent.x, 1e-4f);
        EXPECT_NEAR(hi.y, c.halfExtent.y, 1e-4f);
        EXPECT_NEAR(hi.z, c.halfExtent.z, 1e-4f);
        EXPECT_NEAR(lo.y, -c.halfExtent.y, 1e-4f);
        if (c.closed) {
            EXPECT_NEAR(SignedVolume(*m), c.volume, c.volume * c.tolerance);
        }
    }
}

TEST(Mesh, BadSizesGiveEmptyShapesNotGarbage) {
    // With a negative and a NaN size the test asks only for finite vertices, not for a particular
    // shape.
    auto box = Mesh::Box({-1, NAN, 2});
    for (Vec3 v : box->vertices) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    }
    EXPECT_TRUE(Mesh::Sphere(0)->indices.empty());         // every triangle degenerate
    EXPECT_FALSE(Mesh::Sphere(1, 1, 1)->indices.empty());  // counts raised to the minimum
}
