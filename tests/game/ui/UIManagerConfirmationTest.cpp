// The confirmation on the model: 31 frames in, the controls on the last; 21 frames back with
// the turning undone at once and the apron opened at the end; confirm hands over to the
// grinding once; the loadout takes no input under it.

#include <gtest/gtest.h>

#include "UIManagerTestKit.h"
#include "engine/core/Log.h"
#include "support/Near.h"

using eng::Vec3;
using test::Near;
using uimtest::LOT;
using uimtest::UiScene;

namespace {

// Where the model comes to rest for the confirmation. Its scale grows by half on the way, from 14
// to 21, so at the midpoint the tests expect (origin + kTarget) * 0.5 and 17.5.
const Vec3 kTarget{0, -2.9f, 0};

// A 4:3 screen (model at (2.9, -2.62, 0), scale 14), the confirmation reached, the model moved
// back, so the next confirmation can be started between frames.
struct Confirmation {
    UiScene s{[] {
        uimtest::Options o;
        o.width = 1024;
        o.height = 768;
        return o;
    }()};
    // Has to agree with the place the layout gives the model on a 1024x768 screen, since the way
    // in starts here and the way back ends here.
    const Vec3 origin{2.9f, -2.62f, 0};

    // Makes one whole trip: ConfirmAll starts the way in, 31 frames finish it, the back press and
    // 21 frames return to the loadout. The categories stay confirmed, so one
    // ValidateAndSubmitLoadoutInfo call starts the next trip and a test can count its frames from
    // that call.
    Confirmation() {
        s.ToLoadout();
        s.ConfirmAll();
        s.Step(31);
        s.ui->OnClickBackFromConfirmModel();
        s.Step(21);
    }
    Vec3 Position() const { return s.model->transform().Position(); }
    float Scale() const { return s.model->transform().localScale.x; }
};

}  // namespace

TEST(UIManagerConfirmation, TheModelMovesInOver31FramesAndTheControlsComeLast) {
    Confirmation c;
    UiScene& s = c.s;
    ASSERT_TRUE(Near(c.Position(), c.origin));
    ASSERT_FLOAT_EQ(c.Scale(), 14);

    // The call swaps the screens at once but leaves the model at its origin. After n more frames
    // it has covered n/30 of the way: 15 frames make half, 30 the whole.
    s.ui->ValidateAndSubmitLoadoutInfo();  // every category is confirmed
    EXPECT_TRUE(UiScene::Shown(s.modelView));
    EXPECT_TRUE(s.ShownCarousels().empty());
    EXPECT_FALSE(UiScene::Shown(s.popupPanel));
    EXPECT_FALSE(UiScene::Shown(s.indicator));
    EXPECT_TRUE(Near(c.Position(), c.origin));

    s.Step(15);
    EXPECT_TRUE(Near(c.Position(), (c.origin + kTarget) * 0.5f));
    EXPECT_FLOAT_EQ(c.Scale(), 17.5f);
    s.Step(15);
    EXPECT_TRUE(Near(c.Position(), kTarget));
    EXPECT_FLOAT_EQ(c.Scale(), 21);
    // The model is in place after 30 frames, yet the controls and the box stay off for one frame
    // more.
    EXPECT_FALSE(UiScene::Shown(s.controls));
    EXPECT_FALSE(s.box->IsEnabled());
    s.Step();
    EXPECT_TRUE(UiScene::Shown(s.controls));
    EXPECT_TRUE(s.box->IsEnabled());
}

TEST(UIManagerConfirmation, GoingBackUndoesTheTurningAtOnceAndOpensTheApronAfter21Frames) {
    Confirmation c;
    UiScene& s = c.s;
    const eng::Quat start = s.model->transform().Rotation();
    s.ui->ValidateAndSubmitLoadoutInfo();
    s.Step(31);
    s.model->transform().SetRotation(eng::Quat::Euler(0, 70, 0));  // the player turned it

    s.ui->OnClickBackFromConfirmModel();
    // Only the rotation jumps back within the call; the position still reads kTarget and changes
    // with the frames that follow.
    EXPECT_LT(eng::Quat::Angle(s.model->transform().Rotation(), start), 0.01f);
    EXPECT_FALSE(s.box->IsEnabled());
    EXPECT_FALSE(UiScene::Shown(s.controls));
    EXPECT_TRUE(Near(c.Position(), kTarget));

    // The way back is shorter than the way in: 10 of 20 frames make half, 20 bring the model home,
    // and the 21st swaps the model view for the loadout.
    s.Step(10);
    EXPECT_TRUE(Near(c.Position(), (c.origin + kTarget) * 0.5f));
    s.Step(10);
    EXPECT_TRUE(Near(c.Position(), c.origin));
    EXPECT_FLOAT_EQ(c.Scale(), 14);
    EXPECT_TRUE(s.ShownCarousels().empty());
    EXPECT_TRUE(UiScene::Shown(s.modelView));
    s.Step();
    EXPECT_EQ(s.ShownCarousels(), std::vector<LOT>{LOT::EyeGear});
    EXPECT_EQ(s.header->text, "Please select an apron");
    EXPECT_FALSE(UiScene::Shown(s.modelView));
}

TEST(UIManagerConfirmation, ConfirmingHandsOverToTheGrindingOnceWithTheModelPoseReset) {
    Confirmation c;
    UiScene& s = c.s;
    const eng::Quat start = s.model->transform().Rotation();
    s.ui->ValidateAndSubmitLoadoutInfo();
    s.Step(31);
    s.model->transform().SetRotation(eng::Quat::Euler(0, 40, 0));
    // Drops the calls made on the way here, so the exact list checked at the end holds the
    // hand-over alone.
    s.director->calls.clear();

    s.ui->OnClickModelConfirm();
    EXPECT_FALSE(UiScene::Shown(s.loadout));
    EXPECT_FALSE(UiScene::Shown(s.model));
    EXPECT_FALSE(UiScene::Shown(s.popupPanel));
    EXPECT_FALSE(UiScene::Shown(s.modelView));
    EXPECT_FALSE(UiScene::Shown(s.controls));
    EXPECT_TRUE(UiScene::Shown(s.hud));
    // No frame has passed since the press: the model, already hidden, is put back to its loadout
    // pose directly and does not travel there.
    EXPECT_TRUE(Near(c.Position(), c.origin));
    EXPECT_FLOAT_EQ(c.Scale(), 14);
    EXPECT_LT(eng::Quat::Angle(s.model->transform().Rotation(), start), 0.01f);

    eng::LogCapture log;
    s.ui->OnClickModelConfirm();
    s.ui->OnClickBackFromConfirmModel();
    // Two more presses came after the hand-over; a second OnLoadoutSelected in the list would mean
    // that one of them had acted.
    EXPECT_EQ(s.director->CallNames(), (std::vector<std::string>{"OnLoadoutSelected"}));
    EXPECT_TRUE(log.Contains("UIManager::OnClickModelConfirm(): ignored on the grinding screen"));
    EXPECT_TRUE(UiScene::Shown(s.hud));
}

TEST(UIManagerConfirmation, TheControlsActOnlyOnceTheModelHasArrived) {
    Confirmation c;
    UiScene& s = c.s;
    s.ui->ValidateAndSubmitLoadoutInfo();
    s.director->calls.clear();
    s.Step(5);
    eng::LogCapture log;
    s.ui->OnClickModelConfirm();
    s.ui->OnClickBackFromConfirmModel();
    EXPECT_TRUE(
        log.Contains("UIManager::OnClickModelConfirm(): the model is still moving; "
                     "ignored"));
    EXPECT_TRUE(s.director->calls.empty());
    // 5 frames before the ignored presses and 26 after make the usual 31, so the presses neither
    // restarted nor delayed the way in.
    s.Step(26);
    EXPECT_TRUE(UiScene::Shown(s.controls));

    // Back pressed twice starts one way back.
    s.ui->OnClickBackFromConfirmModel();
    s.Step(3);
    s.ui->OnClickBackFromConfirmModel();
    EXPECT_TRUE(
        log.Contains("UIManager::OnClickBackFromConfirmModel(): the model is still "
                     "moving; ignored"));
    // 3 + 18 = 21 frames from the first press. Had the second press started the way again, only 18
    // would have counted and the apron would still be closed.
    s.Step(18);
    EXPECT_EQ(s.ShownCarousels(), std::vector<LOT>{LOT::EyeGear});
    EXPECT_TRUE(Near(c.Position(), c.origin));
}

TEST(UIManagerConfirmation, TheLoadoutTakesNoInputUnderTheConfirmation) {
    Confirmation c;
    UiScene& s = c.s;
    // The last confirmation is the grinder speed, so its slider showed until now.
    s.ui->OnShowGearLoadoutPressed(5);
    // With the other categories already confirmed, Done on this one leads straight to the
    // confirmation.
    s.ui->OnDoneButtonPressed();
    EXPECT_TRUE(UiScene::Shown(s.modelView));
    EXPECT_FALSE(UiScene::Shown(&s.rpm->sceneObject()));

    s.Step(31);
    eng::LogCapture log;
    s.ui->OnShowGearLoadoutPressed(1);
    s.ui->OnScrollItemButtonPressed(1);
    s.ui->OnDoneButtonPressed();
    EXPECT_TRUE(
        log.Contains("UIManager::OnShowGearLoadoutPressed(): the loadout takes no input "
                     "on the confirmation screen; ignored"));
    EXPECT_TRUE(
        log.Contains("UIManager::OnDoneButtonPressed(): the loadout takes no input on "
                     "the confirmation screen; ignored"));
    EXPECT_TRUE(s.ShownCarousels().empty());
    // The scroll press has no log line checked here; that it was ignored shows in no carousel
    // moving.
    EXPECT_FALSE(s.AnyCarouselMoving());
    EXPECT_EQ(s.selectedAnimation->SequenceCount(), 0u);
    EXPECT_TRUE(UiScene::Shown(s.controls));
}

TEST(UIManagerConfirmation, TheModelShowsTheConfirmedGearNotWhatWasScrolledTo) {
    Confirmation c;
    UiScene& s = c.s;
    ASSERT_EQ(s.ApronShown(), 0);  // the apron open again, at its confirmed item
    // Scrolling changes what the model wears but confirms nothing. Submitting without Done
    // therefore puts item 0 back on the model and keeps it as the selection.
    s.Scroll(1);
    ASSERT_EQ(s.ApronShown(), 1);
    s.ui->ValidateAndSubmitLoadoutInfo();
    EXPECT_EQ(s.ApronShown(), 0);
    EXPECT_EQ(s.data->selectedEyeWear, s.Item(LOT::EyeGear, 0));
}
