// The screen controller's part of the training record: a training run starts with the answer to
// the caution (not with Play), goes on past an outcome and ends with the way back to the start
// screen; the next play is the next run.

#include <gtest/gtest.h>

#include "UIManagerTestKit.h"
#include "game/training/TrainingRecord.h"

using uimtest::UiScene;

TEST(UIManagerRecord, ARunLastsFromTheIntroAnswerToTheWayBackToTheStartScreen) {
    UiScene s;
    TrainingRecord& record = TrainingRecord::Current();
    s.ToStart();
    s.ui->OnPlayButtonPressed();
    s.ui->DisplayIntro1();
    s.ui->DisplayIntro3();
    EXPECT_FALSE(record.RunOpen()) << "the caution is not answered yet";
    s.ClickIntro(1);
    EXPECT_TRUE(record.RunOpen());
    EXPECT_EQ(record.OpenRun()->language, "English");

    s.ConfirmAll();
    s.Step(31);
    s.ui->OnClickModelConfirm();
    s.ui->OnGameOver(AccidentType::HANDBREAK);
    EXPECT_TRUE(record.RunOpen()) << "an outcome does not end the run";
    s.ui->OnBackFromSimulationButtonPressedToStartScreen();
    EXPECT_FALSE(record.RunOpen());
    ASSERT_EQ(record.Finished().size(), 1u);
    EXPECT_EQ(record.Finished()[0].ended, RunEnd::Menu);
    EXPECT_GT(record.Finished()[0].playSeconds, 0);

    s.director->Arrive("ResetToFirstScene");
    s.ui->OnPlayButtonPressed();
    s.ui->DisplayIntro1();
    s.ui->DisplayIntro3();
    s.ClickIntro(0);
    EXPECT_TRUE(record.RunOpen());
    EXPECT_NE(record.OpenRun()->id, record.Finished()[0].id);
}
