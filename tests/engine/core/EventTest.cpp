/*
 * Checks what an Event does when listeners change its list during a raise, and how Quat turns,
 * blends and faces. Listeners write to a log or counter captured by reference, so the order and
 * number of calls can be read after each raise. The math tests compare vectors, or the angle
 * between two rotations, within a small tolerance.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

using namespace eng;

TEST(Event, RaisesInRegistrationOrderAndSurvivesMutationWhileRaising) {
    Event<int> ev;
    std::string log;
    ListenerId second = 0;
    int ownerA = 0, ownerB = 0;
    ev.Add(
        [&](int v) {
            log += "a" + std::to_string(v);
            ev.Remove(second);                             // not called any more
            ev.Add([&](int) { log += "late"; }, &ownerB);  // waits for the next raise
        },
        &ownerA);
    second = ev.Add([&](int) { log += "b"; });
    ev.Add([&](int) { log += "c"; }, &ownerB);
    ev.Raise(1);
    EXPECT_EQ(log, "a1c");
    log.clear();
    ev.RemoveOwner(&ownerA);
    ev.Raise(2);
    EXPECT_EQ(log, "clate");
    // Both c and late carry this owner, and b was already removed by its id, so nothing is left.
    ev.RemoveOwner(&ownerB);
    EXPECT_TRUE(ev.Empty());
}

TEST(Event, ListenerRemovingItselfAndClearingAll) {
    Event<> ev;
    int calls = 0;
    ListenerId self = 0;
    self = ev.Add([&] {
        ++calls;
        ev.Remove(self);
    });
    ev.Add([&] {
        ++calls;
        ev.Clear();
    });
    ev.Add([&] { ++calls; });
    ev.Raise();
    // The first listener removes itself and the second clears the list, so the third is never
    // reached.
    EXPECT_EQ(calls, 2);
    ev.Raise();
    EXPECT_EQ(calls, 2);
}

TEST(Math, EulerAppliesZThenXThenYAboutWorldAxes) {
    // Turning (0,0,1) by x 90 then y 90: x 90 takes it to (0,-1,0); y leaves that alone.
    Vec3 v = Quat::Euler(90, 90, 0) * Vec3{0, 0, 1};
    EXPECT_NEAR(v.x, 0, 1e-5);
    EXPECT_NEAR(v.y, -1, 1e-5);
    EXPECT_NEAR(v.z, 0, 1e-5);
    // z first: (1,0,0) by z 90 is (0,1,0), then y 90 leaves it.
    Vec3 u = Quat::Euler(0, 90, 90) * Vec3{1, 0, 0};
    EXPECT_NEAR(u.y, 1, 1e-5);
    for (Vec3 e : {Vec3{10, 20, 30}, Vec3{350, 45, 5}, Vec3{0, 270, 180}}) {
        Quat q = Quat::Euler(e);
        // The angles may come back as another triple for the same turn, such as -10 for 350, so
        // the rotations are compared instead.
        Quat r = Quat::Euler(q.EulerAngles());
        EXPECT_LT(Quat::Angle(q, r), 0.01f);
    }
}

TEST(Math, LerpTakesShorterWayAndLookRotationFaces) {
    // 350 is 10 short of a full turn, so halfway by the shorter way is 0; the long way would give
    // 180.
    Quat a = Quat::Euler(0, 10, 0), b = Quat::Euler(0, 350, 0);
    Quat mid = Quat::Lerp(a, b, 0.5f);
    EXPECT_LT(Quat::Angle(mid, Quat::Identity()), 0.01f);
    Quat look = Quat::LookAlong({1, 0, 0});
    Vec3 f = look * Vec3{0, 0, 1};
    EXPECT_NEAR(f.x, 1, 1e-5);
    Vec3 up = look * Vec3{0, 1, 0};
    EXPECT_NEAR(up.y, 1, 1e-5);
}
