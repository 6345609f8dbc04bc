// The warning dialog with its overlays and cleared categories, its two answers, and the outcome
// screen's title, text and picture for every outcome.

#include <gtest/gtest.h>

#include "UIManagerTestKit.h"
#include "engine/core/Log.h"

using AT = AccidentType;
using uimtest::LOT;
using uimtest::UiScene;

namespace {

// The tests compare these dialog texts character for character with the label, so any change of
// wording has to be made here and in the game's texts together. Each constant is a single problem
// without the blank line that follows it in the dialog.
const std::string kDisc =
    "Your disk might break!\nWould you like to substitute a disc with higher rpm tolerance?";
const std::string kFace =
    "Your face is not properly protected!\nWould you like to put on stronger head gear?";
const std::string kHand = "Your hand is unprotected!\nWould you like to put on better gloves?";
const std::string kGrip =
    "You are gripping the grinder dangerously!\nWould you like to change your grip?";
const std::string kApron =
    "You are not wearing an apron suitable for grinding!\nWould like to wear a better apron?";

// The success and lesson texts are kept apart from the warning texts above because the outcome
// screen shows one of them per page, while the dialog joins its problems into one message.
const std::string kSuccess = "You have learned to use the Angle Grinder safely!\nWell Done!";
const std::string kHearing =
    "On a real job, also wear hearing protection, and a dust mask where grinding raises dust.";
const std::string kGripLesson =
    "You were gripping the grinder incorrectly. Ensure that your hands are placed on the handles "
    "and away from the disc.";
const std::string kDiscLesson =
    "The grinding disc You were using had a lower RPM tolerance than the rpm rating of the "
    "grinder, causing it to break off. Please try again.";
const std::string kFaceLesson =
    "You weren't wearing sufficient face protection. Don't forget to protect your face while "
    "grinding. Please try again.";
const std::string kHandLesson = "Don't forget wear gloves to protect your hands while grinding!";
const std::string kBodyLesson =
    "You weren't wearing a protective apron. Don't forget to protect your body while grinding.";

// The success's note on a disc rated below the grinder's top speed, its numbers filled in.
std::string LowDiscNote(const std::string& disc, const std::string& top) {
    // The numbers come in already written, so the caller picks the grouping: "9,000" and "12,000"
    // for English, "9.000" and "12.000" for German.
    return "Safe this time, but this disc must not go on this grinder: it is rated for " + disc +
           " RPM and the grinder can run at " + top +
           " RPM. Always fit a disc rated at least the top speed marked on the grinder.";
}

// The overlay sprites by overlay index: "alert", "plain", or "" for none.
std::vector<std::string> OverlaySprites(const UiScene& s) {
    // The result has one entry per overlay, in index order, so a whole row can be compared at
    // once. An overlay without a sprite still gets an empty entry, which keeps the later indices
    // in place.
    std::vector<std::string> out;
    for (eng::SceneObject* o : s.overlays) {
        const auto& sprite = o->Get<eng::ui::Image>()->sprite;
        out.push_back(sprite ? sprite->name : "");
    }
    return out;
}

std::vector<bool> Pulsing(const UiScene& s) {
    // This reads the animation flag rather than the picture, so a test can tell an overlay that
    // pulses from one that merely shows the alert sprite.
    std::vector<bool> out;
    for (FadeinFadeOut* f : s.pulses)
        out.push_back(f->isAnim);
    return out;
}

}  // namespace

TEST(UIManagerWarning, AWarningListsItsProblemsInTableOrderAndLightsTheirOverlays) {
    UiScene s;
    s.ToGrinding();
    // The grip is passed before the hand on purpose. The message below has the hand first, which
    // proves that the dialog follows its own order and not the caller's.
    s.ui->ShowWarning({AT::GRIPBREAK, AT::HANDBREAK});
    EXPECT_TRUE(UiScene::Shown(&s.warning->sceneObject()));
    EXPECT_EQ(UIManager::title(), "Warning!");
    EXPECT_EQ(s.warning->title->text, "Warning!");
    // Every problem is followed by a blank line, the last one too, so the text ends in two line
    // breaks.
    EXPECT_EQ(s.warning->message->text, kHand + "\n\n" + kGrip + "\n\n");
    for (eng::SceneObject* o : s.overlays)
        EXPECT_TRUE(UiScene::Shown(o)) << o->name;
    // The hand is overlay 1 and the grip overlay 4. Overlay numbers are not category numbers
    // throughout: the pose is category 6 in the loadout but overlay 4 here. The overlays without a
    // problem still change, to the plain picture.
    EXPECT_EQ(OverlaySprites(s),
              (std::vector<std::string>{"plain", "alert", "plain", "plain", "alert"}));
    EXPECT_EQ(Pulsing(s), (std::vector<bool>{false, true, false, false, true}));
    // The pulse needs a step before it shows. After it the hand's overlay has faded below full
    // alpha, while overlay 0, which has no problem, must stay at exactly 1.
    s.Step();
    EXPECT_LT(s.overlays[1]->Get<eng::ui::Image>()->color.a, 1.0f);
    EXPECT_EQ(s.overlays[0]->Get<eng::ui::Image>()->color.a, 1.0f);
    EXPECT_TRUE(UiScene::Shown(s.hud));

    // Both lists are again checked against the fixed order: body, disc, face comes out as disc,
    // face, apron. The expected texts leave out the closing blank line, which the check in the
    // loop adds.
    const std::pair<std::vector<AT>, std::string> messages[] = {
        {{AT::BODYBREAK, AT::DISCBREAK, AT::FACEBREAK}, kDisc + "\n\n" + kFace + "\n\n" + kApron},
        {{AT::HANDBREAK, AT::BODYBREAK}, kHand + "\n\n" + kApron},
    };
    for (const auto& [kinds, text] : messages) {
        SCOPED_TRACE(text);
        // Answer 1 closes the dialog that is still open from the previous warning and resumes the
        // grinding, so each new warning starts from the same state.
        s.ClickWarning(1);
        s.ui->ShowWarning(kinds);
        EXPECT_EQ(s.warning->message->text, text + "\n\n");
    }
}

TEST(UIManagerWarning, ChangingGearOpensTheLastAccidentsCategoryAndAsksForTheWarnedOnesAgain) {
    UiScene s;
    s.ToGrinding();
    s.ui->ShowWarning({AT::GRIPBREAK, AT::HANDBREAK});
    // Reaching the grinding has already made calls on the director. They are dropped so that the
    // list below holds only what the answer itself causes.
    s.director->calls.clear();
    s.ClickWarning(0);
    EXPECT_EQ(s.director->CallNames(), (std::vector<std::string>{"Reset"}));
    EXPECT_FALSE(UiScene::Shown(&s.warning->sceneObject()));
    EXPECT_FALSE(UiScene::Shown(s.hud));
    EXPECT_TRUE(UiScene::Shown(s.loadout));
    // The list's order decides: the gloves come last and stay open.
    EXPECT_EQ(s.ShownCarousels(), std::vector<LOT>{LOT::HandGear});

    // Confirming the gloves leads to the grip and not to the face or the disc, because only the
    // categories named in the warning lost their confirmation.
    s.Done();  // the gloves again: their overlay goes, the grip is next
    EXPECT_FALSE(UiScene::Shown(s.overlays[1]));
    EXPECT_EQ(s.ShownCarousels(), std::vector<LOT>{LOT::Pose});
    s.Done();
    EXPECT_FALSE(UiScene::Shown(s.overlays[4]));
    // The grip was the last category still open, so the confirmation view follows at once. Had the
    // warning cleared more than its own two categories, another carousel would be showing here.
    EXPECT_TRUE(UiScene::Shown(s.modelView));
    // The others stay up until their category is confirmed again.
    for (int i : {0, 2, 3})
        EXPECT_TRUE(UiScene::Shown(s.overlays[static_cast<size_t>(i)])) << i;
}

TEST(UIManagerWarning, CarryingOnResumesTheGrindingAndOtherButtonsDoNothing) {
    UiScene s;
    s.ToGrinding();
    s.ui->ShowWarning({AT::DISCBREAK});
    s.director->calls.clear();
    // Index 2 is neither answer. The dialog has to stay open and the director must hear nothing,
    // or a stray index would count as a decision.
    s.ClickWarning(2);
    EXPECT_TRUE(UiScene::Shown(&s.warning->sceneObject()));
    EXPECT_TRUE(s.director->calls.empty());
    s.ClickWarning(1);
    EXPECT_FALSE(UiScene::Shown(&s.warning->sceneObject()));
    EXPECT_TRUE(UiScene::Shown(s.hud));
    EXPECT_EQ(s.director->CallNames(), (std::vector<std::string>{"OnPlayerIgnoredWarning"}));
    // The disc stays unconfirmed: after the outcome and back, the disc is asked for again.
    s.ui->OnGameOver(AT::DISCBREAK);
    s.ui->OnBackFromSimulationButtonPressed();
    s.ui->OnShowGearLoadoutPressed(0);
    // The apron is confirmed here only to make the loadout look for the next unconfirmed category.
    // Gloves and face are passed over as still confirmed, so the disc opens.
    s.Done();
    EXPECT_EQ(s.ShownCarousels(), std::vector<LOT>{LOT::GrinderDisc});
}

TEST(UIManagerWarning, ASafeLoadoutShowsThePlainOverlaysAndNoDialog) {
    UiScene s;
    s.ToGrinding();
    // NONE is a list with one entry, not an empty list. It must not count as a problem: the
    // overlays still get their plain picture, but none pulses and the dialog stays shut.
    s.ui->ShowWarning({AT::NONE});
    EXPECT_FALSE(UiScene::Shown(&s.warning->sceneObject()));
    EXPECT_EQ(OverlaySprites(s),
              (std::vector<std::string>{"plain", "plain", "plain", "plain", "plain"}));
    EXPECT_EQ(Pulsing(s), (std::vector<bool>(5, false)));
}

TEST(UIManagerWarning, TheAnswerUsesItsOwnCopyOfTheAccidents) {
    UiScene s;
    s.ToGrinding();
    std::vector<AT> kinds{AT::DISCBREAK, AT::FACEBREAK};
    s.ui->ShowWarning(kinds);
    // The caller's list changes while the dialog is open. If the dialog held a reference, the
    // answer would open the grip; with its own copy it opens the face, the last entry of the list
    // as it was shown.
    kinds = {AT::GRIPBREAK};
    s.ClickWarning(0);
    EXPECT_EQ(s.ShownCarousels(), std::vector<LOT>{LOT::HeadGear});
}

TEST(UIManagerWarning, AWarningShownAgainFromItsOwnAnswerKeepsBothIntact) {
    UiScene s;
    s.ToGrinding();
    // The first warning is answered while the hook below raises a second one from inside that
    // answer. The dialog must therefore be closed before the director is called: closing it
    // afterwards would hide the new warning, and clearing the list afterwards would lose its
    // problems.
    s.ui->ShowWarning({AT::FACEBREAK});
    // The director warns again at once when told to carry on.
    s.director->onCall = [&](const std::string& name) {
        if (name == "OnPlayerIgnoredWarning") s.ui->ShowWarning({AT::HANDBREAK, AT::GRIPBREAK});
    };
    s.ClickWarning(1);
    // The hook is removed so that the next answer is handled without another warning cutting in.
    s.director->onCall = nullptr;
    EXPECT_TRUE(UiScene::Shown(&s.warning->sceneObject()));
    EXPECT_EQ(s.warning->message->text, kHand + "\n\n" + kGrip + "\n\n");
    s.ClickWarning(0);  // the new list: gloves, then the grip left open
    EXPECT_EQ(s.ShownCarousels(), std::vector<LOT>{LOT::Pose});
}

TEST(UIManagerWarning, MissingOverlaysAndSpritesAreLoggedAndSkipped) {
    UiScene s;
    // Three kinds of gap are set up: overlay 4 lies past the end of the shortened list, overlay 1
    // is inside it but null, and only sprite 0 is left, so the plain picture, sprite 1, is gone.
    s.ui->overLay.resize(3);
    s.ui->overLay[1] = nullptr;
    s.ui->overLaySprites.resize(1);
    s.ToGrinding();
    eng::LogCapture log;
    s.ui->ShowWarning({AT::GRIPBREAK, AT::HANDBREAK});
    EXPECT_TRUE(log.Contains("UIManager::ShowOverlay(): no overlay 1"));
    EXPECT_TRUE(log.Contains("UIManager::ShowOverlay(): no overlay 4"));
    EXPECT_TRUE(
        log.Contains("UIManager::ShowOverlay(): no overlay sprite 1; overlay 0 keeps its picture"));
    // A missing sprite costs only the picture. The overlay itself is still shown, and the dialog
    // opens in spite of all the gaps.
    EXPECT_TRUE(UiScene::Shown(s.overlays[0]));
    EXPECT_TRUE(UiScene::Shown(&s.warning->sceneObject()));
}

TEST(UIManagerWarning, AWarningOrOutcomeAfterThePlayerLeftIsIgnored) {
    UiScene s;
    s.ToGrinding();
    s.ui->OnBackFromSimulationButtonPressed();
    eng::LogCapture log;
    s.ui->ShowWarning({AT::HANDBREAK});
    EXPECT_FALSE(UiScene::Shown(&s.warning->sceneObject()));
    EXPECT_FALSE(UiScene::Shown(s.overlays[1]));
    EXPECT_TRUE(log.Contains("UIManager::ShowWarning(): ignored on the loadout screen"));

    s.ui->OnShowGearLoadoutPressed(0);
    s.ConfirmAll();
    s.Step(31);
    s.ui->OnClickModelConfirm();
    // Going back to the start screen takes time. Until the director reports its arrival the screen
    // counts as returning, which is the state the late outcome below runs into.
    s.ui->OnBackFromSimulationButtonPressedToStartScreen();
    // The count is taken just before the late outcome, so the check shows that an ignored outcome
    // sends no timing either.
    const size_t hits = s.analytics->Hits().size();
    s.ui->OnGameOver(AT::HANDBREAK);
    EXPECT_FALSE(UiScene::Shown(s.accident));
    EXPECT_EQ(s.analytics->Hits().size(), hits);
    EXPECT_TRUE(log.Contains("UIManager::OnGameOver(): ignored on the returning screen"));
}

TEST(UIManagerOutcome, EachOutcomeShowsItsTitleTextAndPicture) {
    struct Case {
        AT option;
        int draw;  // the picture draw, for the disc
        const char* title;
        std::string text;
        const char* picture;
    };
    const Case cases[] = {
        // The scene's first disc (9,000) is rated below the grinder's top speed (12,000): that
        // note is the success's first page.
        {AT::NONE, 0, "Good Job!", LowDiscNote("9,000", "12,000"), "success"},
        {AT::DISCBREAK, 0, "Oops! The disc broke!",
         "The grinding disc You were using had a lower RPM tolerance than the rpm rating of the "
         "grinder, causing it to break off. Please try again.",
         "facebreak"},
        {AT::DISCBREAK, 1, "Oops! The disc broke!",
         "The grinding disc You were using had a lower RPM tolerance than the rpm rating of the "
         "grinder, causing it to break off. Please try again.",
         "handbreak"},
        {AT::HANDBREAK, 0, "Oops!",
         "Don't forget wear gloves to protect your hands while grinding!", "handbreak"},
        {AT::FACEBREAK, 0, "Oops!",
         "You weren't wearing sufficient face protection. Don't forget to protect your face while "
         "grinding. Please try again.",
         "facebreak"},
        {AT::BODYBREAK, 0, "Oops!",
         "You weren't wearing a protective apron. Don't forget to protect your body while "
         "grinding.",
         "handbreak"},
        {AT::GRIPBREAK, 0, "Oops!",
         "You were gripping the grinder incorrectly. Ensure that your hands are placed on the "
         "handles and away from the disc.",
         "handbreak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + c.picture);
        // Each case gets a fresh scene, because outcomes of the same attempt add pages and the
        // later cases would otherwise not start on a single one.
        UiScene s;
        s.ToGrinding();
        // The fixed draw replaces chance. Only the broken disc depends on it: 0 gives the face
        // picture and 1 the hand picture, which is why that outcome is listed twice.
        s.device->draws = {c.draw};
        s.analytics->Clear();
        s.ui->OnGameOver(c.option);
        EXPECT_TRUE(UiScene::Shown(s.accident));
        EXPECT_FALSE(UiScene::Shown(s.hud));
        EXPECT_EQ(s.accidentName->text, c.title);
        EXPECT_EQ(s.accidentDescription->text, c.text);
        ASSERT_TRUE(s.accidentImage->sprite);
        EXPECT_EQ(s.accidentImage->sprite->name, c.picture);
        ASSERT_EQ(s.analytics->Hits().size(), 1u);
        EXPECT_EQ(s.analytics->Hits()[0].type, eng::AnalyticsHit::Type::Timing);
    }
}

// The pages as the arrows show them, first to last (the page shown is left as it was).
std::vector<std::string> PageTexts(UiScene& s) {
    std::vector<std::string> out;
    // The page on screen is remembered, since reading the labels means turning the pages for real.
    // Going back that many times reaches the first page.
    const size_t shown = s.ui->OutcomePage();
    for (size_t i = 0; i < shown; ++i)
        s.ui->OnOutcomePage(-1);
    for (size_t i = 0; i < s.ui->OutcomePages(); ++i) {
        out.push_back(s.accidentName->text + " | " + s.accidentDescription->text + " | " +
                      s.accidentImage->sprite->name + " | " + s.outcomePageNumber->text);
        s.ui->OnOutcomePage(1);
    }
    // The last press of the loop above has no effect at the end, so the last page is showing now.
    // With three pages and page 0 remembered, this goes back twice.
    while (s.ui->OutcomePage() > shown)
        s.ui->OnOutcomePage(-1);
    return out;
}

TEST(UIManagerOutcome, ASuccessPagesThroughTheDiscNoteThePraiseAndHearingProtection) {
    UiScene s;
    s.ToGrinding();
    s.ui->OnGameOver(AT::NONE);
    // The disc note comes first because the scene's disc is rated 9,000 and the grinder reaches
    // 12,000. The praise and the advice on hearing follow for any success.
    EXPECT_EQ(PageTexts(s),
              (std::vector<std::string>{
                  "Good Job! | " + LowDiscNote("9,000", "12,000") + " | success | 1 / 3",
                  "Good Job! | " + kSuccess + " | success | 2 / 3",
                  "Good Job! | " + kHearing + " | success | 3 / 3"}));
    EXPECT_TRUE(s.outcomePrevious->sceneObject().IsShown());
    // At an end the arrow stays visible but takes no press. It is hidden only when there is a
    // single page.
    EXPECT_FALSE(s.outcomePrevious->interactable);  // on the first page
    EXPECT_TRUE(s.outcomeNext->interactable);
}

TEST(UIManagerOutcome, ASuccessOnADiscRatedForTheTopSpeedNeedsNoDiscNote) {
    // Rated 13,000 and 12,000, the top speed itself: no note; 11,000 below it: the note.
    const std::pair<size_t, bool> cases[] = {{2, false}, {1, true}};
    for (const auto& [disc, note] : cases) {
        SCOPED_TRACE(disc);
        UiScene s;
        // The rating is set to exactly the top speed to test the boundary: 12,000 against 12,000
        // gives no note, while disc 1 with 11,000 does. Only a rating strictly below the top speed
        // counts.
        s.data->grinderDiscInfos[2].rpm = 12000;
        s.ToGrinding();
        // The disc is exchanged directly in the data after the loadout is done, so the note has to
        // be worked out from the disc selected when the outcome arrives.
        s.data->selectedGrinderDisc = &s.data->grinderDiscInfos[disc];
        s.ui->OnGameOver(AT::NONE);
        EXPECT_EQ(s.ui->OutcomePages(), note ? 3u : 2u);
        EXPECT_EQ(s.accidentDescription->text, note ? LowDiscNote("11,000", "12,000") : kSuccess);
    }
}

TEST(UIManagerOutcome, EveryLessonOfAnAttemptIsAPageInRuleOrderAndTheLastStaysOnScreen) {
    UiScene s;
    s.ToGrinding();
    s.device->draws = {1};  // the disc's picture: the hand
    for (AT kind : {AT::GRIPBREAK, AT::DISCBREAK, AT::FACEBREAK, AT::HANDBREAK, AT::BODYBREAK})
        s.ui->OnGameOver(kind);
    // Pages count from 0, so 4 is the fifth. Each new lesson brings its own page to the front,
    // while the label shown to the player counts from 1.
    EXPECT_EQ(s.ui->OutcomePage(), 4u);
    EXPECT_EQ(s.accidentDescription->text, kBodyLesson);
    EXPECT_EQ(PageTexts(s), (std::vector<std::string>{
                                "Oops! | " + kGripLesson + " | handbreak | 1 / 5",
                                "Oops! The disc broke! | " + kDiscLesson + " | handbreak | 2 / 5",
                                "Oops! | " + kFaceLesson + " | facebreak | 3 / 5",
                                "Oops! | " + kHandLesson + " | handbreak | 4 / 5",
                                "Oops! | " + kBodyLesson + " | handbreak | 5 / 5"}));
    // Nothing past the ends.
    s.ui->OnOutcomePage(1);
    // A press past the last page neither wraps round to the first nor moves the index out of
    // range.
    EXPECT_EQ(s.ui->OutcomePage(), 4u);
    EXPECT_FALSE(s.outcomeNext->interactable);

    // The next attempt's outcome starts afresh, one page and no arrows.
    s.ui->OnBackFromSimulationButtonPressed();
    s.ui->OnShowGearLoadoutPressed(0);
    // The whole way through the loadout is needed, because an outcome is accepted only while
    // grinding and would be ignored on the loadout screen.
    s.ConfirmAll();
    s.Step(31);
    s.ui->OnClickModelConfirm();
    s.ui->OnGameOver(AT::HANDBREAK);
    EXPECT_EQ(s.accidentDescription->text, kHandLesson);
    // One page instead of six shows that the five lessons of the earlier attempt were dropped when
    // the new one began.
    EXPECT_EQ(s.ui->OutcomePages(), 1u);
    EXPECT_FALSE(s.outcomePrevious->sceneObject().IsShown());
    EXPECT_FALSE(s.outcomePageNumber->sceneObject().IsShown());
}

TEST(UIManagerOutcome, OutcomesInARowLeaveTheLastOneWithOneTimingHitEach) {
    UiScene s;
    s.ToGrinding();
    s.analytics->Clear();
    s.ui->OnGameOver(AT::FACEBREAK);
    s.Step(30);
    s.ui->OnGameOver(AT::HANDBREAK);
    EXPECT_EQ(s.accidentName->text, "Oops!");
    EXPECT_EQ(s.accidentDescription->text, kHandLesson);
    EXPECT_EQ(s.ui->OutcomePages(), 2u);
    EXPECT_EQ(s.accidentImage->sprite->name, "handbreak");
    ASSERT_EQ(s.analytics->Hits().size(), 2u);
    // Thirty steps pass between the two outcomes, yet both hits carry the same value, so the time
    // reported must not run on while the outcome screen is open.
    EXPECT_EQ(s.analytics->Hits()[0].value, s.analytics->Hits()[1].value);

    // An outcome outside the table leaves the screen as it was, still shown and timed.
    eng::LogCapture log;
    // The value 9 has no entry in the outcome table. Title and picture stay those of the hand, but
    // a third timing hit is still sent.
    s.ui->OnGameOver(static_cast<AT>(9));
    EXPECT_EQ(s.accidentImage->sprite->name, "handbreak");
    EXPECT_EQ(s.accidentName->text, "Oops!");
    EXPECT_EQ(s.analytics->Hits().size(), 3u);
    EXPECT_TRUE(log.Contains("UIManager::OnGameOver(): no outcome 9; the screen keeps its texts"));
}

TEST(UIManagerOutcome, OutcomeAndDialogTextsFollowALanguageChange) {
    UiScene s;
    s.ToGrinding();
    s.ui->ShowWarning({AT::HANDBREAK});
    s.languages->OnClickLanguageButton("German");
    EXPECT_EQ(s.warning->title->text, "de:Warning!");
    // The prefix stands once, before the sentence, so the sentence is translated on its own and
    // the blank line is added afterwards.
    EXPECT_EQ(s.warning->message->text, "de:" + kHand + "\n\n");

    s.ClickWarning(1);
    s.ui->OnGameOver(AT::NONE);
    s.languages->OnClickLanguageButton("English");
    EXPECT_EQ(s.accidentName->text, "Good Job!");
    s.languages->OnClickLanguageButton("German");
    EXPECT_EQ(s.accidentName->text, "de:Good Job!");
    // The numbers are written anew for the language as well: 9,000 becomes 9.000. Translating the
    // finished English sentence would have kept the commas.
    EXPECT_EQ(s.accidentDescription->text, "de:" + LowDiscNote("9.000", "12.000"));
    // Turning the page after the change shows that a page not on screen at the time also comes up
    // in the new language.
    s.ui->OnOutcomePage(1);
    EXPECT_EQ(s.accidentDescription->text, "de:" + kSuccess);
}
