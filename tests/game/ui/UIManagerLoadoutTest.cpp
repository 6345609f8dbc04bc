// The gear loadout screen: categories in validation order, Done's flight into the bar and what
// it confirms, the grinder speed on the RPM slider, the model dressed in what the rules will
// judge, and the indices read from the scene checked.

#include <gtest/gtest.h>

#include "UIManagerTestKit.h"
#include "engine/core/Log.h"
#include "game/localization/Localization.h"

using uimtest::LOT;
using uimtest::UiScene;

namespace {

const char* const kHeaders[] = {
    "Please select an apron",
    "Please select protection for your hands",
    "Please select protection for your face",
    "Please select a disc to grind with",
    "Please select the object to grind",
    "loadoutHeader",
    "Please select how you want to hold the grinder.",
};

// "12,000": the speed as English writes it.
std::string EnglishGrouped(int rpm) {
    std::string digits = std::to_string(rpm);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

std::string SpeedText(int rpm, const std::string& prefix = "") {
    return prefix +
           "Try to ensure that the RPM setting on the grinder is less than the RPM tolerance of "
           "the disc.\nGrinding Speed\n<size=72><color=teal>" +
           EnglishGrouped(rpm) + "</color></size><color=teal> RPM</color>";
}

}  // namespace

TEST(UIManagerLoadout, EachDoneFliesIntoTheBarAndOpensTheNextCategoryInOrder) {
    UiScene s;
    s.ToLoadout();
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(c);
        const auto type = static_cast<LOT>(c);
        EXPECT_EQ(s.header->text, kHeaders[c]);
        EXPECT_EQ(s.ShownCarousels(), std::vector<LOT>{type});
        EXPECT_TRUE(UiScene::Shown(s.popupPanel));
        EXPECT_TRUE(UiScene::Shown(s.indicator));
        EXPECT_EQ(s.itemName->text, uimtest::ItemKey(c == 0   ? "apron"
                                                     : c == 1 ? "gloves"
                                                     : c == 2 ? "face"
                                                     : c == 3 ? "disc"
                                                              : "object",
                                                     0));

        s.ui->OnDoneButtonPressed();
        // The item flies with its caption; the next category waits for its landing.
        EXPECT_EQ(s.selectedAnimation->itemName->text, s.Item(type, 0)->selectedItemInfo);
        s.Step(10);
        EXPECT_EQ(s.header->text, kHeaders[c]);
        EXPECT_FALSE(s.slots[static_cast<size_t>(c)]->sprite);
        s.Land();
        EXPECT_EQ(s.slots[static_cast<size_t>(c)]->sprite, s.Item(type, 0)->image);
        EXPECT_EQ(s.data->SelectedCategoryWithType(type), s.Item(type, 0));
    }

    // The grinder speed: the slider instead of a carousel, chosen at once.
    EXPECT_EQ(s.header->text, "loadoutHeader");
    EXPECT_TRUE(s.ShownCarousels().empty());
    EXPECT_FALSE(UiScene::Shown(s.popupPanel));
    EXPECT_FALSE(UiScene::Shown(s.indicator));
    EXPECT_TRUE(UiScene::Shown(&s.rpm->sceneObject()));
    EXPECT_EQ(s.speed->text, SpeedText(8000));
    s.ui->OnDoneButtonPressed();  // no flight
    EXPECT_EQ(s.header->text, kHeaders[6]);
    EXPECT_EQ(s.ShownCarousels(), std::vector<LOT>{LOT::Pose});
    EXPECT_FALSE(UiScene::Shown(&s.rpm->sceneObject()));

    s.Done();
    EXPECT_EQ(s.data->selectedGrip, s.Item(LOT::Pose, 0));
    EXPECT_TRUE(UiScene::Shown(s.modelView));  // every category confirmed
}

TEST(UIManagerLoadout, ASecondPlayThroughGoesStraightToTheConfirmation) {
    UiScene s;
    s.ToGrinding();
    s.ui->OnBackFromSimulationButtonPressedToStartScreen();
    s.director->Arrive("ResetToFirstScene");
    s.ui->OnPlayButtonPressed();
    s.ui->DisplayIntro1();
    s.ui->DisplayIntro3();
    s.ClickIntro(0);
    EXPECT_EQ(s.header->text, kHeaders[0]);
    s.Done();
    EXPECT_TRUE(UiScene::Shown(s.modelView));
}

TEST(UIManagerLoadout, DoneConfirmsWhatWasInFrontWhenPressed) {
    UiScene s;
    s.ToLoadout();
    eng::LogCapture log;
    s.ui->OnDoneButtonPressed();  // apron 0
    s.Step();
    // While it flies: Done again, another category, a scroll there.
    s.ui->OnDoneButtonPressed();
    EXPECT_TRUE(log.Contains(
        "UIManager::OnDoneButtonPressed(): the last choice is still on its way to the bar; "
        "ignored"));
    s.ui->OnShowGearLoadoutPressed(2);
    s.Scroll(1);
    ASSERT_EQ(s.itemName->text, "face 1");
    s.Land();

    EXPECT_EQ(s.data->selectedEyeWear, s.Item(LOT::EyeGear, 0));
    EXPECT_EQ(s.data->selectedHeadGear, s.Item(LOT::HeadGear, 0));  // as the catalogue began
    EXPECT_EQ(s.slots[0]->sprite, s.Item(LOT::EyeGear, 0)->image);
    EXPECT_FALSE(s.slots[2]->sprite);
    // The ignored Done marked nothing: the gloves are next, then the face again.
    EXPECT_EQ(s.header->text, kHeaders[1]);
    s.Done();
    EXPECT_EQ(s.header->text, kHeaders[2]);
}

// After "Try again" (or the grinding view's Back) no category is open: the column says to pick
// a slot of the bar or to go on, the bar invites a tap, and Done goes on with the gear as it
// is, so no screen is left where every shown button does nothing.
TEST(UIManagerLoadout, WithNoCategoryOpenTheColumnSaysSoAndDoneGoesOnWithTheGear) {
    const char* kPrompt =
        "Tap an item in the bar above to change it, or press Done to grind with this gear.";
    struct Case {
        const char* name;
        bool viaWarning;  // back from the warning's grinding view rather than an outcome
    };
    for (Case c : {Case{"after an outcome", false}, Case{"back from grinding", true}}) {
        SCOPED_TRACE(c.name);
        UiScene s;
        s.ToGrinding();
        if (!c.viaWarning) s.ui->OnGameOver(AccidentType::HANDBREAK);
        s.ui->OnBackFromSimulationButtonPressed();
        EXPECT_EQ(s.header->text, kPrompt);
        EXPECT_FALSE(UiScene::Shown(s.popupPanel));
        EXPECT_FALSE(UiScene::Shown(&s.rpm->sceneObject()));
        EXPECT_TRUE(s.ShownCarousels().empty());
        EXPECT_TRUE(UiScene::Shown(s.barInvite));
        EXPECT_TRUE(s.done->IsInteractable());

        eng::LogCapture log;
        s.ui->OnDoneButtonPressed();
        EXPECT_EQ(s.selectedAnimation->SequenceCount(), 0u);  // nothing new confirmed
        EXPECT_TRUE(s.modelView->IsShown()) << "Done did not go on to the confirmation";
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    }

    // A slot of the bar opens its category, and the invitation goes.
    UiScene s;
    s.ToGrinding();
    s.ui->OnGameOver(AccidentType::HANDBREAK);
    s.ui->OnBackFromSimulationButtonPressed();
    s.ui->OnShowGearLoadoutPressed(1);
    EXPECT_EQ(s.header->text, kHeaders[1]);
    EXPECT_FALSE(UiScene::Shown(s.barInvite));
    EXPECT_EQ(s.ShownCarousels(), std::vector<LOT>{LOT::HandGear});
}

// Done waits, dimmed and taking no press, while its item flies; it takes presses again when the
// item has landed.
TEST(UIManagerLoadout, DoneShowsThatItWaitsWhileTheItemFlies) {
    UiScene s;
    s.ToLoadout();
    auto* image = s.done->Get<eng::ui::Image>();
    const float alpha = image->color.a;
    s.ui->OnDoneButtonPressed();
    ASSERT_GT(s.selectedAnimation->SequenceCount(), 0u);
    EXPECT_FALSE(s.done->IsInteractable());
    EXPECT_FALSE(s.ui->DoneApplies());
    EXPECT_LT(image->color.a, alpha);
    s.Land();
    EXPECT_TRUE(s.done->IsInteractable());
    EXPECT_TRUE(s.ui->DoneApplies());
    EXPECT_EQ(image->color.a, alpha);
}

TEST(UIManagerLoadout, ACategoryOutsideTheSevenOrNoItemInFrontConfirmsNothing) {
    UiScene s;
    s.ToLoadout();
    eng::LogCapture log;
    // A category value outside the seven opens nothing.
    s.ui->OnShowGearLoadoutPressed(9);
    EXPECT_TRUE(
        log.Contains("UIManager::OpenCategory(): no category 9; nothing "
                     "opened"));
    EXPECT_TRUE(UiScene::Shown(s.model));
    EXPECT_TRUE(s.ShownCarousels().empty());
    s.ui->OnScrollItemButtonPressed(1);  // no carousel is open either
    EXPECT_FALSE(s.AnyCarouselMoving());

    // A carousel whose items are all hidden has nothing in front; the item read before (an
    // apron) is not confirmed in its place.
    eng::Transform& faces = s.Carousel(LOT::HeadGear)->transform();
    for (eng::Transform* item : faces.Children())
        item->sceneObject().SetShown(false);
    s.ui->OnShowGearLoadoutPressed(0);
    s.ui->OnShowGearLoadoutPressed(2);
    EXPECT_TRUE(log.Contains("UIManager::OnItemSelected(): 'CarouselFaces' has no item in front"));
    s.ui->OnDoneButtonPressed();
    EXPECT_TRUE(
        log.Contains("UIManager::OnDoneButtonPressed(): no item in front of the open "
                     "carousel; nothing confirmed"));
    EXPECT_EQ(s.selectedAnimation->SequenceCount(), 0u);
}

TEST(UIManagerLoadout, TheGrinderSpeedComesFromTheSliderAndItsDoneStoresNoCarouselItem) {
    UiScene s;
    s.ToLoadout();
    s.Scroll(1);  // apron 1 in front, not confirmed
    s.ui->OnShowGearLoadoutPressed(5);
    EXPECT_EQ(s.data->selectedGrinder, s.Item(LOT::Grinder, 0));

    // The slider chooses at once, before Done.
    s.slider->SetValue(2);
    EXPECT_EQ(s.data->selectedGrinder, s.Item(LOT::Grinder, 2));
    EXPECT_EQ(s.speed->text, SpeedText(12000));
    // The arrows turn nothing here.
    s.ui->OnScrollItemButtonPressed(1);
    EXPECT_FALSE(s.AnyCarouselMoving());

    s.ui->OnDoneButtonPressed();
    EXPECT_EQ(s.data->selectedEyeWear, s.Item(LOT::EyeGear, 0));
    EXPECT_EQ(s.header->text, kHeaders[0]);  // the apron is still to be confirmed
}

TEST(UIManagerLoadout, ABoundSliderChoosesTheGrinderAtItsTruncatedValue) {
    UiScene s;
    s.ToLoadout();
    auto* loose = s.world().Create("Loose")->Add<eng::ui::Slider>();
    loose->SetRange(0, 5);
    loose->SetValue(1.7f);
    const std::string label = s.speed->text;
    s.ui->OnRPMValueChanged(loose);
    EXPECT_EQ(s.data->selectedGrinder, s.Item(LOT::Grinder, 1));
    EXPECT_EQ(s.speed->text, label);  // the label is left alone

    eng::LogCapture log;
    loose->SetValue(4);
    s.ui->OnRPMValueChanged(loose);
    EXPECT_EQ(s.data->selectedGrinder, s.Item(LOT::Grinder, 1));
    EXPECT_TRUE(
        log.Contains("UIManager::OnRPMValueChanged(): RPM step 4 has no grinder (3 "
                     "grinders); the grinder is unchanged"));

    // The speed selector's own step is checked the same way.
    s.rpm->value = 7;
    s.ui->OnShowGearLoadoutPressed(5);
    EXPECT_EQ(s.data->selectedGrinder, s.Item(LOT::Grinder, 1));
    EXPECT_TRUE(log.Contains("UIManager::OpenCategory(): RPM step 7 has no grinder"));
}

TEST(UIManagerLoadout, TheModelWearsWhatIsConfirmedAndTheOpenCategorysFrontItem) {
    UiScene s;
    s.Step();
    // The scene's look: apron 2, face 0, pose node 0, glove variant 2 in every pose.
    ASSERT_EQ(s.ApronShown(), 2);
    s.ToLoadout();
    EXPECT_EQ(s.ApronShown(), 0);  // the open category's front item
    s.Scroll(1);
    EXPECT_EQ(s.ApronShown(), 1);

    s.ui->OnShowGearLoadoutPressed(1);
    EXPECT_EQ(s.ApronShown(), 2);  // never confirmed: back to the scene's
    for (int node = 0; node < 4; ++node)
        EXPECT_EQ(s.GlovesShown(node), 0) << node;

    s.ui->OnShowGearLoadoutPressed(0);  // its carousel still stands at item 1
    EXPECT_EQ(s.ApronShown(), 1);
    EXPECT_EQ(s.GlovesShown(3), 2);
    s.Done();  // apron 1; the gloves open next
    EXPECT_EQ(s.ApronShown(), 1);
    s.Scroll(1);
    s.Done();  // gloves 1
    for (int node = 0; node < 4; ++node)
        EXPECT_EQ(s.GlovesShown(node), 1) << node;

    s.ui->OnShowGearLoadoutPressed(6);
    EXPECT_EQ(s.PoseShown(), 1);  // grip 0 is pose node 1
    s.Scroll(1);
    EXPECT_EQ(s.PoseShown(), 2);
    EXPECT_EQ(s.GlovesShown(2), 1);  // the chosen gloves in the new pose

    s.ui->OnShowGearLoadoutPressed(2);
    EXPECT_EQ(s.PoseShown(), 0);  // no grip confirmed yet
    EXPECT_EQ(s.ApronShown(), 1);
    EXPECT_EQ(s.FaceShown(), 0);
}

TEST(UIManagerLoadout, AModelWithoutItsVariantsIsLoggedAndLeftAlone) {
    UiScene s;
    s.ToLoadout();
    s.world().scene().Destroy(&s.model->transform().Child(3)->sceneObject());
    s.world().scene().Destroy(&s.model->transform().Child(1)->Child(2)->sceneObject());
    s.Step();
    eng::LogCapture log;
    s.ui->OnShowGearLoadoutPressed(1);
    EXPECT_TRUE(log.Contains("UIManager::ChangeModelLook(): the model has no child 3 (poses)"));
    s.ui->OnShowGearLoadoutPressed(0);
    s.Scroll(1);
    s.Scroll(1);  // apron 2 has no variant left
    EXPECT_EQ(s.itemName->text, "apron 2");
    EXPECT_TRUE(log.Contains("UIManager::ChangeModelLook(): the model has no variant 2 of aprons"));
    EXPECT_EQ(s.ApronShown(), 1);
}

TEST(UIManagerLoadout, LabelsWrittenHereFollowALanguageChange) {
    UiScene s;
    s.ToLoadout();
    s.languages->OnClickLanguageButton("German");
    EXPECT_EQ(s.header->text, "de:Please select an apron");
    EXPECT_EQ(s.itemName->text, "de:apron 0");
    EXPECT_EQ(s.itemDescription->text, "de:apron 0 about");

    s.ui->OnShowGearLoadoutPressed(5);
    s.languages->OnClickLanguageButton("English");
    EXPECT_EQ(s.header->text, "loadoutHeader");
    EXPECT_EQ(s.speed->text, SpeedText(8000));
    s.languages->OnClickLanguageButton("German");
    // The figure takes the language's grouping and unit too.
    EXPECT_EQ(
        s.speed->text,
        "de:Try to ensure that the RPM setting on the grinder is less than the RPM tolerance "
        "of the disc.\nGrinding Speed\n<size=72><color=teal>8.000</color></size><color=teal> de:"
        "RPM</color>");
}

TEST(UIManagerLoadout, OnlyTheOpenCarouselSpeaksForTheLoadout) {
    UiScene s;
    s.ToLoadout();
    s.ui->OnShowGearLoadoutPressed(1);
    ASSERT_EQ(s.itemName->text, "gloves 0");
    eng::LogCapture log;
    // The hidden apron ring finishing a turn late.
    s.Carousel(LOT::EyeGear)->OnValueChanged.Raise();
    EXPECT_EQ(s.itemName->text, "gloves 0");
    EXPECT_EQ(s.ApronShown(), 2);
    EXPECT_TRUE(
        log.Contains("UIManager::OnItemSelected(): a carousel that is not open reported; ignored"));
}

// The speed's slot in the bar shows the confirmed speed: the figure over its unit, as each
// language writes them in the grinder's name.
TEST(UIManagerLoadout, TheSpeedSlotShowsTheConfirmedSpeedInTheLanguagesWriting) {
    struct Case {
        const char* name;
        const char* slot;
    };
    for (Case c : {
             Case{"Speed 4: 9,500 RPM", "9,500\nRPM"},
             Case{"Stufe 4: 9.500\u00a0U/min", "9.500\nU/min"},
             Case{"Vitesse 4\u00a0: 9\u00a0500\u00a0tr/min", "9\u00a0500\ntr/min"},
             Case{"Velocidad 4: 9500\u00a0rpm", "9500\nrpm"},
             Case{"Скорость 5: 11\u202f500\u00a0об/мин", "11\u202f500\nоб/мин"},
             Case{"no colon at all", "no colon at all"},
             Case{"Speed:", "\n"},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UIManager::SpeedSlotText(c.name), c.slot);
    }

    UiScene s;
    s.ToLoadout();
    for (int c = 0; c < 5; ++c)
        s.Done();
    EXPECT_EQ(s.speedSlot->text, "");  // the speed is set, not yet confirmed
    s.ui->OnRPMValueChanged(s.slider);
    s.slider->SetValue(2);
    s.ui->OnDoneButtonPressed();
    EXPECT_EQ(s.speedSlot->text, UIManager::SpeedSlotText(s.data->selectedGrinder->name));
    EXPECT_FALSE(s.speedSlot->text.empty());
}

// The language popup never outlives its screen, and the 3D button's hint shows only while the
// button waits at the loadout view.
TEST(UIManagerLoadout, AChangeOfScreenClosesTheLanguagePopupAndTheHintFollowsTheButton) {
    UiScene s;
    s.ToStart();
    s.ui->OnPlayButtonPressed();
    EXPECT_FALSE(UiScene::Shown(s.buttonHint));  // still on the way
    s.languagePopup->SetShown(true);
    s.ui->DisplayIntro1();  // arrived: the button waits
    EXPECT_TRUE(UiScene::Shown(s.buttonHint));
    EXPECT_TRUE(UiScene::Shown(s.languagePopup));  // the same screen
    s.ui->DisplayIntro3();
    EXPECT_FALSE(UiScene::Shown(s.buttonHint));
    EXPECT_FALSE(UiScene::Shown(s.languagePopup));
    s.languagePopup->SetShown(true);
    s.ClickIntro(0);
    EXPECT_FALSE(UiScene::Shown(s.languagePopup));
}
