/*
 * Checks a popup animation that moves a picture from a start anchor to a middle one, rests there
 * for a second, then carries it to the anchor of the chosen slot and runs a callback. With a leg
 * length of d the whole play lasts 2d + 1 seconds, and the expected times follow from that sum.
 * The Popup fixture builds the anchors and objects, and the tests step a world with 0.1 s frames
 * and sample the pose, caption colour and visibility.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/effects/SelectedItemAnimatedPopup.h"
#include "support/Near.h"
#include "support/TestWorld.h"

using eng::Rgba;
using eng::Vec3;

namespace {

using test::Near;

// Gives the three slots x positions 300, 310 and 320, so the final x tells which slot was used.
// Start and middle have different positions, scales and non-zero z values, which makes flattened
// and full poses distinguishable.
struct Popup {
    test::TestWorld world{{}, 0.1f};
    SelectedItemAnimatedPopup* anim = nullptr;
    eng::SceneObject* root = nullptr;
    eng::ui::Image* picture = nullptr;
    eng::ui::Text* caption = nullptr;
    eng::Transform *start = nullptr, *middle = nullptr;
    std::vector<eng::Transform*> targets;

    eng::Transform* Anchor(const char* name, Vec3 at, Vec3 scale) {
        eng::Transform& t = world.Create(name)->transform();
        t.localPosition = at;
        t.localScale = scale;
        return &t;
    }

    explicit Popup(float duration) {
        // The scope holds back the component's creation until the constructor ends. Its fields are
        // therefore set when it first runs and hides the popup.
        eng::BuildScope scope(world.scene());
        eng::SceneObject* host = world.Create("SelectedItemAnimation");
        root = world.Create("Popup", &host->transform());
        picture = world.Create("Picture", &root->transform())->Add<eng::ui::Image>();
        caption = world.Create("Caption", &root->transform())->Add<eng::ui::Text>();
        start = Anchor("Start", {10, 20, 5}, {2, 2, 2});
        middle = Anchor("Middle", {100, 200, 7}, {1, 1, 1});
        for (int i = 0; i < 3; ++i)
            targets.push_back(Anchor("Slot", {300.0f + 10 * i, 400, 9}, {0.5f, 0.5f, 0.5f}));
        anim = host->Add<SelectedItemAnimatedPopup>();
        anim->popup = root;
        anim->selectedItemImage = picture;
        anim->startingPosition = start;
        anim->middlePosition = middle;
        for (auto* t : targets)
            anim->targetPositions.emplace_back(t);
        anim->itemName = caption;
        anim->duration = duration;
    }
    // World time serves as time since Play in the tests that compare it, because they call Play
    // before stepping the world.
    double Now() { return world.engine().time().time; }
    Vec3 Pos() const { return picture->transform().Position(); }
    Vec3 Scale() const { return picture->transform().localScale; }
};

TEST(SelectedItemAnimatedPopup, PlaysItsTimeline) {
    Popup p(0.5f);
    EXPECT_FALSE(p.root->IsShown());  // hidden from creation

    auto sprite = eng::Sprite::Make("Leather apron", nullptr);
    int calls = 0;
    double calledAt = -1;
    bool hiddenInCallback = false;
    eng::LogCapture log;
    p.anim->Play(sprite, "Leather apron on", 1, [&] {
        ++calls;
        calledAt = p.Now();
        // Sampled inside the callback, because checking afterwards could not show that the popup
        // was hidden before the callback ran.
        hiddenInCallback = !p.root->IsShown();
    });
    EXPECT_EQ(log.Count("index1"), 1u);
    EXPECT_TRUE(p.root->IsShown());
    EXPECT_EQ(p.caption->text, "Leather apron on");
    EXPECT_EQ(p.picture->sprite, sprite);
    // The first frame shows the origin, with z flattened.
    EXPECT_TRUE(Near(p.Pos(), {10, 20, 0}));
    EXPECT_TRUE(Near(p.Scale(), {2, 2, 0}));
    EXPECT_EQ(p.caption->color, Rgba::Clear());

    // Halfway through leg 1.
    p.world.StepSeconds(0.25f);
    // A quarter second is not a whole number of 0.1 s frames. After three frames the leg is 0.3 /
    // 0.5 = 0.6 done, giving alpha 0.6 and x = 10 + 0.6 * 90 = 64, which both tolerances accept.
    EXPECT_NEAR(p.caption->color.a, 0.6f, 0.11f);
    EXPECT_NEAR(p.Pos().x, 55, 10);
    EXPECT_EQ(p.Pos().z, 0);

    // Resting in the middle: white, at the full middle pose.
    p.world.StepSeconds(0.75f);
    // About one second in, which lies inside the rest from 0.5 to 1.5 s. The z of 7 and the scale
    // z of 1 are back, as flattening applies only while a leg is moving.
    EXPECT_EQ(p.caption->color, Rgba::White());
    EXPECT_TRUE(Near(p.Pos(), {100, 200, 7}));
    EXPECT_TRUE(Near(p.Scale(), {1, 1, 1}));

    // Leg 2 towards slot 1.
    p.world.StepSeconds(0.75f);
    EXPECT_LT(p.caption->color.a, 1);
    EXPECT_GT(p.Pos().x, 100);
    EXPECT_EQ(p.Pos().z, 0);
    EXPECT_EQ(p.Scale().z, 0);
    EXPECT_EQ(calls, 0);

    p.world.StepSeconds(1.0f);
    EXPECT_EQ(calls, 1);
    // The sum is 0.5 + 1 + 0.5 = 2.0 s; the tolerance allows for one 0.1 s frame, since the end
    // can only be noticed on a frame.
    EXPECT_NEAR(calledAt, 2.0, 0.11);  // two legs and the rest
    EXPECT_TRUE(hiddenInCallback);
    EXPECT_FALSE(p.root->IsShown());
    EXPECT_EQ(p.caption->color, Rgba::Clear());
    EXPECT_TRUE(Near(p.Pos(), {310, 400, 9}));
    EXPECT_TRUE(Near(p.Scale(), {0.5f, 0.5f, 0.5f}));
}

TEST(SelectedItemAnimatedPopup, ZeroDurationLegsJumpAndTheRestRemains) {
    Popup p(0);
    double calledAt = -1;
    p.anim->Play(nullptr, "Cap", 0, [&] { calledAt = p.Now(); });
    // No step has run yet, so a leg of zero length finishes inside Play itself; only the
    // one-second rest is left before the callback.
    EXPECT_TRUE(Near(p.Pos(), {100, 200, 7}));  // leg 1 is over at once
    EXPECT_EQ(p.caption->color, Rgba::White());
    p.world.StepSeconds(1.5f);
    EXPECT_NEAR(calledAt, 1.0, 0.11);
    EXPECT_TRUE(Near(p.Pos(), {300, 400, 9}));
}

TEST(SelectedItemAnimatedPopup, ThePopupEndsHiddenWhateverTheCallbackDoes) {
    Popup p(0.2f);
    // The callback shows the popup again, so the animation has to hide it once more after the
    // callback returns.
    p.anim->Play(nullptr, "a", 0, [&] { p.root->SetShown(true); });
    p.world.StepSeconds(2);
    EXPECT_FALSE(p.root->IsShown());

    // Without a callback the same play runs and simply calls nothing.
    p.anim->Play(nullptr, "b", 2);
    EXPECT_TRUE(p.root->IsShown());
    p.world.StepSeconds(2);
    EXPECT_FALSE(p.root->IsShown());
    EXPECT_TRUE(Near(p.Pos(), {320, 400, 9}));

    // Two plays at once each end with their own callback.
    int first = 0, second = 0;
    p.anim->Play(nullptr, "c", 0, [&] { ++first; });
    p.world.StepSeconds(0.3f);
    // Each play lasts 0.2 + 1 + 0.2 = 1.4 s. The second starts about 0.3 s into the first, so they
    // overlap, and both are finished after the next two seconds.
    p.anim->Play(nullptr, "d", 1, [&] { ++second; });
    p.world.StepSeconds(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(p.root->IsShown());
}

TEST(SelectedItemAnimatedPopup, ASlotWithoutATargetStillEndsAndCallsBack) {
    // Slot 3 is one past the last index, -1 lies below the range and 99 far above it. The callback
    // must still come, or a caller waiting for it would never continue.
    for (int32_t slot : {3, -1, 99}) {
        SCOPED_TRACE(slot);
        Popup p(0.5f);
        eng::LogCapture log;
        double calledAt = -1;
        p.anim->Play(nullptr, "x", slot, [&] { calledAt = p.Now(); });
        EXPECT_TRUE(log.Contains("SelectedItemAnimatedPopup::Play(): no target position for slot " +
                                 std::to_string(slot)));
        p.world.StepSeconds(2.5f);
        EXPECT_NEAR(calledAt, 2.0, 0.11);  // the same timeline
        EXPECT_FALSE(p.root->IsShown());
        EXPECT_TRUE(Near(p.Pos(), {100, 200, 7}));  // faded out where it rested
        EXPECT_EQ(p.caption->color, Rgba::Clear());
    }
    // A target that is gone counts as missing.
    Popup p(0.2f);
    p.world.scene().Destroy(&p.targets[1]->sceneObject());
    p.world.Step();
    int calls = 0;
    p.anim->Play(nullptr, "y", 1, [&] { ++calls; });
    p.world.StepSeconds(2);
    EXPECT_EQ(calls, 1);
}

TEST(SelectedItemAnimatedPopup, FollowsAMovingDestination) {
    Popup p(0.5f);
    p.anim->Play(nullptr, "z", 0);
    p.world.StepSeconds(1.7f);  // into leg 2
    // Moved in the middle of leg 2, which runs from 1.5 to 2.0 s. The next frame must already aim
    // at x = -50, so the destination is read during the leg and not stored when Play is called.
    p.targets[0]->localPosition = {-50, -60, 3};
    p.world.Step();
    EXPECT_LT(p.Pos().x, 100);  // now heading left of the middle
    p.world.StepSeconds(1);
    EXPECT_TRUE(Near(p.Pos(), {-50, -60, 3}));
}

}  // namespace
