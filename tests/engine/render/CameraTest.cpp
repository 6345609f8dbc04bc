/*
 * Checks the camera's mapping between pixels, world points and clip space, and which camera counts
 * as the main one. The geometric tests build a fresh scene with an 800 by 600 screen, pose the
 * camera, then compare rays, screen points or matrices with known positions or with each other.
 * Most run for both projections, so the same expectations bind perspective and orthographic code.
 * The last two tests use a bare world, since there the number and state of cameras is what
 * matters.
 */
#include <gtest/gtest.h>

#include "engine/physics/HitBox.h"
#include "engine/physics/WorldHits.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

struct CameraScene {
    test::TestWorld world;
    Camera* cam = nullptr;
    HitBox* box = nullptr;

    explicit CameraScene(CameraProjection projection) {
        world.SetScreen(800, 600);
        world.Step();  // the screen size arrives with a frame
        cam = world.Create("Camera")->Add<Camera>();
        cam->projection = projection;
        box = world.Create("Box")->Add<HitBox>();
        // A default spot straight ahead of an unrotated camera, which looks along +z; the table
        // test overwrites it.
        box->transform().localPosition = {0, 0, 10};
    }
    // A cast that strikes some other shape counts as a miss, so a true result means the ray
    // reached this very box.
    bool Hits(Vec2 screen) {
        RayHit hit;
        return WorldHits::Cast(cam->RayThroughScreen(screen), hit) && hit.shape == box;
    }
};

}  // namespace

// In every row the box lies 10 units from the camera along its view: a yaw of 90 turns +z to +x,
// so (1, 2, 3) faces (11, 2, 3), and a pitch of 90 turns it to -y.
TEST(Camera, ScreenCentreHitsTheBoxInFrontAndAPointBesideItMisses) {
    struct Case {
        CameraProjection projection;
        Vec3 cameraPosition;
        Vec3 cameraEuler;
        Vec3 boxPosition;
    };
    const Case cases[] = {
        {CameraProjection::Perspective, {0, 0, 0}, {0, 0, 0}, {0, 0, 10}},
        {CameraProjection::Orthographic, {0, 0, 0}, {0, 0, 0}, {0, 0, 10}},
        // Turned to look along +x, and moved.
        {CameraProjection::Perspective, {1, 2, 3}, {0, 90, 0}, {11, 2, 3}},
        {CameraProjection::Orthographic, {1, 2, 3}, {0, 90, 0}, {11, 2, 3}},
        // Looking down at a box below.
        {CameraProjection::Perspective, {0, 10, 0}, {90, 0, 0}, {0, 0, 0}},
        {CameraProjection::Orthographic, {0, 10, 0}, {90, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        CameraScene s(c.projection);
        s.cam->transform().localPosition = c.cameraPosition;
        s.cam->transform().SetLocalEulerAngles(c.cameraEuler);
        s.box->transform().localPosition = c.boxPosition;
        SCOPED_TRACE(static_cast<int>(c.projection));
        EXPECT_TRUE(s.Hits({400, 300}));
        // 300 of the 400 pixels from centre to edge, so the ray is well off the axis; the next
        // check does the same vertically with 250 of 300.
        EXPECT_FALSE(s.Hits({700, 300}));
        EXPECT_FALSE(s.Hits({400, 50}));
    }
}

TEST(Camera, ScreenAndWorldPointsRoundTripAndRaysPassThroughThem) {
    for (CameraProjection p : {CameraProjection::Perspective, CameraProjection::Orthographic}) {
        CameraScene s(p);
        s.cam->transform().localPosition = {2, -1, -3};
        s.cam->transform().SetLocalEulerAngles({10, 20, 5});
        const Vec3 worldPoints[] = {{2, -1, 7}, {3.5f, 0.2f, 6}, {-1, 1, 12}};
        for (Vec3 w : worldPoints) {
            // The z of the result carries the depth, without which the way back could not pick one
            // point on the pixel's ray.
            Vec3 screen = s.cam->WorldToScreen(w);
            Vec3 back = s.cam->ScreenToWorld(screen);
            EXPECT_NEAR(back.x, w.x, 1e-3f);
            EXPECT_NEAR(back.y, w.y, 1e-3f);
            EXPECT_NEAR(back.z, w.z, 1e-3f);
            // The ray through the point's pixel passes through the point.
            Ray r = s.cam->RayThroughScreen(Vec2{screen.x, screen.y});
            Vec3 toPoint = w - r.origin;
            // Splits the offset into a part along the ray and a remainder, whose length is the
            // distance from the ray. This needs a direction of unit length.
            float along = toPoint.Dot(r.direction);
            EXPECT_GT(along, 0);
            EXPECT_NEAR((toPoint - r.direction * along).Length(), 0, 1e-3f);
        }
    }
}

TEST(Camera, ScreenOriginIsBottomLeftAndExtentsFollowTheProjection) {
    CameraScene s(CameraProjection::Orthographic);
    s.cam->orthoHalfHeight = 3;
    // Aspect 4:3: the view is 8 by 6 units; the bottom-left pixel sees (-4, -3).
    Ray r = s.cam->RayThroughScreen(Vec2{0, 0});
    EXPECT_NEAR(r.origin.x, -4, 1e-4f);
    EXPECT_NEAR(r.origin.y, -3, 1e-4f);
    EXPECT_NEAR(r.direction.z, 1, 1e-6f);
    EXPECT_NEAR(r.origin.z, s.cam->nearPlane, 1e-6f);

    s.cam->projection = CameraProjection::Perspective;
    s.cam->fieldOfView = 90;  // at depth 1 the view is 1 unit high above centre
    // Half of 90 degrees has a tangent of 1, so y = 1 at depth 1 is the top edge: pixel 600.
    // Sideways the 4:3 aspect puts the edge at x = 4/3.
    Vec3 top = s.cam->WorldToScreen({0, 1, 1});
    EXPECT_NEAR(top.x, 400, 1e-3f);
    EXPECT_NEAR(top.y, 600, 1e-3f);
    EXPECT_NEAR(top.z, 1, 1e-6f);
    Vec3 right = s.cam->WorldToScreen({4.0f / 3.0f, 0, 1});
    EXPECT_NEAR(right.x, 800, 1e-3f);
}

TEST(Camera, ProjectionMatricesMapTheViewOntoClipSpace) {
    for (CameraProjection p : {CameraProjection::Perspective, CameraProjection::Orthographic}) {
        CameraScene s(p);
        s.cam->transform().localPosition = {1, 2, 3};
        s.cam->transform().SetLocalEulerAngles({0, 30, 0});
        // The view matrix acts first, taking world to camera space, so it stands on the right.
        Mat4 vp = s.cam->ProjectionMatrix() * s.cam->ViewMatrix();
        const Vec3 points[] = {{1, 2, 8}, {3, 2.5f, 9}, {0, 0, 20}};
        for (Vec3 w : points) {
            Vec3 screen = s.cam->WorldToScreen(w);
            Vec3 ndc = vp.MultiplyPoint(w);
            // Maps -1..1 onto 0..800, so 0 gives 400. For perspective this agrees only if the
            // product was divided by w.
            EXPECT_NEAR((ndc.x + 1) * 0.5f * 800, screen.x, 1e-2f);
            EXPECT_NEAR((ndc.y + 1) * 0.5f * 600, screen.y, 1e-2f);
            EXPECT_GT(ndc.z, -1);
            EXPECT_LT(ndc.z, 1);
        }
    }
}

TEST(Camera, MainIsTheTaggedEnabledCameraElseTheFirstEnabled) {
    test::TestWorld world;
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = world.Create("First")->Add<Camera>();
    SceneObject* group = world.Create("Group");
    // Parented to the group, so the camera can be hidden through its parent while it stays enabled
    // itself.
    Camera* second = world.Create("Second", &group->transform())->Add<Camera>();
    EXPECT_EQ(Camera::Main(), first);

    second->sceneObject().tag = "MainCamera";
    EXPECT_EQ(Camera::Main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first);
    second->SetEnabled(true);
    group->SetShown(false);  // tagged, but on a hidden object
    EXPECT_EQ(Camera::Main(), first);
    // Now one camera is disabled and the other hidden, so none qualifies, tag or not.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    group->SetShown(true);
    EXPECT_EQ(Camera::Main(), second);
}

TEST(Camera, MainIsFoundWhileTheSceneIsStillBeingBuilt) {
    // A behaviour created before the camera may look for it in its creation call.
    struct Seeker : Behaviour {
        Camera* found = nullptr;
        void OnCreated() override { found = Camera::Main(); }
    };
    test::TestWorld world;
    Seeker* seeker = nullptr;
    Camera* cam = nullptr;
    {
        // The seeker is added before any camera exists, so it can find one only if its creation
        // call waits until the camera is there. The inner block ends the scope before the result
        // is checked.
        BuildScope scope(world.scene());
        seeker = world.Create("Seeker")->Add<Seeker>();
        SceneObject* c = world.Create("Cam");
        c->tag = "MainCamera";
        cam = c->Add<Camera>();
    }
    EXPECT_EQ(seeker->found, cam);
}
