#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/HitBox.h"
#include "engine/physics/HitSphere.h"
#include "engine/physics/WorldHits.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {
constexpr float kR = 0.70710678f;

void ExpectVec(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(WorldHits, BoxesFollowTheirTransform) {
    struct Case {
        const char* what;
        Vec3 position, euler, scale;
        Vec3 parentScale;
        Ray ray;
        bool hit;
        float distance;
        Vec3 normal;
    };
    const Ray alongZ = Ray::Make({0, 0, 0}, {0, 0, 1});
    const Case cases[] = {
        {"plain", {0, 0, 5}, {}, {1, 1, 1}, {1, 1, 1}, alongZ, true, 4.5f, {0, 0, -1}},
        {"stretched along the ray",
         {0, 0, 5},
         {},
         {1, 1, 4},
         {1, 1, 1},
         alongZ,
         true,
         3.0f,
         {0, 0, -1}},
        {"turned 45 degrees, hit on a slanted face",
         {0, 0, 5},
         {0, 45, 0},
         {1, 1, 1},
         {1, 1, 1},
         Ray::Make({0.1f, 0, 0}, {0, 0, 1}),
         true,
         5 + 0.1f - kR,
         {kR, 0, -kR}},
        {"long in x, turned a quarter so it is long in z",
         {0, 0, 5},
         {0, 90, 0},
         {2, 1, 1},
         {1, 1, 1},
         alongZ,
         true,
         4.0f,
         {0, 0, -1}},
        {"long in x, turned: a ray beside it now misses",
         {0, 0, 5},
         {0, 90, 0},
         {2, 1, 1},
         {1, 1, 1},
         Ray::Make({0.8f, 0, 0}, {0, 0, 1}),
         false,
         0,
         {}},
        {"scaled by its parent",
         {0, 0, 2.5f},
         {},
         {1, 1, 1},
         {2, 2, 2},
         alongZ,
         true,
         4.0f,
         {0, 0, -1}},
        {"unnormalised ray direction",
         {0, 0, 5},
         {},
         {1, 1, 1},
         {1, 1, 1},
         Ray{{0, 0, 0}, {0, 0, 7}},
         true,
         4.5f,
         {0, 0, -1}},
        {"behind the ray", {0, 0, -5}, {}, {1, 1, 1}, {1, 1, 1}, alongZ, false, 0, {}},
        {"ray starts inside", {0, 0, 0.2f}, {}, {1, 1, 1}, {1, 1, 1}, alongZ, false, 0, {}},
        {"flattened to nothing", {0, 0, 5}, {}, {1, 0, 1}, {1, 1, 1}, alongZ, false, 0, {}},
        {"zero direction",
         {0, 0, 5},
         {},
         {1, 1, 1},
         {1, 1, 1},
         Ray{{0, 0, 0}, {0, 0, 0}},
         false,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestWorld world;
        SceneObject* parent = world.Create("Parent");
        parent->transform().localScale = c.parentScale;
        auto* box = world.Create("Box", &parent->transform())->Add<HitBox>();
        box->transform().localPosition = c.position;
        box->transform().SetLocalEulerAngles(c.euler);
        box->transform().localScale = c.scale;

        RayHit single, scene;
        ASSERT_EQ(box->Cast(c.ray, single), c.hit);
        ASSERT_EQ(WorldHits::Cast(c.ray, scene), c.hit);
        if (!c.hit) continue;
        EXPECT_NEAR(single.distance, c.distance, 1e-4f);
        ExpectVec(single.normal, c.normal);
        ExpectVec(single.point, c.ray.origin + c.ray.direction.Normalized() * c.distance);
        EXPECT_EQ(single.shape, box);
        EXPECT_EQ(single.sceneObject(), &box->sceneObject());
        EXPECT_EQ(scene.shape, box);
    }
}

TEST(WorldHits, SpheresStayRoundUnderScale) {
    test::TestWorld world;
    auto* sphere = world.Create("Ball")->Add<HitSphere>();
    sphere->transform().localPosition = {0, 0, 5};
    sphere->transform().localScale = {2, 0.5f, 1};  // the largest factor sets the radius
    RayHit hit;
    ASSERT_TRUE(sphere->Cast(Ray::Make({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    ExpectVec(hit.normal, {0, 0, -1});
    // Grazing past the side, and starting inside.
    EXPECT_FALSE(sphere->Cast(Ray::Make({1.01f, 0, 0}, {0, 0, 1}), hit));
    EXPECT_FALSE(sphere->Cast(Ray::Make({0, 0, 5}, {0, 0, 1}), hit));
}

TEST(WorldHits, SceneCastReturnsTheNearestHitWithinReach) {
    test::TestWorld world;
    auto make = [&](const char* name, float z) {
        auto* b = world.Create(name)->Add<HitBox>();
        b->transform().localPosition = {0, 0, z};
        return b;
    };
    HitBox* far = make("Far", 8);
    HitBox* near = make("Near", 4);
    HitBox* mid = make("Mid", 6);
    auto* ball = world.Create("Ball")->Add<HitSphere>();
    ball->transform().localPosition = {0, 0, 12};
    const Ray ray = Ray::Make({0, 0, 0}, {0, 0, 1});

    struct Step {
        const char* what;
        std::function<void()> change;
        float maxDistance;
        HitShape* expected;
    };
    const Step steps[] = {
        {"nearest of four", [] {}, kInfinity, near},
        {"reach short of the nearest", [] {}, 3.4f, nullptr},
        {"reach exactly to the nearest face", [] {}, 3.5f, near},
        {"nearest disabled", [&] { near->SetEnabled(false); }, kInfinity, mid},
        {"next one left out of default casts", [&] { mid->skipSceneCasts = true; }, kInfinity, far},
        {"its object hidden", [&] { far->sceneObject().SetShown(false); }, kInfinity, ball},
        {"all back",
         [&] {
             near->SetEnabled(true);
             mid->skipSceneCasts = false;
             far->sceneObject().SetShown(true);
         },
         kInfinity, near},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        RayHit hit;
        bool got = WorldHits::Cast(ray, hit, s.maxDistance);
        EXPECT_EQ(got, s.expected != nullptr);
        if (got) {
            EXPECT_EQ(hit.shape.Get(), s.expected);
        }
    }
    // A shape left out of default casts is still hit by a cast against it alone; a disabled one
    // is not.
    RayHit hit;
    mid->skipSceneCasts = true;
    EXPECT_TRUE(mid->Cast(ray, hit));
    mid->SetEnabled(false);
    EXPECT_FALSE(mid->Cast(ray, hit));
}

TEST(WorldHits, DestroyedShapesDropOutAndHitsForgetThem) {
    test::TestWorld world;
    auto* box = world.Create("Box")->Add<HitBox>();
    box->transform().localPosition = {0, 0, 5};
    RayHit hit;
    ASSERT_TRUE(WorldHits::Cast(Ray::Make({}, {0, 0, 1}), hit));
    world.scene().Destroy(&box->sceneObject());
    world.Step();
    EXPECT_EQ(hit.shape.Get(), nullptr);
    EXPECT_EQ(hit.sceneObject(), nullptr);
    EXPECT_FALSE(WorldHits::Cast(Ray::Make({}, {0, 0, 1}), hit));
}

TEST(WorldHits, ShapesOfAnotherEngineAreNotHit) {
    test::TestWorld a;
    auto* box = a.Create("Box")->Add<HitBox>();
    box->transform().localPosition = {0, 0, 5};
    {
        test::TestWorld b;  // current while it lives
        RayHit hit;
        EXPECT_FALSE(WorldHits::Cast(Ray::Make({}, {0, 0, 1}), hit));
    }
    RayHit hit;
    EXPECT_TRUE(WorldHits::Cast(Ray::Make({}, {0, 0, 1}), hit));
}
