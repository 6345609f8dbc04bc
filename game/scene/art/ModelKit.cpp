// Scene-object helpers of the model builders.

#include "game/scene/art/ModelKit.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetRegistry.h"
#include "game/scene/art/Materials.h"

namespace art::kit3d {

// Creates the scene objects of a model and works out how limbs are turned and bent. Segment turns
// two end points into a position, scale and FromUp rotation for Part, which builds on Node and
// adds the renderer. FromAxes and Elbow only calculate and touch no scene.
eng::SceneObject* Node(eng::Scene& scene, eng::Transform* parent, std::string name, Vec3 position,
                       Quat rotation, Vec3 scale) {
    eng::SceneObject* go = scene.CreateObject(std::move(name), parent);
    go->transform().localPosition = position;
    go->transform().localRotation = rotation;
    go->transform().localScale = scale;
    return go;
}

eng::MeshRenderer* Part(eng::Scene& scene, eng::Transform* parent, std::string name,
                        std::string_view mesh, std::string_view material, std::string_view caller,
                        Vec3 position, Quat rotation, Vec3 scale) {
    eng::SceneObject* go = Node(scene, parent, std::move(name), position, rotation, scale);
    auto* r = go->Add<eng::MeshRenderer>();
    r->mesh = eng::AssetRegistry::Current().GetMesh(mesh, caller);
    r->sharedMaterial = SharedMaterial(material);
    return r;
}

Quat FromUp(Vec3 d) {
    Vec3 n = d.Normalized();
    Vec3 up{0, 1, 0};
    float dot = std::clamp(up.Dot(n), -1.0f, 1.0f);
    if (dot > 0.99999f) return Quat::Identity();
    // Near straight down the cross product vanishes, so a half turn about x, which is
    // perpendicular to up, replaces it.
    if (dot < -0.99999f) return Quat::AngleAxis(180, {1, 0, 0});
    return Quat::AngleAxis(std::acos(dot) * eng::kRad2Deg, up.Cross(n));
}

Quat FromAxes(Vec3 x, Vec3 y) {
    Vec3 nx = x.Normalized();
    Vec3 ny = (y - nx * y.Dot(nx)).Normalized();
    // Our frame: x = up x forward, so forward = x x up.
    return Quat::LookAlong(nx.Cross(ny), ny);
}

eng::MeshRenderer* Segment(eng::Scene& scene, eng::Transform* parent, std::string name,
                           std::string_view mesh, Vec3 a, Vec3 b, float radius,
                           std::string_view material, std::string_view caller) {
    Vec3 d = b - a;
    return Part(scene, parent, std::move(name), mesh, material, caller, a, FromUp(d),
                {radius, d.Length(), radius});
}

Vec3 Elbow(Vec3 s, Vec3& w, float a, float b, Vec3 bend) {
    Vec3 to = w - s;
    float d = to.Length();
    float reach = (a + b) * 0.995f;
    if (d > reach) {
        // Moves the caller's wrist as well, keeping the arm just short of straight: two bones of
        // 0.3 reach 0.597.
        w = s + to * (reach / d);
        d = reach;
    }
    // Keeps the triangle solvable and the divisor below above zero when the wrist is very close to
    // the shoulder.
    d = std::max(d, std::fabs(a - b) + 1e-3f);
    Vec3 dir = to.Normalized();
    // Law of cosines: a = 3, b = 4, d = 5 give along = 1.8 and h = 2.4.
    float along = (a * a - b * b + d * d) / (2 * d);
    float h = std::sqrt(std::max(a * a - along * along, 0.0f));
    Vec3 p = bend - dir * bend.Dot(dir);
    // A bend direction parallel to the arm has no sideways part, so the elbow drops downwards
    // instead.
    if (p.SqrLength() < 1e-8f) p = Vec3{0, -1, 0} - dir * (-dir.y);
    return s + dir * along + p.Normalized() * h;
}

}  // namespace art::kit3d
