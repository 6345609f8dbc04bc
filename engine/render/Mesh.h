#pragma once
// Triangle meshes with normals and texture coordinates, and the procedural shapes the scene is
// built from. All shapes are centred on the origin, upright along y.
//
// Winding: for a triangle (a, b, c) the outward normal is (b - a) x (c - a). In our frame
// (x right, y up, z away from the viewer) that is clockwise as seen from the front; the
// renderer sets its front face to match.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct Mesh {
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;      // one per vertex, unit length
    std::vector<Vec2> uvs;          // one per vertex
    std::vector<uint32_t> indices;  // three per triangle
    std::vector<Rgba> colors;       // one per vertex, times the material's; none: white

    size_t TriangleCount() const { return indices.size() / 3; }
    void Bounds(Vec3& min, Vec3& max) const;

    // Edges of `size`.
    static std::shared_ptr<Mesh> Box(Vec3 size = {1, 1, 1});
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Closed, with caps; `height` end to end.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f,
                                          int segments = 24);
    // `height` end to end, hemispheres included (at least 2 × radius).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f,
                                         int segments = 24, int rings = 8);
    // Base at -height/2, apex at +height/2; closed by its base.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // Flat, in the xz plane, facing +y.
    static std::shared_ptr<Mesh> Disc(float radius = 0.5f, int segments = 32);
    static std::shared_ptr<Mesh> Plane(float width = 1.0f, float depth = 1.0f, int divisions = 1);
};

}  // namespace eng
