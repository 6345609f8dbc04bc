/*
 * Drives a CarouselLayoutGroup directly and checks the angle it stores, where it puts its children
 * and what its queries return. Each test builds a ring, changes its fields or hides children, and
 * then triggers a layout through SetPosition, SetIndex or a world step. Positions, scales and the
 * radius are read back after that. Some queries are made with no layout before them, which shows
 * that they work from the current children and not from the last frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/carousel/CarouselLayoutGroup.h"
#include "support/Near.h"
#include "support/TestWorld.h"

using eng::Vec3;

namespace {

using test::Near;

// A ring of `n` items turning about the vertical, its centre `radius` behind the group along +z.
struct Ring {
    test::TestWorld world;
    eng::SceneObject* root = nullptr;
    CarouselLayoutGroup* group = nullptr;
    std::vector<eng::SceneObject*> items;

    // Runs no layout itself, so a test has to call SetPosition, SetIndex or Step before it relies
    // on ring positions. The Perspective setting keeps child scales out of the layout, so no
    // camera is needed by default.
    explicit Ring(int n, Vec3 at = {}) {
        root = world.Create("Carousel");
        root->transform().localPosition = at;
        group = root->Add<CarouselLayoutGroup>();
        group->radius = 2;
        group->axis = {0, 1, 0};
        group->direction = {0, 0, 1};
        group->projectionMethod = CarouselLayoutProjection::Perspective;
        for (int i = 0; i < n; ++i)
            items.push_back(world.Create("Item" + std::to_string(i), &root->transform()));
    }
    // World position, so it includes the offset `at` given to the group.
    Vec3 Pos(int i) const { return items[static_cast<size_t>(i)]->transform().Position(); }
};

TEST(CarouselLayoutGroup, WrapsTheAngleOnWholeDegrees) {
    struct Case {
        float in, stored;
    };
    // An angle inside [0, 360) keeps its fraction. Outside that range the fraction is dropped
    // toward zero before wrapping: -10.5 becomes -10 and then 350, and 361.7 becomes 361 and then
    // 1. A negative input that comes out as a whole turn is stored as 360, not 0, as with -0.5 and
    // -720.9. 5e9 is too large for a 32-bit integer and must still give its true remainder, 320.
    const Case cases[] = {
        {-0.5f, 360},
        {-10.5f, 350},
        {-360, 360},
        {-361.5f, 359},
        {-720.9f, 360},
        {361.7f, 1},
        {360, 0},
        {720, 0},
        {1079.9f, 359},
        {359.7f, 359.7f},
        {0, 0},
        {12.25f, 12.25f},
        {5e9f, std::fmod(5e9f, 360.0f)},
    };
    Ring r(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        r.group->SetPosition(c.in);
        EXPECT_FLOAT_EQ(r.group->scrollPosition, c.stored);
    }
    // 360 lasts only until the next frame's layout.
    r.group->SetPosition(-0.5f);
    EXPECT_EQ(r.group->scrollPosition, 360);
    r.world.Step();
    EXPECT_EQ(r.group->scrollPosition, 0);

    // A value written straight into the field shows (wrapped) in the next layout.
    r.group->scrollPosition = -5.5f;
    r.world.Step();
    // The fraction goes before the wrap here too: -5.5 becomes -5, which gives 355 and not 354.5.
    EXPECT_EQ(r.group->scrollPosition, 355);
}

TEST(CarouselLayoutGroup, AScrollPositionThatIsNotANumberBecomesZero) {
    Ring r(4);
    for (float bad : {NAN, INFINITY, -INFINITY}) {
        // Declared inside the loop so that each bad value has to log its own message.
        eng::LogCapture log;
        r.group->SetPosition(bad);
        EXPECT_EQ(r.group->scrollPosition, 0);
        EXPECT_TRUE(log.Contains("CarouselLayoutGroup::SetPosition(): 'Carousel'"));
        // The layout still runs with the replacement angle 0, which puts item 0 in the front slot
        // without a world step.
        EXPECT_TRUE(Near(r.Pos(0), {0, 0, 0}));
    }
}

TEST(CarouselLayoutGroup, PlacesTheActiveChildrenOnTheRingBehindTheFrontSlot) {
    const Vec3 p{1, 2, 3};
    Ring r(4, p);
    r.group->SetPosition(0);
    EXPECT_TRUE(Near(r.Pos(0), p));                  // the front slot is the group itself
    EXPECT_TRUE(Near(r.Pos(2), p + Vec3{0, 0, 4}));  // the far side, two radii behind
    // The two side slots, one on each side of the centre.
    EXPECT_NEAR(r.Pos(1).z, p.z + 2, 1e-4f);
    EXPECT_NEAR(r.Pos(3).z, p.z + 2, 1e-4f);
    EXPECT_NEAR(std::fabs(r.Pos(1).x - p.x), 2, 1e-4f);
    EXPECT_NEAR(r.Pos(1).x + r.Pos(3).x, 2 * p.x, 1e-4f);

    // Turning by one slot moves every child one place on.
    const Vec3 before[4] = {r.Pos(0), r.Pos(1), r.Pos(2), r.Pos(3)};
    // One slot of four is 90 degrees. Item 3 comes to the front and item 0 takes the place item 1
    // had.
    r.group->SetIndex(1);
    EXPECT_EQ(r.group->scrollPosition, 90);
    EXPECT_TRUE(Near(r.Pos(3), before[0]));
    EXPECT_TRUE(Near(r.Pos(0), before[1]));
    // GetIndex reports the child now nearest the group, not the number given to SetIndex. A larger
    // angle brings children forward from the end of the list, so slot 1 of 4 shows child 3.
    EXPECT_EQ(r.group->GetIndex(), 3);

    // The per-frame layout follows the field.
    r.group->scrollPosition = 180;
    r.world.Step();
    EXPECT_TRUE(Near(r.Pos(2), p));
    EXPECT_EQ(r.group->GetIndex(), 2);
}

TEST(CarouselLayoutGroup, AHiddenChildKeepsItsPlaceAndTheOthersCloseTheGap) {
    Ring r(4);
    r.group->projectionMethod = CarouselLayoutProjection::Orthographic;
    auto* cam = r.world.Create("Camera")->Add<eng::Camera>();
    cam->transform().localPosition = {0, 0, -10};
    r.group->SetPosition(0);
    // Recorded while four children are active. The later layout for three slots must not touch
    // either value, even though it moves the children still shown.
    const Vec3 kept = r.Pos(1);
    const Vec3 keptScale = r.items[1]->transform().localScale;

    r.items[1]->SetShown(false);
    r.group->SetPosition(0);
    EXPECT_TRUE(Near(r.Pos(1), kept));
    EXPECT_TRUE(Near(r.items[1]->transform().localScale, keptScale));
    EXPECT_FLOAT_EQ(r.group->IndexToDistance(1), 120);
    // Three slots 120 degrees apart: the front, and two at z = 2 + 2 * cos(60) = 3.
    EXPECT_TRUE(Near(r.Pos(0), {0, 0, 0}));
    EXPECT_NEAR(r.Pos(2).z, 3, 1e-4f);
    EXPECT_NEAR(r.Pos(3).z, 3, 1e-4f);
    EXPECT_NEAR(r.Pos(2).x, -r.Pos(3).x, 1e-4f);
}

// The radius is the arc spacing divided by the degrees per slot, which equals spacing * count /
// 360. Seven children give 2 * 7 / 360, about 0.039, and five give about 0.028.
TEST(CarouselLayoutGroup, ArcLengthSpacingSetsTheRadiusFromTheActiveCount) {
    Ring r(7);
    r.group->spacingMethod = CarouselLayoutSpacing::BasedOnArcLength;
    r.group->arcLengthSpacing = 2;
    r.group->SetPosition(0);
    EXPECT_FLOAT_EQ(r.group->radius, 2.0f / (360.0f / 7.0f));
    EXPECT_NEAR(r.group->radius, 0.039f, 0.0005f);

    r.items[6]->SetShown(false);
    r.items[5]->SetShown(false);
    r.world.Step();
    EXPECT_FLOAT_EQ(r.group->radius, 2.0f * 5.0f / 360.0f);

    // In this mode the radius field is an input, so the layout must leave the 3 as it was written.
    r.group->spacingMethod = CarouselLayoutSpacing::BasedOnRadius;
    r.group->radius = 3;
    r.world.Step();
    EXPECT_EQ(r.group->radius, 3);
}

// The scale is the group's z distance from the camera divided by the child's. With the camera at
// -10 and radius 5, item 2 at z = 10 gets 10 / 20 and the side items at z = 5 get 10 / 15.
TEST(CarouselLayoutGroup, OrthographicDepthScale) {
    Ring r(4);
    r.group->radius = 5;
    r.group->projectionMethod = CarouselLayoutProjection::Orthographic;
    auto* cam = r.world.Create("Camera")->Add<eng::Camera>();
    cam->projection = eng::CameraProjection::Orthographic;
    cam->transform().localPosition = {0, 0, -10};

    r.group->SetPosition(0);
    EXPECT_EQ(r.group->Cam(), cam);                               // filled with the main camera
    EXPECT_FLOAT_EQ(r.items[0]->transform().localScale.x, 1);     // at the group's depth
    EXPECT_FLOAT_EQ(r.items[2]->transform().localScale.y, 0.5f);  // twice as far in z
    EXPECT_NEAR(r.items[1]->transform().localScale.z, 10.0f / 15.0f, 1e-5f);

    // A child at the camera's own depth keeps the scale it had.
    cam->transform().localPosition = {0, 0, 10};
    // A distance of zero would be the divisor here. The scale 3 differs from the 0.5 left by the
    // last layout, so the check can tell a kept scale from a rewritten one.
    r.items[2]->transform().localScale = {3, 3, 3};
    r.group->SetPosition(0);
    EXPECT_TRUE(Near(r.items[2]->transform().localScale, {3, 3, 3}));
    EXPECT_FLOAT_EQ(r.items[1]->transform().localScale.x, 2);  // |0 - 10| / |5 - 10|

    // Perspective leaves scales alone.
    r.group->projectionMethod = CarouselLayoutProjection::Perspective;
    r.items[0]->transform().localScale = {7, 7, 7};
    r.group->SetPosition(0);
    EXPECT_TRUE(Near(r.items[0]->transform().localScale, {7, 7, 7}));
}

TEST(CarouselLayoutGroup, SnapsToTheNearestSlotAndAnExactTieStays) {
    struct Case {
        int children, hidden;
        float at, snap, spacing;
    };
    // The turning point is half a slot: 45 degrees with four active children, 60 with three. The
    // result is not wrapped, so 350 snaps forward to 360 and a glide toward it takes the short
    // way. With seven children half a slot is about 25.7, so 30 goes on to 51.4.
    const Case cases[] = {
        {4, 0, 44, 0, 90},
        {4, 0, 46, 90, 90},
        {4, 0, 45, 45, 90},
        {4, 0, 350, 360, 90},
        {4, 0, 0, 0, 90},
        {4, 0, 270, 270, 90},
        {4, 1, 59, 0, 120},
        {4, 1, 61, 120, 120},
        {4, 1, 330, 360, 120},
        {4, 1, 300, 300, 120},
        {7, 0, 30, 360.0f / 7, 360.0f / 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.children << " children, " << c.hidden << " hidden, at " << c.at);
        Ring r(c.children);
        for (int i = 0; i < c.hidden; ++i)
            r.items[static_cast<size_t>(c.children - 1 - i)]->SetShown(false);
        // Neither SetPosition nor Step has run, so the spacing must be worked out from the
        // children active now.
        r.group->scrollPosition = c.at;
        EXPECT_FLOAT_EQ(r.group->GetSnappingPosition(), c.snap);
        EXPECT_EQ(r.group->scrollPosition, c.at);  // the caller moves the ring
        EXPECT_FLOAT_EQ(r.group->IndexToDistance(2), 2 * c.spacing);
    }
}

TEST(CarouselLayoutGroup, GetIndexTakesTheNearestWithinAThousandUnits) {
    struct Case {
        const char* name;
        std::vector<Vec3> at;  // child positions; the group stands at the origin
        int hidden;            // index of a hidden child, or -1
        int want;
    };
    // The search takes a child only if it is strictly closer than the best so far, starting from a
    // limit of 1000. That is why the earlier child wins a tie and a child at exactly 1000 is never
    // chosen.
    const Case cases[] = {
        {"nearest", {{0, 0, 5}, {0, 0, 1}, {0, 0, 3}}, -1, 1},
        {"tie keeps the earlier", {{0, 0, 2}, {2, 0, 0}, {0, 0, 9}}, -1, 0},
        {"exactly a thousand away", {{1000, 0, 0}, {0, 1000, 0}}, -1, -1},
        {"just inside the limit", {{1000, 0, 0}, {0, 999.9f, 0}}, -1, 1},
        {"a hidden child is skipped", {{0, 0, 2}, {0, 0, 0.5f}, {0, 0, 1}}, 1, 0},
        {"no children", {}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ring r(static_cast<int>(c.at.size()));
        // These hand-placed positions last only while no layout runs, so the test must not call
        // SetPosition or Step before GetIndex.
        for (size_t i = 0; i < c.at.size(); ++i)
            r.items[i]->transform().localPosition = c.at[i];
        if (c.hidden >= 0) r.items[static_cast<size_t>(c.hidden)]->SetShown(false);
        EXPECT_EQ(r.group->GetIndex(), c.want);
    }
}

TEST(CarouselLayoutGroup, SetChildCountShowsTheFirstChildren) {
    struct Case {
        int count;
        int wantActive;
        bool logged;
    };
    // A count above the number of children shows all seven. A negative count is logged and changes
    // nothing, so the four children shown beforehand stay shown.
    const Case cases[] = {
        {10, 7, false}, {3, 3, false}, {0, 0, false}, {7, 7, false}, {-1, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Ring r(7);
        // Starting with four shown makes both directions visible: 3 has to hide item 3, and 7 has
        // to show items 4 to 6 again.
        r.items[4]->SetShown(false);  // a state to keep or change
        r.items[5]->SetShown(false);
        r.items[6]->SetShown(false);
        eng::LogCapture log;
        r.group->SetChildCount(c.count);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(r.items[static_cast<size_t>(i)]->IsShown(), i < c.wantActive) << i;
        EXPECT_EQ(log.Contains("CarouselLayoutGroup::SetChildCount(): 'Carousel' got -1"),
                  c.logged);
    }
}

TEST(CarouselLayoutGroup, AnEmptyRingKeepsItsSpacingAndNeverDividesByZero) {
    Ring r(4);
    r.group->spacingMethod = CarouselLayoutSpacing::BasedOnArcLength;
    r.group->arcLengthSpacing = 36;
    r.group->SetPosition(10);
    // 36 units over 90 degrees per slot gives 0.4.
    EXPECT_FLOAT_EQ(r.group->radius, 0.4f);
    for (auto* item : r.items)
        item->SetShown(false);

    // With no active child the angle is still wrapped, from -30.5 to 330, but the spacing of 90
    // and the radius stay from the last layout that had children. Snapping returns the angle
    // unchanged, although 330 would otherwise go to 360.
    r.group->SetPosition(-30.5f);
    r.world.Step(3);
    EXPECT_EQ(r.group->scrollPosition, 330);
    EXPECT_FLOAT_EQ(r.group->radius, 0.4f);
    EXPECT_EQ(r.group->GetSnappingPosition(), 330);
    EXPECT_FLOAT_EQ(r.group->IndexToDistance(1), 90);
    EXPECT_EQ(r.group->GetIndex(), -1);

    // This ring has never had a child, so there is no earlier spacing to keep. SetIndex(3)
    // therefore replaces the 20 with 0.
    Ring none(0);
    none.group->SetPosition(20);
    none.group->SetIndex(3);
    EXPECT_EQ(none.group->scrollPosition, 0);  // no spacing yet: every index is angle 0
    EXPECT_EQ(none.group->GetSnappingPosition(), 0);
}

}  // namespace
