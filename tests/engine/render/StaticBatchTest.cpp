// Static batches in the draw list, checked without a GPU: what the list draws, in world space,
// is always what the scene's shown renderers hold (merged or not), whatever happens to the parts;
// parts differing only in colour share one draw; see-through ones stay sorted on their own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/LiveList.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatch.h"

namespace {

using eng::Quat;
using eng::Rgba;
using eng::Vec3;

// A vertex as it lands in the world, with its colour; rounded, so that the two ways of getting
// there (merged in the root's space, or on its own) compare equal.
struct WorldVertex {
    long x, y, z;
    Rgba color;
    bool lit;
    auto Key() const { return std::make_tuple(x, y, z, color.r, color.g, color.b, color.a, lit); }
    bool operator<(const WorldVertex& o) const { return Key() < o.Key(); }
    bool operator==(const WorldVertex& o) const { return Key() == o.Key(); }
};

WorldVertex At(const eng::Mat4& m, Vec3 v, Rgba c, bool lit) {
    Vec3 w = m.MultiplyAffine(v);
    auto r = [](float f) { return std::lround(f * 1000.0f); };
    return {r(w.x), r(w.y), r(w.z), c, lit};
}

Rgba Times(Rgba a, Rgba b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Everything the list draws.
std::vector<WorldVertex> Drawn(const eng::DrawList& list) {
    std::vector<WorldVertex> out;
    for (const auto& d : list.meshes)
        for (size_t i = 0; i < d.mesh->vertices.size(); ++i) {
            Rgba c = i < d.mesh->colors.size() ? d.mesh->colors[i] : Rgba::White();
            out.push_back(At(d.model, d.mesh->vertices[i], Times(d.color, c), d.lit));
        }
    std::sort(out.begin(), out.end());
    return out;
}

// Everything the scene's shown mesh renderers hold.
std::vector<WorldVertex> Held(eng::Scene& scene) {
    std::vector<WorldVertex> out;
    for (eng::MeshRenderer* r : eng::LiveList<eng::MeshRenderer>::All(scene.Context())) {
        if (!r->IsShownAndEnabled() || !r->mesh) continue;
        const eng::Material* m = r->sharedMaterial.get();
        bool lit = !m || !m->shader || m->shader->Name() == eng::Shader::kStandard;
        for (Vec3 v : r->mesh->vertices)
            out.push_back(
                At(r->transform().LocalToWorldMatrix(), v, m ? m->color : Rgba::White(), lit));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A set under a moved, turned and scaled root with a batch: three lit parts of three colours
// (one in a turned and squashed group) and an unlit one, seen by a camera looking along +z.
struct Set {
    test::TestWorld world;
    eng::DrawListBuilder builder{nullptr};
    eng::DrawList list;
    std::shared_ptr<eng::Mesh> box = eng::Mesh::Box();
    eng::SceneObject* root = nullptr;
    eng::SceneObject* group = nullptr;
    eng::StaticBatch* batch = nullptr;
    std::vector<eng::MeshRenderer*> parts;  // red, green, blue (in the group), unlit white

    Set() {
        eng::SceneObject* cam = world.Create("Camera");
        cam->tag = eng::Camera::kMainCameraTag;
        cam->transform().localPosition = {0, 0, -30};
        cam->Add<eng::Camera>();
        root = world.Create("Set");
        root->transform().localPosition = {1, 0.5f, 2};
        root->transform().localRotation = Quat::Euler(0, 90, 0);
        root->transform().localScale = {2, 2, 2};
        batch = root->Add<eng::StaticBatch>();
        group = world.Create("Group", &root->transform());
        group->transform().localPosition = {0, 1, 0};
        group->transform().localRotation = Quat::Euler(0, 0, 90);
        group->transform().localScale = {1, 0.5f, 1};
        parts = {Part("Red", root, {-2, 0, 0}, Paint({1, 0, 0, 1})),
                 Part("Green", root, {2, 0, 0}, Paint({0, 1, 0, 1})),
                 Part("Blue", group, {0, 2, 0}, Paint({0, 0, 1, 1})),
                 Part("Lamp", root, {0, -2, 0},
                      eng::Material::Make("Glow", eng::Shader::kUnlitColor, {1, 1, 1, 1}))};
    }
    std::shared_ptr<eng::Material> Paint(Rgba c) {
        return eng::Material::Make("Paint", eng::Shader::kStandard, c);
    }
    eng::MeshRenderer* Part(const std::string& name, eng::SceneObject* parent, Vec3 at,
                            std::shared_ptr<eng::Material> material) {
        eng::SceneObject* go = world.Create(name, &parent->transform());
        go->transform().localPosition = at;
        auto* r = go->Add<eng::MeshRenderer>();
        r->mesh = box;
        r->sharedMaterial = std::move(material);
        return r;
    }
    void Frame() {
        world.Step();
        builder.Build(world.engine(), 400, 300, list);
    }
    size_t OnTheirOwn() const {
        return static_cast<size_t>(std::count_if(list.meshes.begin(), list.meshes.end(),
                                                 [&](const auto& d) { return d.mesh == box; }));
    }
};

struct StaticBatches : Set, ::testing::Test {};

TEST_F(StaticBatches, PartsThatDifferOnlyInColourAreOneDraw) {
    Frame();
    // The three lit parts in one draw, the unlit one in another.
    ASSERT_EQ(list.meshes.size(), 2u);
    EXPECT_TRUE(list.meshes[0].lit);
    EXPECT_FALSE(list.meshes[1].lit);
    EXPECT_EQ(list.meshes[0].mesh->vertices.size(), 3 * box->vertices.size());
    EXPECT_EQ(Drawn(list), Held(world.scene()));
    for (eng::MeshRenderer* r : parts)
        EXPECT_TRUE(r->InStaticBatch()) << r->sceneObject().name;
    // Steady frames, and things shown and hidden elsewhere, leave the bake alone.
    eng::SceneObject* other = world.Create("Elsewhere");
    for (int i = 0; i < 10; ++i) {
        other->SetShown(i % 2 == 0);
        Frame();
    }
    EXPECT_EQ(batch->Bakes(), 1);
    EXPECT_EQ(Drawn(list), Held(world.scene()));
}

TEST(StaticBatch, WhatHappensToAPartShowsInTheNextFrame) {
    auto sphere = eng::Mesh::Sphere();
    struct Case {
        const char* what;
        std::function<void(Set&)> change, undo;  // undo: brings the part back into the set
    };
    const Case cases[] = {
        {"hidden", [](Set& t) { t.parts[0]->sceneObject().SetShown(false); },
         [](Set& t) { t.parts[0]->sceneObject().SetShown(true); }},
        {"its group hidden", [](Set& t) { t.group->SetShown(false); },
         [](Set& t) { t.group->SetShown(true); }},
        {"renderer disabled", [](Set& t) { t.parts[1]->SetEnabled(false); },
         [](Set& t) { t.parts[1]->SetEnabled(true); }},
        {"moved out of the set",
         [](Set& t) { t.parts[2]->transform().SetParent(&t.world.Create("Away")->transform()); },
         [](Set& t) { t.parts[2]->transform().SetParent(&t.group->transform()); }},
        {"recoloured",
         [](Set& t) {
             t.parts[0]->sharedMaterial->color = {1, 1, 0, 1};
         },
         nullptr},
        {"given its own material",
         [](Set& t) {
             t.parts[1]->material()->color = {0, 1, 1, 1};
         },
         nullptr},
        {"given another mesh", [sphere](Set& t) { t.parts[3]->mesh = sphere; }, nullptr},
        {"made see-through",
         [](Set& t) {
             t.parts[2]->sharedMaterial->color = {0, 0, 1, 0.5f};
         },
         nullptr},
        {"destroyed", [](Set& t) { t.world.scene().Destroy(&t.parts[0]->sceneObject()); }, nullptr},
        {"a new part",
         [](Set& t) {
             t.Part("New", t.group, {1, 1, 1}, t.Paint({1, 0, 1, 1}));
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Set t;
        t.Frame();
        ASSERT_EQ(Drawn(t.list), Held(t.world.scene()));
        c.change(t);
        t.Frame();
        EXPECT_EQ(Drawn(t.list), Held(t.world.scene()));
        EXPECT_EQ(t.batch->Bakes(), 2);
        if (!c.undo) continue;
        c.undo(t);
        t.Frame();
        EXPECT_EQ(Drawn(t.list), Held(t.world.scene()));
        EXPECT_EQ(t.list.meshes.size(), 2u);  // merged again
        EXPECT_EQ(t.batch->MergedParts(), t.parts.size());
    }
}

TEST_F(StaticBatches, APartThatMovesDrawsItselfUntilItHoldsStill) {
    Frame();
    eng::Transform& t = parts[1]->transform();
    for (int i = 0; i < 40; ++i) {
        t.localPosition.y += 0.05f;
        Frame();
        ASSERT_EQ(Drawn(list), Held(world.scene())) << "frame " << i;
        ASSERT_EQ(OnTheirOwn(), 1u);
    }
    EXPECT_FALSE(parts[1]->InStaticBatch());
    EXPECT_EQ(batch->Bakes(), 2);  // once when it left, not on every step
    for (int i = 0; i < eng::StaticBatch::kSettleFrames; ++i)
        Frame();
    EXPECT_TRUE(parts[1]->InStaticBatch());
    EXPECT_EQ(OnTheirOwn(), 0u);
    EXPECT_EQ(Drawn(list), Held(world.scene()));
    // A part under a moving group moves too.
    group->transform().localRotation = Quat::Euler(0, 0, 45);
    Frame();
    EXPECT_FALSE(parts[2]->InStaticBatch());
    EXPECT_EQ(Drawn(list), Held(world.scene()));
}

TEST_F(StaticBatches, TheMergedMeshesFollowTheRootWithoutBakingAgain) {
    Frame();
    for (int i = 0; i < 20; ++i) {
        root->transform().localPosition.x += 0.5f;
        root->transform().localRotation = Quat::Euler(0, 90.0f + 9.0f * static_cast<float>(i), 0);
        Frame();
        ASSERT_EQ(Drawn(list), Held(world.scene())) << "frame " << i;
    }
    EXPECT_EQ(batch->Bakes(), 1);
    // Hidden with its root, and shown again.
    root->SetShown(false);
    Frame();
    EXPECT_TRUE(list.meshes.empty());
    root->SetShown(true);
    Frame();
    EXPECT_EQ(list.meshes.size(), 2u);
    EXPECT_EQ(Drawn(list), Held(world.scene()));
    // Without the batch the parts draw themselves.
    batch->SetEnabled(false);
    Frame();
    EXPECT_EQ(OnTheirOwn(), parts.size());
    EXPECT_EQ(Drawn(list), Held(world.scene()));
}

TEST_F(StaticBatches, SeeThroughPartsStaySortedFarToNearAfterTheOpaqueOnes) {
    // The camera looks along +z: larger z is farther. Two panes in the set, one outside it.
    eng::MeshRenderer* nearPane = Part("Near", root, {0, 0, 0}, Paint({1, 1, 1, 0.5f}));
    eng::MeshRenderer* farPane = Part("Far", root, {0, 0, 0}, Paint({1, 1, 1, 0.4f}));
    nearPane->transform().SetPosition({0, 0, -4});
    farPane->transform().SetPosition({0, 0, 6});
    eng::SceneObject* middle = world.Create("Middle");
    middle->transform().localPosition = {0, 0, 1};
    auto* mid = middle->Add<eng::MeshRenderer>();
    mid->mesh = box;
    mid->sharedMaterial = Paint({1, 1, 1, 0.3f});
    Frame();
    ASSERT_EQ(list.meshes.size(), 5u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_FALSE(list.meshes[i].translucent);
    const float z[] = {6, 1, -4};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(list.meshes[2 + i].translucent);
        EXPECT_NEAR(list.meshes[2 + i].model.at(2, 3), z[i], 1e-4f);
    }
    EXPECT_FALSE(nearPane->InStaticBatch());
    EXPECT_EQ(Drawn(list), Held(world.scene()));
}

// A room around the set: its big parts go into a late draw of their own, after every other
// opaque mesh, their faces last to first; the drawing still holds every part.
TEST_F(StaticBatches, EnclosingPartsAreDrawnLateInReverse) {
    auto floor = eng::Mesh::Box({40, 1, 40});
    auto wall = eng::Mesh::Box({40, 20, 1});
    eng::MeshRenderer* f = Part("Floor", root, {0, -6, 0}, Paint({0.5f, 0.5f, 0.5f, 1}));
    f->mesh = floor;
    eng::MeshRenderer* w = Part("Wall", root, {0, 4, 20}, Paint({0.7f, 0.6f, 0.5f, 1}));
    w->mesh = wall;
    batch->enclosingShare = 0.5f;
    Frame();
    ASSERT_EQ(list.meshes.size(), 3u);  // the lit parts, the unlit one, the room
    EXPECT_FALSE(list.meshes[0].late);
    EXPECT_FALSE(list.meshes[1].late);
    const eng::DrawList::MeshDraw& late = list.meshes[2];
    EXPECT_TRUE(late.late);
    ASSERT_EQ(late.mesh->indices.size(), floor->indices.size() + wall->indices.size());
    // The wall (the later part) first, and the floor's last face before its first.
    const size_t n = late.mesh->indices.size();
    const size_t fromWall = wall->vertices.size();
    EXPECT_EQ(late.mesh->indices[0], wall->indices[wall->indices.size() - 3]);
    EXPECT_EQ(late.mesh->indices[n - 3], fromWall + floor->indices[0]);
    EXPECT_EQ(late.mesh->indices[n - 1], fromWall + floor->indices[2]);
    EXPECT_EQ(Drawn(list), Held(world.scene()));
    // Without the share every part draws in scene order, as before.
    batch->enclosingShare = 0;
    Frame();
    EXPECT_EQ(list.meshes.size(), 2u);
    for (const auto& d : list.meshes)
        EXPECT_FALSE(d.late);
    EXPECT_EQ(Drawn(list), Held(world.scene()));
}

}  // namespace
