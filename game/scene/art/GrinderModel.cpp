// The grinder's meshes and its object tree.

#include "game/scene/art/GrinderModel.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/model/LoadoutObjectType.h"
#include "game/scene/art/AssetNames.h"
#include "game/scene/art/Materials.h"
#include "game/scene/art/MeshKit.h"
#include "game/scene/art/ModelKit.h"
#include "game/scene/art/Pictures.h"

namespace art {

namespace {

using eng::Quat;
using eng::Vec3;
using mesh::Builder;

// Files the mesh under the name given to its Builder, which must match the mesh name BuildGrinder
// passes to Part.
void Add(eng::AssetRegistry& r, Builder& b) {
    auto m = b.Done();
    r.AddMesh(m->name, m);
}

}  // namespace

// Most meshes are modelled in the grinder's own frame, so BuildGrinder adds them with no offset.
// The side handle, disc and disc label are modelled about their own origins and placed there. Each
// block has a fresh Builder, so an At in one cannot shift the next mesh.
void RegisterGrinderMeshes(eng::AssetRegistry& reg) {
    {
        Builder b("Mesh/Grinder/Body");
        b.Prism({0, 0, -0.205f}, {0, 0, -0.03f}, 0.034f, 0.036f, 8, 1.0f, 22.5f);
        b.Prism({0, 0, -0.03f}, {0, 0, -0.012f}, 0.036f, 0.03f, 8, 1.0f, 22.5f);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Grinder/Grip");
        // The front end reaches z = -0.2, 5 mm inside the body's rear end at -0.205, and is 1 mm
        // narrower, so no gap shows at the joint.
        b.Prism({0, 0, -0.275f}, {0, 0, -0.2f}, 0.027f, 0.033f, 8, 1.0f, 22.5f);
        b.Prism({0, 0, -0.3f}, {0, 0, -0.275f}, 0.016f, 0.027f, 8, 1.0f, 22.5f);
        // Vent slots on the sides of the motor.
        for (float z : {-0.19f, -0.178f, -0.166f})
            for (float x : {-1.0f, 1.0f})
                b.Box({x * 0.034f, 0.004f, z}, {0.006f, 0.028f, 0.005f});
        b.Prism({0, -0.002f, -0.3f}, {0, -0.02f, -0.42f}, 0.007f, 0.006f, 6);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Grinder/Switch");
        b.Slab({0, 0.035f, -0.14f}, {0.016f, 0.01f, 0.05f}, 0.003f);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Grinder/GearHead");
        // Spans z from -0.012 to 0.072, starting exactly where the body's front taper ends; its
        // bottom at y = -0.03 and top at 0.026 are where the next two prisms begin.
        b.Slab({0, -0.002f, 0.03f}, {0.066f, 0.056f, 0.084f}, 0.008f);
        b.Prism({0, -0.03f, 0.03f}, {0, -0.042f, 0.03f}, 0.02f, 0.018f, 8);  // guard collar
        b.Prism({0, 0.026f, 0.03f}, {0, 0.034f, 0.03f}, 0.016f, 0.012f, 8);  // spindle lock
        Add(reg, b);
    }
    {
        // The guard covers the half of the disc towards the holder (-z).
        Builder b("Mesh/Grinder/Guard");
        float r = grinder::kDiscRadius + 0.007f;
        Vec3 c{grinder::kDiscCentre.x, 0, grinder::kDiscCentre.z};
        // The plate's underside at -0.04 clears the disc's upper face (-0.047 + 0.0015 = -0.0455)
        // by 5.5 mm.
        b.Sector(c, r, -95, 95, -0.04f, -0.037f, 12);
        // Sector is given its centre, but Band is not, so the origin moves here first. The rim
        // then hangs to -0.054, below the disc's lower face at -0.0485.
        b.At(c);
        b.Band(r, -95, 95, -0.054f, -0.037f, 0.003f, 12);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Grinder/SideHandle");
        // Along +x from the gear head; mirrored for a left-side handle by its object.
        b.Prism({0.02f, 0, 0}, {0.038f, 0, 0}, 0.008f, 0.008f, 6);
        b.Prism({0.038f, 0, 0}, {0.12f, 0.004f, 0}, 0.013f, 0.015f, 8, 1.0f, 22.5f);
        b.Ball({0.125f, 0.004f, 0}, {0.017f, 0.017f, 0.017f}, 8, 4);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Grinder/Disc");
        b.Prism({0, -0.0015f, 0}, {0, 0.0015f, 0}, grinder::kDiscRadius, grinder::kDiscRadius, 20);
        b.Prism({0, -0.004f, 0}, {0, 0.004f, 0}, 0.012f, 0.012f, 6);  // flange nut
        Add(reg, b);
    }
    {
        Builder b("Mesh/Grinder/DiscLabel");
        // 0.3 mm above the wheel's face at 0.0015, so the two surfaces do not flicker through each
        // other.
        b.DiscFace({0, 0.0018f, 0}, grinder::kDiscRadius * 0.98f, 20, false);
        // A half turn about x takes y = 0.0018 to -0.0018, so the same call makes the underside's
        // label.
        b.At({0, 0, 0}, Quat::AngleAxis(180, {1, 0, 0}));
        b.DiscFace({0, 0.0018f, 0}, grinder::kDiscRadius * 0.98f, 20, false);
        Add(reg, b);
    }
    {
        Builder b("Mesh/Grinder/Nameplate");
        // All three panels stand 0.0372 from the axis, just outside the body's widest radius of
        // 0.036; any closer and they could sink into it.
        b.Panel({0, 0.0372f, -0.075f}, {0, 1, 0}, {0, 0, 1}, 0.056f, 0.028f);
        b.Panel({0.0372f, 0.0f, -0.09f}, {1, 0, 0}, {0, 1, 0}, 0.056f, 0.028f);
        b.Panel({-0.0372f, 0.0f, -0.09f}, {-1, 0, 0}, {0, 1, 0}, 0.056f, 0.028f);
        Add(reg, b);
    }
}

eng::SceneObject* BuildGrinder(eng::Scene& scene, eng::Transform* parent, SideHandle handle,
                               std::string name) {
    const std::string_view who = GS_CALLER;
    using kit3d::Node;
    using kit3d::Part;
    eng::BuildScope scope(scene);
    eng::SceneObject* root = Node(scene, parent, std::move(name));
    eng::Transform* t = &root->transform();
    Part(scene, t, "Body", "Mesh/Grinder/Body", "GrinderBody", who);
    Part(scene, t, "RearGrip", "Mesh/Grinder/Grip", "GrinderGrip", who);
    Part(scene, t, "Switch", "Mesh/Grinder/Switch", "Switch", who);
    Part(scene, t, "GearHead", "Mesh/Grinder/GearHead", "SteelDark", who);
    Part(scene, t, "Guard", "Mesh/Grinder/Guard", "Steel", who);
    Part(scene, t, "Nameplate", "Mesh/Grinder/Nameplate", "Nameplate", who);
    if (handle != SideHandle::None) {
        float side = handle == SideHandle::Right ? 1.0f : -1.0f;
        // Same y and z as kLeftHandleGrip and kRightHandleGrip, where the grip rigs put the hand;
        // move them together.
        Vec3 at{0, 0.003f, 0.02f};
        // A half turn rather than a negative scale keeps the triangles facing outwards. It also
        // flips z, which does not show because the handle is centred on z = 0.
        Quat turn = side > 0 ? Quat::Identity() : Quat::AngleAxis(180, {0, 1, 0});
        Part(scene, t, "SideHandle", "Mesh/Grinder/SideHandle", "GrinderGrip", who, at, turn);
    }
    // An empty node at the disc's centre, so turning it spins wheel and label in place. The grip
    // clips find it by the path Pivot/Grinder/Disc, so this name and the default root name must
    // stay.
    eng::SceneObject* disc = Node(scene, t, "Disc", grinder::kDiscCentre);
    Part(scene, &disc->transform(), "Wheel", "Mesh/Grinder/Disc", "Disc", who);
    Part(scene, &disc->transform(), "Label", "Mesh/Grinder/DiscLabel", "DiscLabel", who);
    return root;
}

void ShowNameplateRpm(int32_t rpm) {
    eng::AssetRegistry& reg = eng::AssetRegistry::Current();
    std::string name = NameplateTextureName(rpm);
    auto texture = reg.FindTexture(name);
    // Each speed is painted once: a second call with the same rpm finds the registered texture and
    // only switches the material to it.
    if (!texture) {
        auto painted = PaintNameplate(rpm);
        reg.AddTexture(name, painted);
        texture = painted;
    }
    SharedMaterial("Nameplate")->mainTexture = texture;
}

void ShowDiscLabel(int32_t discId) {
    // Unlike the nameplate, nothing is painted here on demand, so the disc's picture has to be
    // registered before this call.
    SharedMaterial("DiscLabel")->mainTexture = eng::AssetRegistry::Current().GetTexture(
        ItemSpriteName(LoadoutObjectType::GrinderDisc, discId), GS_CALLER);
}

}  // namespace art
