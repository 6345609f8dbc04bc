#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/HitBox.h"
#include "engine/render/Camera.h"
#include "game/audio/AudioManager.h"
#include "game/carousel/CarouselLayoutGroup.h"
#include "game/carousel/CarouselLayoutScrollController.h"
#include "support/TestWorld.h"

using eng::Vec2;
using Mode = CarouselLayoutScrollController::CarouselMovementMode;

namespace {

constexpr Vec2 kOnArea{960, 540};  // the screen centre looks at the touch area
constexpr Vec2 kOffArea{10, 10};
// Screen width over the length of (1920, 1080), for a 1920-pixel-wide screen.
const float kFactor = 1920.0f / std::sqrt(1920.0f * 1920.0f + 1080.0f * 1080.0f);

struct Settings {
    Mode mode = Mode::Fixed;
    bool horizontal = true, vertical = false, snap = true, interruptible = false;
    Vec2 reference{1920, 1080};
    int screenWidth = 1920;
    float momentum = 10, damping = 50;
};

// A four-item ring 10 units in front of a perspective camera, with its touch area.
struct Carousel {
    test::TestWorld world{{}, 0.1f};
    eng::SceneObject* object = nullptr;
    CarouselLayoutGroup* group = nullptr;
    CarouselLayoutScrollController* ctl = nullptr;
    int changed = 0;

    explicit Carousel(const Settings& s = {}) {
        world.SetScreen(s.screenWidth, 1080);
        world.Step();  // the screen size arrives with a frame
        eng::BuildScope scope(world.scene());
        world.Create("Camera")->Add<eng::Camera>();
        auto* area = world.Create("TouchArea")->Add<eng::HitBox>();
        area->transform().localPosition = {0, 0, 10};
        area->size = {8, 4, 0.1f};

        object = world.Create("Carousel");
        object->transform().localPosition = {0, 0, 10};
        group = object->Add<CarouselLayoutGroup>();
        group->radius = 2;
        group->axis = {0, 1, 0};
        group->direction = {0, 0, 1};
        group->projectionMethod = CarouselLayoutProjection::Perspective;
        for (int i = 0; i < 4; ++i)
            world.Create("Item" + std::to_string(i), &object->transform());

        ctl = object->Add<CarouselLayoutScrollController>();
        ctl->carousel = group;
        ctl->touchableArea = area;
        ctl->movementMode = s.mode;
        ctl->anglularMomentum = s.momentum;
        ctl->damping = s.damping;
        ctl->fixedMovementDuration = 0.5f;
        ctl->snappingDuration = 0.2f;
        ctl->swipeThreshold = 50;
        ctl->indexesToMove = 1;
        ctl->horizontal = s.horizontal;
        ctl->vertical = s.vertical;
        ctl->shouldSnap = s.snap;
        ctl->isInterruptible = s.interruptible;
        ctl->referenceScreenResolution = s.reference;
        ctl->OnValueChanged.Add([this] { ++changed; });
    }

    // Press at `from`, then move to `to` in the next frame.
    void Drag(Vec2 from, Vec2 to) {
        world.Press(from);
        world.Step();
        world.Move(to);
        world.Step();
    }
    void Flick(Vec2 by) { Drag(kOnArea, kOnArea + by); }
    // Steps until the movement is over (or 200 frames).
    void Settle() {
        for (int i = 0; i < 200 && ctl->IsMoving(); ++i)
            world.Step();
        world.Step();  // the layout after the last write
    }
    float Scroll() const { return group->scrollPosition; }
};

TEST(CarouselScrolling, AFlickNeedsADragLongerThanTheScaledThreshold) {
    struct Case {
        const char* name;
        Vec2 reference;
        int screenWidth;
        float drag;
        bool flicks;
    };
    // Threshold 50 reference pixels: about 43.6 px on 1920 with a (1920, 1080) reference,
    // 50 px with no reference (the factor is 1), about 21.8 px on a 960-pixel screen.
    const Case cases[] = {
        {"below", {1920, 1080}, 1920, 43, false},
        {"above", {1920, 1080}, 1920, 44, true},
        {"no reference, exactly the threshold", {0, 0}, 1920, 50, false},
        {"no reference, above", {0, 0}, 1920, 51, true},
        {"narrow screen, below", {1920, 1080}, 960, 21, false},
        {"narrow screen, above", {1920, 1080}, 960, 22, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        s.reference = c.reference;
        s.screenWidth = c.screenWidth;
        s.snap = false;
        Carousel car(s);
        Vec2 centre{static_cast<float>(c.screenWidth) / 2, 540};
        car.Drag(centre, centre + Vec2{c.drag, 0});
        EXPECT_EQ(car.ctl->IsMoving(), c.flicks);
        car.Settle();
        EXPECT_EQ(car.changed, c.flicks ? 1 : 0);
    }

    // The flick comes in the first frame the drag passes the threshold, finger still down.
    Carousel car;
    car.world.Press(kOnArea);
    car.world.Step();
    for (float x : {10.0f, 30.0f, 43.0f}) {
        car.world.Move(kOnArea + Vec2{x, 0});
        car.world.Step();
        EXPECT_FALSE(car.ctl->IsMoving()) << x;
    }
    car.world.Move(kOnArea + Vec2{45, 0});
    car.world.Step();
    EXPECT_TRUE(car.ctl->IsMoving());
}

TEST(CarouselScrolling, EachModeTurnsTheRingByItsRule) {
    struct Case {
        const char* name;
        Mode mode;
        bool horizontal, vertical;
        Vec2 drag;
        float want;  // scroll position once settled, no snapping
    };
    const float fixedTurn = 100 * kFactor;  // about 87.1 degrees
    const Case cases[] = {
        {"fixed right", Mode::Fixed, true, false, {100, 0}, 360 - std::trunc(fixedTurn)},
        {"fixed left", Mode::Fixed, true, false, {-100, 0}, fixedTurn},
        {"fixed vertical", Mode::Fixed, false, true, {0, 100}, 360 - std::trunc(fixedTurn)},
        {"horizontal wins over vertical", Mode::Fixed, true, true, {0, 100}, 0},
        {"fixed, no axis", Mode::Fixed, false, false, {100, 0}, 0},
        // Momentum 10 per frame, less 50 per second at 0.1 s a frame: 10 + 5.
        {"damped right", Mode::Damped, true, false, {100, 0}, 345},
        {"damped left", Mode::Damped, true, false, {-100, 0}, 15},
        {"damped, no axis: zero counts as positive", Mode::Damped, false, false, {100, 0}, 345},
        {"indexed right", Mode::Indexed, true, false, {100, 0}, 270},
        {"indexed left", Mode::Indexed, true, false, {-100, 0}, 90},
        {"indexed, no axis", Mode::Indexed, false, false, {100, 0}, 0},
        {"unknown mode is indexed", static_cast<Mode>(7), true, false, {100, 0}, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        s.mode = c.mode;
        s.horizontal = c.horizontal;
        s.vertical = c.vertical;
        s.snap = false;
        Carousel car(s);
        car.Flick(c.drag);
        EXPECT_TRUE(car.ctl->IsMoving());
        car.Settle();
        EXPECT_NEAR(car.Scroll(), c.want, 1e-3f);
        EXPECT_FALSE(car.ctl->IsMoving());
        EXPECT_EQ(car.changed, 1);
    }
}

TEST(CarouselScrolling, SnappingEndsOnTheNearestSlot) {
    struct Case {
        Mode mode;
        Vec2 drag;
        float want;
    };
    const Case cases[] = {
        {Mode::Fixed, {100, 0}, 270},  // 273 -> 270
        {Mode::Fixed, {-100, 0}, 90},  // 87.1 -> 90
        {Mode::Damped, {100, 0}, 0},   // 345 -> 360, shown as 0
        {Mode::Damped, {-100, 0}, 0},  // 15 -> 0
        {Mode::Indexed, {-100, 0}, 90},
    };
    for (const Case& c : cases) {
        Settings s;
        s.mode = c.mode;
        Carousel car(s);
        car.Flick(c.drag);
        car.Settle();
        EXPECT_FLOAT_EQ(car.Scroll(), c.want) << static_cast<int>(c.mode) << " " << c.drag.x;
        EXPECT_EQ(car.changed, 1);
        EXPECT_EQ(car.group->GetIndex(), static_cast<int>(4 - c.want / 90) % 4);
    }
}

TEST(CarouselScrolling, TheSnapGlidesOverItsDuration) {
    Settings s;
    s.mode = Mode::Damped;
    Carousel car(s);
    car.Flick({-100, 0});  // +10 in this frame
    std::vector<float> seen{car.Scroll()};
    for (int i = 0; i < 4; ++i) {
        car.world.Step();
        seen.push_back(car.Scroll());
    }
    // 10, then 15; the snap from 15 to 0 writes 15, 7.5, then 0.
    EXPECT_EQ(seen, (std::vector<float>{10, 15, 15, 7.5f, 0}));
    EXPECT_EQ(car.changed, 1);
}

TEST(CarouselScrolling, AFixedTurnPassesThroughNegativeAnglesShownWrapped) {
    Settings s;
    s.snap = false;
    Carousel car(s);
    car.group->SetPosition(10);
    car.ctl->MoveFixedAmount(30);
    std::vector<float> seen;
    while (car.ctl->IsMoving()) {
        car.world.Step();
        seen.push_back(car.Scroll());
    }
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen.back(), 340);
    bool wrapped = false;
    for (float v : seen) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 360);
        wrapped |= v > 300 && v < 360 && v != 340;
    }
    EXPECT_TRUE(wrapped);  // a negative angle was on the way, shown below 360
    EXPECT_EQ(car.changed, 1);
}

TEST(CarouselScrolling, ZeroDurationsJumpInTheSameStep) {
    Carousel car;
    car.ctl->fixedMovementDuration = 0;
    car.ctl->snappingDuration = 0;
    car.group->SetPosition(10);
    car.ctl->MoveFixedAmount(30);  // -20 shows as 340, which snaps to 360
    EXPECT_EQ(car.Scroll(), 360);
    EXPECT_EQ(car.changed, 1);
    EXPECT_FALSE(car.ctl->IsMoving());
    car.world.Step();
    EXPECT_EQ(car.Scroll(), 0);

    car.ctl->MoveFixedIndexes(0);  // no turn: it only snaps, and still finishes
    EXPECT_EQ(car.changed, 2);
}

TEST(CarouselScrolling, MomentumLimits) {
    Settings s;
    s.mode = Mode::Damped;
    s.momentum = 0;  // no turn: snaps at once
    Carousel still(s);
    still.group->SetPosition(50);
    still.Flick({100, 0});
    still.Settle();
    EXPECT_EQ(still.Scroll(), 90);
    EXPECT_EQ(still.changed, 1);

    s.momentum = 2;
    s.damping = 0;  // never dies down
    Carousel spinning(s);
    spinning.Flick({100, 0});
    spinning.world.Step(100);
    EXPECT_TRUE(spinning.ctl->IsMoving());
    EXPECT_EQ(spinning.changed, 0);
    EXPECT_FLOAT_EQ(spinning.Scroll(), 360 - 2 * 101);  // 2 degrees a frame, flick frame too

    // The step is per frame, not per second: halving the frame time halves nothing.
    s.momentum = 10;
    s.damping = 50;
    s.snap = false;
    Carousel fine(s);
    fine.world.dt = 0.05f;  // 10, 7.5, 5, 2.5 -> 25
    fine.Flick({-100, 0});
    fine.Settle();
    EXPECT_NEAR(fine.Scroll(), 25, 1e-3f);
}

TEST(CarouselScrolling, PressesThatDoNotStartOnTheAreaOrAreSpentDoNothing) {
    Settings s;
    s.interruptible = true;
    Carousel car(s);
    // Off the area, then across it.
    car.Drag(kOffArea, kOnArea);
    car.world.Move(kOnArea + Vec2{200, 0});
    car.world.Step();
    car.world.Release();
    car.world.Step();
    EXPECT_FALSE(car.ctl->IsMoving());

    // Pressed and released on the area without a drag: the next moves are not a drag.
    car.world.Press(kOnArea);
    car.world.Step();
    car.world.Release();
    car.world.Step();
    car.world.Move(kOnArea + Vec2{200, 0});
    car.world.Step();
    EXPECT_FALSE(car.ctl->IsMoving());

    // One flick per press, however far the finger goes on.
    car.Flick({100, 0});
    for (float x : {200.0f, 300.0f, 400.0f}) {
        car.world.Move(kOnArea + Vec2{x, 0});
        car.world.Step();
    }
    car.Settle();
    EXPECT_EQ(car.Scroll(), 270);
    EXPECT_EQ(car.changed, 1);
}

TEST(CarouselScrolling, FlicksDuringAMovementNeedInterruptibility) {
    // Not interruptible: the second flick is ignored.
    Carousel calm;
    calm.Flick({100, 0});
    calm.world.Release();
    calm.Flick({-300, 0});
    calm.Settle();
    EXPECT_EQ(calm.Scroll(), 270);
    EXPECT_EQ(calm.changed, 1);

    // The arrow buttons still start a movement, which replaces the running one.
    Carousel arrows;
    arrows.Flick({100, 0});
    arrows.world.Step();
    const float at = arrows.Scroll();
    arrows.ctl->MoveFixedIndexes(-1);  // 90 toward larger angles
    arrows.Settle();
    EXPECT_FLOAT_EQ(arrows.Scroll(), std::fmod(std::round((at + 90) / 90) * 90, 360.0f));
    EXPECT_EQ(arrows.changed, 1);

    // Interruptible: the second flick takes over from where the ring is.
    Settings s;
    s.interruptible = true;
    s.snap = false;
    Carousel quick(s);
    quick.Flick({-100, 0});
    quick.world.Release();
    quick.world.Step();
    quick.world.Press(kOnArea);
    quick.world.Step();
    const float from = quick.Scroll();
    quick.world.Move(kOnArea + Vec2{-100, 0});
    quick.world.Step();
    quick.Settle();
    EXPECT_NEAR(quick.Scroll(), from + 100 * kFactor, 1e-3f);
    EXPECT_EQ(quick.changed, 1);
    EXPECT_FALSE(quick.ctl->IsMoving());
}

TEST(CarouselScrolling, HidingCutsAMovementShortAndShowingFinishesIt) {
    Carousel car;
    car.Flick({100, 0});
    car.world.Step();
    ASSERT_TRUE(car.ctl->IsMoving());
    car.object->SetShown(false);
    EXPECT_FALSE(car.ctl->IsMoving());
    const float left = car.Scroll();
    car.world.Step(10);
    EXPECT_EQ(car.Scroll(), left);
    EXPECT_EQ(car.changed, 0);

    car.object->SetShown(true);
    car.world.Step();
    EXPECT_TRUE(car.ctl->IsMoving());  // the snap it was cut off before
    car.Settle();
    EXPECT_EQ(std::fmod(car.Scroll(), 90.0f), 0);
    EXPECT_EQ(car.changed, 1);

    // Flicks are accepted again (the controller is not interruptible).
    car.world.Release();
    car.world.Step();
    car.Flick({-100, 0});
    EXPECT_TRUE(car.ctl->IsMoving());
    car.Settle();
    EXPECT_EQ(car.changed, 2);

    // Shown again without a movement cut short: nothing moves and nothing is raised.
    car.object->SetShown(false);
    car.object->SetShown(true);
    car.world.Step(3);
    EXPECT_FALSE(car.ctl->IsMoving());
    EXPECT_EQ(car.changed, 2);
}

TEST(CarouselScrolling, TimedTurnsPlayTheSpinCueOnceAndMomentumPlaysNone) {
    struct Case {
        Mode mode;
        bool spins;
    };
    const Case cases[] = {{Mode::Fixed, true}, {Mode::Indexed, true}, {Mode::Damped, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Settings s;
        s.mode = c.mode;
        Carousel car(s);
        AudioManager* audio = nullptr;
        {
            eng::BuildScope scope(car.world.scene());
            eng::SceneObject* root = car.world.Create("Audio");
            audio = root->Add<AudioManager>();
            for (int i = 0; i < 9; ++i)
                car.world.Create("Cue" + std::to_string(i), &root->transform())
                    ->Add<eng::AudioSource>()
                    ->clip = eng::AudioClip::Silence("cue", 5);
        }
        ASSERT_EQ(AudioManager::Instance(), audio);
        eng::AudioSource* spin = audio->Sources(AudioList::CAROUSELSPIN);
        car.Flick({100, 0});
        EXPECT_EQ(spin->IsPlaying(), c.spins);
        EXPECT_FALSE(spin->loop);
        car.Settle();
        EXPECT_FALSE(audio->Sources(AudioList::ITEMSELECTED)->IsPlaying());
        car.world.scene().Destroy(&audio->sceneObject());
        car.world.Step();
    }

    // No audio manager: the turn goes on silently.
    Carousel quiet;
    quiet.world.Step();  // the first layout sets the slot spacing
    quiet.ctl->MoveFixedIndexes(1);
    quiet.Settle();
    EXPECT_EQ(quiet.Scroll(), 270);
}

}  // namespace
