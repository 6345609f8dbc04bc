// Hand and glove meshes, and hands placed on handles.

#include "game/scene/art/HandModels.h"

#include <cmath>

#include "engine/core/Check.h"
#include "game/scene/art/MeshKit.h"
#include "game/scene/art/ModelKit.h"

namespace art {

namespace {

using eng::Quat;
using eng::Vec3;
using mesh::Builder;

// A point of the curl round the bar (kGripCentre, along x): `deg` from straight up over the bar
// (0) towards the palm's side (+z, 90) and under it (180), at `radius` from its axis.
Vec3 Curl(float x, float deg, float radius) {
    const float t = deg * eng::kDeg2Rad;
    return {x, hand::kGripCentre.y + radius * std::cos(t),
            hand::kGripCentre.z + radius * std::sin(t)};
}

void Fist(Builder& b, float k, bool mirror) {
    b.At({0, 0, 0}, Quat::Identity(), {mirror ? -k : k, k, k});
    // The back of the hand, rounded, widening from the wrist to the knuckles.
    b.Ball({0, 0.034f, -0.018f}, {0.04f, 0.044f, 0.019f}, 8, 4);
    b.Prism({0, 0.012f, -0.016f}, {0, 0.062f, -0.014f}, 0.03f, 0.04f, 8, 0.5f);
    // Four fingers curled round the bar in three bones each, the middle ones the longest, the
    // little finger the shortest; knuckles where they bend.
    const float xs[4] = {-0.029f, -0.0095f, 0.0095f, 0.028f};
    const float reach[4] = {150, 165, 160, 140};
    const float thick[4] = {0.0085f, 0.0095f, 0.0095f, 0.0088f};
    for (int f = 0; f < 4; ++f) {
        const float x = xs[f], r = thick[f];
        const Vec3 knuckle{x, 0.074f, -0.014f};
        const Vec3 p1 = Curl(x, 15, 0.026f), p2 = Curl(x, 15 + (reach[f] - 15) * 0.55f, 0.026f),
                   tip = Curl(x, reach[f], 0.024f);
        b.Ball(knuckle, {r * 1.15f, r * 1.1f, r * 1.1f}, 6, 3);
        b.Prism(knuckle, p1, r * 1.05f, r, 6);
        b.Ball(p1, {r, r, r}, 6, 3);
        b.Prism(p1, p2, r, r * 0.95f, 6);
        b.Ball(p2, {r * 0.95f, r * 0.95f, r * 0.95f}, 6, 3);
        b.Prism(p2, tip, r * 0.95f, r * 0.8f, 6);
    }
    // The thumb from the wrist's side round the front of the bar, over the fingers.
    const Vec3 base{0.036f, 0.016f, -0.01f}, joint{0.046f, 0.046f, 0.024f},
        thumbTip{0.03f, 0.058f, 0.044f};
    b.Prism(base, joint, 0.013f, 0.011f, 6);
    b.Ball(joint, {0.011f, 0.011f, 0.011f}, 6, 3);
    b.Prism(joint, thumbTip, 0.011f, 0.009f, 6);
    // The wrist.
    b.Prism({0, -0.03f, -0.016f}, {0, 0.006f, -0.016f}, 0.026f, 0.028f, 7, 0.72f);
    b.Reset();
}

void Add(eng::AssetRegistry& r, Builder& b) {
    auto m = b.Done();
    r.AddMesh(m->name, m);
}

std::string Suffix(bool mirror) {
    return mirror ? "L" : "";
}

}  // namespace

void RegisterHandMeshes(eng::AssetRegistry& reg) {
    for (bool mirror : {false, true}) {
        std::string s = Suffix(mirror);
        float m = mirror ? -1.0f : 1.0f;
        {
            Builder b("Mesh/Hand/Bare" + s);
            Fist(b, 1.0f, mirror);
            Add(reg, b);
        }
        {
            Builder b("Mesh/Hand/Leather" + s);
            Fist(b, 1.08f, mirror);
            Add(reg, b);
        }
        {
            // The snug cuff with its strap and buckle.
            Builder b("Mesh/Hand/LeatherCuff" + s);
            b.Prism({0, -0.07f, -0.016f}, {0, 0.004f, -0.016f}, 0.03f, 0.031f, 8, 0.74f);
            b.Prism({0, -0.046f, -0.016f}, {0, -0.03f, -0.016f}, 0.033f, 0.033f, 8, 0.76f);
            b.Box({m * 0.026f, -0.038f, -0.016f}, {0.012f, 0.02f, 0.02f});
            Add(reg, b);
        }
        {
            // Baggy rubber and a long cuff flaring wide of the wrist.
            Builder b("Mesh/Hand/Rubber" + s);
            Fist(b, 1.13f, mirror);
            b.Prism({0, 0.0f, -0.016f}, {0, -0.15f, -0.016f}, 0.03f, 0.06f, 9, 0.85f);
            Add(reg, b);
        }
    }
    Builder shoulder("Mesh/Hand/Shoulder");
    shoulder.Ball({0, 0, 0}, {0.075f, 0.07f, 0.075f}, 8, 4);
    Add(reg, shoulder);
    // The close-up arms of the grinding view, along +y from the joint at 0 to the next at 1
    // (scaled by radius, length, radius): a forearm swelling below the elbow and narrowing,
    // flatter, to the wrist; an upper arm round at the biceps. The knob closes the joint.
    struct Ring {
        float at, radius, squash;
    };
    auto loft = [&](const char* name, std::initializer_list<Ring> rings, float knob) {
        Builder b(name);
        const Ring* prev = nullptr;
        for (const Ring& r : rings) {
            if (prev)
                b.Prism({0, prev->at, 0}, {0, r.at, 0}, prev->radius, r.radius, 10,
                        (prev->squash + r.squash) * 0.5f);
            prev = &r;
        }
        b.Ball({0, 0, 0}, {knob, 0.12f, knob * 0.9f}, 10, 4);
        Add(reg, b);
    };
    loft("Mesh/Arm/Forearm",
         {{0.0f, 0.96f, 0.92f},
          {0.14f, 1.12f, 0.9f},
          {0.42f, 1.0f, 0.84f},
          {0.8f, 0.72f, 0.74f},
          {1.0f, 0.66f, 0.72f}},
         0.92f);
    loft("Mesh/Arm/UpperArm",
         {{0.0f, 0.9f, 0.95f}, {0.35f, 1.06f, 0.92f}, {0.72f, 1.0f, 0.9f}, {1.0f, 0.86f, 0.9f}},
         0.88f);
    // A short sleeve with a turned-up hem.
    Builder sleeve("Mesh/Arm/Sleeve");
    sleeve.Prism({0, 0, 0}, {0, 0.86f, 0}, 1.0f, 1.08f, 10, 0.92f);
    sleeve.Prism({0, 0.84f, 0}, {0, 1.0f, 0}, 1.14f, 1.14f, 10, 0.94f);
    Add(reg, sleeve);
}

eng::SceneObject* BuildHand(eng::Scene& scene, eng::Transform* parent, std::string name,
                            Glove glove, Vec3 wrist, Quat rotation, bool mirror) {
    const std::string_view who = GS_CALLER;
    using kit3d::Node;
    using kit3d::Part;
    eng::SceneObject* root = Node(scene, parent, std::move(name), wrist, rotation);
    eng::Transform* t = &root->transform();
    std::string s = Suffix(mirror);
    switch (glove) {
        case Glove::Leather:
            Part(scene, t, "Glove", "Mesh/Hand/Leather" + s, "Leather", who);
            Part(scene, t, "Cuff", "Mesh/Hand/LeatherCuff" + s, "LeatherDark", who);
            break;
        case Glove::Rubber:
            Part(scene, t, "Glove", "Mesh/Hand/Rubber" + s, "Rubber", who);
            break;
        case Glove::Bare:
            Part(scene, t, "Hand", "Mesh/Hand/Bare" + s, "Skin", who);
            break;
    }
    return root;
}

// elbow must differ from grip, or there is no forearm direction. The result depends on the elbow,
// and the arm solver then moves the elbow, which is why HoldingHand repeats the pair three times.
void HoldPose(Vec3 grip, Vec3 axis, Vec3 elbow, Vec3& wrist, Quat& rotation) {
    // Local y runs from the wrist towards the grip, away from the elbow.
    Vec3 y = grip - elbow;
    rotation = kit3d::FromAxes(axis, y);
    // The grip centre is turned before it is subtracted, so this point of the hand lands on grip.
    // Unrotated, with grip at the origin, the wrist is at (0, -0.058, -0.012).
    wrist = grip - rotation * hand::kGripCentre;
}

}  // namespace art
