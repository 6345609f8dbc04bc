#pragma once
// Low-poly, flat-shaded meshes: every triangle has its own three vertices and the face's
// normal, so the light picks out each facet. Parts are added through a current transform (set
// with At), so one mesh can hold a whole bench or a whole hand.
//
// Winding follows eng::Mesh: the outward normal of (a, b, c) is (b - a) x (c - a). Closed
// parts are turned outward from their own centre; the flat panels face the side given.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace art::mesh {

using eng::Quat;
using eng::Vec2;
using eng::Vec3;

class Builder {
  public:
    explicit Builder(std::string name);

    // Where the next parts go: position, rotation and scale of their local frame.
    Builder& At(Vec3 position, Quat rotation = Quat::Identity(), Vec3 scale = {1, 1, 1});
    Builder& Reset() { return At({0, 0, 0}); }

    // A triangle facing the side its winding gives; uvs optional.
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ua = {}, Vec2 ub = {}, Vec2 uc = {});
    // A triangle turned so it faces away from `inside`.
    void Facet(Vec3 a, Vec3 b, Vec3 c, Vec3 inside);

    // A box centred at `centre` (local frame).
    void Box(Vec3 centre, Vec3 size);
    // A box with its top face `inset` smaller on every side (bevelled bench tops, jaws).
    void Slab(Vec3 centre, Vec3 size, float inset);
    // A closed prism between two points: `sides`-gon of radius ra at a, rb at b; `squash`
    // scales the cross-section's second axis (z for an upright prism: shallower front to
    // back); twist turns the polygon (degrees; 180 / sides puts a flat face to the front).
    void Prism(Vec3 a, Vec3 b, float ra, float rb, int sides, float squash = 1.0f,
               float twist = 0.0f);
    // A faceted ellipsoid: `rings` bands of `sides` facets.
    void Ball(Vec3 centre, Vec3 radii, int sides = 8, int rings = 5);
    // A part of an ellipsoid above the height `cutY` (of the unit sphere: -1 to 1), closed flat.
    void Dome(Vec3 centre, Vec3 radii, float cutY, int sides = 10, int rings = 4);
    // An outline in the xy plane, pushed from z0 to z1 (a plate, a guard, a brim). The outline
    // must not cross itself; either winding.
    void Extrude(const std::vector<Vec2>& outline, float z0, float z1);
    // A curved strip: a band around the y axis at radius r from angle a0 to a1 (degrees,
    // 0 = -z, the front, increasing towards +x), heights y0 to y1, `thick` deep.
    void Band(float r, float a0, float a1, float y0, float y1, float thick, int steps = 8);
    // A solid slice of a cylinder about the y axis through `centre` (a guard, a cap's brim):
    // radius r from angle a0 to a1 (as for Band, at most 180 degrees apart), heights y0 to y1.
    void Sector(Vec3 centre, float r, float a0, float a1, float y0, float y1, int steps = 8);
    // A flat rectangle facing `normal`, with uvs 0 to 1 across it (labels, nameplates).
    void Panel(Vec3 centre, Vec3 normal, Vec3 up, float width, float height);
    // A flat disc facing up (+y) with uvs mapping the square around it; both sides when
    // `twoSided`.
    void DiscFace(Vec3 centre, float radius, int sides, bool twoSided);

    size_t TriangleCount() const { return mesh_->indices.size() / 3; }
    std::shared_ptr<eng::Mesh> Done();

  private:
    Vec3 P(Vec3 local) const;  // through the current frame
    Vec3 D(Vec3 local) const;  // a direction through the frame's rotation and scale
    void Emit(Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc);

    std::shared_ptr<eng::Mesh> mesh_;
    eng::Mat4 frame_;
};

}  // namespace art::mesh
