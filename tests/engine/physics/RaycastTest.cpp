#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {
// Sine and cosine of 45 degrees, and also half the diagonal of a unit square, which is how far a
// turned unit box reaches towards the ray.
constexpr float kR = 0.70710678f;

void ExpectVec(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Raycast, BoxesFollowTheirTransform) {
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
        auto* box = world.Create("Box", &parent->transform())->Add<BoxCollider>();
        box->transform().localPosition = c.position;
        box->transform().SetLocalEulerAngles(c.euler);
        box->transform().localScale = c.scale;

        RaycastHit single, scene;
        ASSERT_EQ(box->Raycast(c.ray, single), c.hit);
        ASSERT_EQ(Physics::Raycast(c.ray, scene), c.hit);
        if (!c.hit) continue;
        EXPECT_NEAR(single.distance, c.distance, 1e-4f);
        ExpectVec(single.normal, c.normal);
        ExpectVec(single.point, c.ray.origin + c.ray.direction.Normalized() * c.distance);
        EXPECT_EQ(single.collider, box);
        EXPECT_EQ(single.sceneObject(), &box->sceneObject());
        EXPECT_EQ(scene.collider, box);
    }
}

TEST(Raycast, SpheresStayRoundUnderScale) {
    test::TestWorld world;
    auto* sphere = world.Create("Ball")->Add<SphereCollider>();
    sphere->transform().localPosition = {0, 0, 5};
    sphere->transform().localScale = {2, 0.5f, 1};  // the largest factor sets the radius
    RaycastHit hit;
    ASSERT_TRUE(sphere->Raycast(Ray::Make({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    ExpectVec(hit.normal, {0, 0, -1});
    // Grazing past the side, and starting inside.
    EXPECT_FALSE(sphere->Raycast(Ray::Make({1.01f, 0, 0}, {0, 0, 1}), hit));
    EXPECT_FALSE(sphere->Raycast(Ray::Make({0, 0, 5}, {0, 0, 1}), hit));
}

TEST(Raycast, SceneCastReturnsTheNearestHitWithinReach) {
    test::TestWorld world;
    auto make = [&](const char* name, float z) {
        auto* b = world.Create(name)->Add<BoxCollider>();
        b->transform().localPosition = {0, 0, z};
        return b;
    };
    BoxCollider* far = make("Far", 8);
    BoxCollider* near = make("Near", 4);
    BoxCollider* mid = make("Mid", 6);
    auto* ball = world.Create("Ball")->Add<SphereCollider>();
    ball->transform().localPosition = {0, 0, 12};
    const Ray ray = Ray::Make({0, 0, 0}, {0, 0, 1});

    struct Step {
        const char* what;
        std::function<void()> change;
        float maxDistance;
        Collider* expected;
    };
    const Step steps[] = {
        {"nearest of four", [] {}, kInfinity, near},
        {"reach short of the nearest", [] {}, 3.4f, nullptr},
        {"reach exactly to the nearest face", [] {}, 3.5f, near},
        {"nearest disabled", [&] { near->SetEnabled(false); }, kInfinity, mid},
        {"next one left out of default casts", [&] { mid->ignoreRaycasts = true; }, kInfinity, far},
        {"its object hidden", [&] { far->sceneObject().SetShown(false); }, kInfinity, ball},
        {"all back",
         [&] {
             near->SetEnabled(true);
             mid->ignoreRaycasts = false;
             far->sceneObject().SetShown(true);
         },
         kInfinity, near},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        RaycastHit hit;
        bool got = Physics::Raycast(ray, hit, s.maxDistance);
        EXPECT_EQ(got, s.expected != nullptr);
        if (got) {
            EXPECT_EQ(hit.collider.Get(), s.expected);
        }
    }
    // A shape left out of default casts is still hit by a cast against it alone; a disabled one
    // is not.
    RaycastHit hit;
    mid->ignoreRaycasts = true;
    EXPECT_TRUE(mid->Raycast(ray, hit));
    mid->SetEnabled(false);
    EXPECT_FALSE(mid->Raycast(ray, hit));
}

TEST(Raycast, DestroyedShapesDropOutAndHitsForgetThem) {
    test::TestWorld world;
    auto* box = world.Create("Box")->Add<BoxCollider>();
    box->transform().localPosition = {0, 0, 5};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray::Make({}, {0, 0, 1}), hit));
    world.scene().Destroy(&box->sceneObject());
    world.Step();
    EXPECT_EQ(hit.collider.Get(), nullptr);
    EXPECT_EQ(hit.sceneObject(), nullptr);
    EXPECT_FALSE(Physics::Raycast(Ray::Make({}, {0, 0, 1}), hit));
}

TEST(Raycast, ShapesOfAnotherEngineAreNotHit) {
    test::TestWorld a;
    auto* box = a.Create("Box")->Add<BoxCollider>();
    box->transform().localPosition = {0, 0, 5};
    {
        test::TestWorld b;  // current while it lives
        RaycastHit hit;
        EXPECT_FALSE(Physics::Raycast(Ray::Make({}, {0, 0, 1}), hit));
    }
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(Ray::Make({}, {0, 0, 1}), hit));
}
