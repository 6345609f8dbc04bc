#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/ScreenHitBox.h"
#include "engine/physics/ScreenHitCircle.h"
#include "engine/physics/ScreenHits.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {
struct Scene2D {
    test::TestWorld world;
    ScreenHitBox* box;
    ScreenHitCircle* circle;
    ScreenHitBox* bar;    // a thin bar turned 45 degrees
    ScreenHitBox* front;  // overlaps `box`, nearer a camera looking along +z
    Scene2D() {
        box = world.Create("Box")->Add<ScreenHitBox>();
        box->size = {2, 2};
        circle = world.Create("Circle")->Add<ScreenHitCircle>();
        circle->transform().localPosition = {4, 0, 0};
        circle->transform().localScale = {2, 1, 1};  // radius 0.5 x 2
        bar = world.Create("Bar")->Add<ScreenHitBox>();
        bar->transform().localPosition = {0, 6, 0};
        bar->transform().SetLocalEulerAngles({0, 0, 45});
        bar->size = {4, 0.2f};
        front = world.Create("Front")->Add<ScreenHitBox>();
        front->transform().localPosition = {0.75f, 0.75f, -1};
        front->size = {0.5f, 0.5f};
    }
};
}  // namespace

TEST(ScreenHits, ZeroDirectionPicksTheShapeContainingTheOrigin) {
    Scene2D s;
    struct Case {
        Vec2 point;
        ScreenHitShape* expected;
    };
    const Case cases[] = {
        {{0, 0}, s.box},
        {{-0.9f, 0.9f}, s.box},
        {{0.75f, 0.75f}, s.front},  // both contain it; the one nearer the camera wins
        {{4.9f, 0}, s.circle},
        {{5.1f, 0}, nullptr},
        {{2.5f, 0}, nullptr},
        {{1, 7}, s.bar},    // along the turned bar
        {{1, 5}, nullptr},  // across it
        {{0, 0.0f + 1.01f}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        ScreenRayHit hit = ScreenHits::Cast(c.point, {0, 0});
        EXPECT_EQ(hit.shape.Get(), c.expected);
        if (hit) {
            EXPECT_EQ(hit.distance, 0);
            EXPECT_EQ(hit.point, c.point);
        }
    }
    s.front->SetEnabled(false);
    EXPECT_EQ(ScreenHits::Cast({0.75f, 0.75f}, {0, 0}).shape.Get(), s.box);
    s.box->skipSceneCasts = true;
    EXPECT_FALSE(ScreenHits::Cast({0.75f, 0.75f}, {0, 0}));
    EXPECT_TRUE(s.box->ContainsPoint({0.75f, 0.75f}));
}

TEST(ScreenHits, CastsAlongADirection) {
    Scene2D s;
    ScreenRayHit hit = ScreenHits::Cast({-5, 0}, {3, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.shape.Get(), s.box);
    EXPECT_NEAR(hit.distance, 4, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-5f);
    EXPECT_NEAR(hit.point.x, -1, 1e-5f);

    hit = ScreenHits::Cast({10, 0}, {-1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.shape.Get(), s.circle);
    EXPECT_NEAR(hit.distance, 5, 1e-5f);
    EXPECT_NEAR(hit.normal.x, 1, 1e-5f);

    EXPECT_FALSE(ScreenHits::Cast({10, 0}, {-1, 0}, 4.9f));
    EXPECT_FALSE(ScreenHits::Cast({-5, 3}, {1, 0}));
    // Starting inside a shape hits it at once.
    hit = ScreenHits::Cast({0, 0}, {1, 0});
    EXPECT_EQ(hit.shape.Get(), s.box);
    EXPECT_EQ(hit.distance, 0);
}

TEST(ScreenHits, PicksTheShapeUnderThePointerThroughAnOrthographicCamera) {
    Scene2D s;
    s.world.SetScreen(1000, 500);
    s.world.Step();
    auto* cam = s.world.Create("Cam")->Add<Camera>();
    cam->projection = CameraProjection::Orthographic;
    cam->orthoHalfHeight = 5;  // the view is 20 by 10 units around (4, 0)
    cam->transform().localPosition = {4, 0, -10};
    struct Case {
        Vec2 pixel;
        ScreenHitShape* expected;
    };
    const Case cases[] = {{{300, 250}, s.box}, {{500, 250}, s.circle}, {{420, 250}, nullptr}};
    for (const Case& c : cases) {
        Ray r = cam->RayThroughScreen(c.pixel);
        ScreenRayHit hit =
            ScreenHits::Cast({r.origin.x, r.origin.y}, {r.direction.x, r.direction.y});
        EXPECT_EQ(hit.shape.Get(), c.expected) << c.pixel.x;
    }
}
