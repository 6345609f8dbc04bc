// The screen controller's flow: the splash's frames, the language at start-up, the loadout's
// layout by screen shape, the start screen and the intro, the ways back, the play time and the
// analytics hits in their order, and the calls that mean nothing where they come.

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "UIManagerTestKit.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "game/audio/AudioManager.h"
#include "game/localization/Localization.h"
#include "support/Near.h"

using eng::Vec3;
using test::Near;
using uimtest::UiScene;

namespace {

// Gives the names in the order the director was called, so comparing the whole list checks order
// and count together.
std::vector<std::string> Calls(const UiScene& s) {
    return s.director->CallNames();
}

}  // namespace

TEST(UIManagerFlow, TheSplashLasts241FramesAndItsFillCreepsOnlyOnHighDraws) {
    // The splash counts frames, not seconds: the same 240 frames take 4 seconds at the first step
    // and 60 at the second, and the expectations do not change.
    for (float dt : {1.0f / 60.0f, 0.25f}) {
        SCOPED_TRACE("dt " + std::to_string(dt));
        uimtest::Options o;
        o.dt = dt;
        UiScene s(o);
        // Every third draw is high, the others sit at or below the bar (0.6 itself included).
        for (int i = 0; i <= 200; ++i)
            s.device->values.push_back(i % 3 == 0 ? 0.61f : (i % 3 == 1 ? 0.6f : 0.1f));

        // Frame k has run the steps up to k (the first inside the start call).
        float last = 0;
        for (int frame = 1; frame <= 240; ++frame) {
            s.Step();
            ASSERT_TRUE(UiScene::Shown(s.splash)) << frame;
            ASSERT_FALSE(UiScene::Shown(s.start)) << frame;
            const int c = frame;
            // Up to frame 200 the bar moves only on a high draw, and then jumps to where the frame
            // count stands: 3/240 at frame 3, held through 4 and 5, 6/240 at frame 6. The last
            // high draw is at 198, so 199 and 200 hold 198/240; from 201 on it follows each frame
            // without a draw.
            const float expected = c <= 200 ? (c % 3 == 0 ? c / 240.0f : last) : c / 240.0f;
            ASSERT_FLOAT_EQ(s.fill->FillAmount(), expected) << "frame " << frame;
            last = s.fill->FillAmount();
        }
        EXPECT_FLOAT_EQ(s.fill->FillAmount(), 1.0f);
        // The bar is full at frame 240, but the start screen comes one frame later, which makes
        // the 241.
        s.Step();
        EXPECT_FALSE(UiScene::Shown(s.splash));
        EXPECT_TRUE(UiScene::Shown(s.start));
    }
}

// Art still being made behind the splash holds its bar back, and the start screen waits for
// the whole of it; the draws and the frames are the creep's all the same.
TEST(UIManagerFlow, TheSplashsBarNeverRunsAheadOfTheArt) {
    UiScene s;
    for (int i = 0; i <= 200; ++i)
        s.device->values.push_back(0.9f);  // the creep would follow every frame
    eng::AssetRegistry& art = eng::AssetRegistry::Current();
    // Each entry holds the made share of the art until the given frame. At frame 20 the creep
    // alone would be at 20/240, about 0.083, so 0.05 holds it back; at frame 60 it is at 0.25,
    // under the 0.5 made.
    struct Step {
        int until;
        float made;
    } steps[] = {{20, 0.05f}, {60, 0.5f}, {120, 1.0f}};
    int frame = 0;
    for (const Step& step : steps) {
        art.SetMade(step.made);
        // The frame count runs on across the entries, because the creep goes on counting while the
        // bar is held.
        for (; frame < step.until; ++frame) {
            s.Step();
            ASSERT_LE(s.fill->FillAmount(), step.made) << frame;
            // With the art whole the bar is the creep's again at once.
            if (step.made == 1.0f) {
                // The frame variable is raised only after this check, so the step just run is
                // frame + 1. The first of these, 61/240, shows that the held frames were not lost.
                ASSERT_FLOAT_EQ(s.fill->FillAmount(), (frame + 1) / 240.0f) << frame;
            }
        }
    }
    EXPECT_NEAR(s.fill->FillAmount(), 120 / 240.0f, 1e-6);
    // Past the creep's 241 frames the start screen waits for the art, with the bar held.
    art.SetMade(0.9f);
    // Runs on from 120 to 300 frames, well past the 241 the splash lasts on its own. The creep
    // passes 0.9 after frame 216, and from there the bar stays at the made share.
    for (; frame < 300; ++frame)
        s.Step();
    EXPECT_TRUE(UiScene::Shown(s.splash));
    EXPECT_FALSE(UiScene::Shown(s.start));
    EXPECT_FLOAT_EQ(s.fill->FillAmount(), 0.9f);
    art.SetMade(1.0f);
    // The frame count was reached long ago, so a single frame with the art whole is enough to
    // change screens.
    s.Step();
    EXPECT_FALSE(UiScene::Shown(s.splash));
    EXPECT_TRUE(UiScene::Shown(s.start));
}

TEST(UIManagerFlow, StartUpShowsTheSplashAloneAndFillsSixCarousels) {
    UiScene s;
    s.Step();
    EXPECT_TRUE(UiScene::Shown(s.splash));
    for (eng::SceneObject* o : {s.start, s.loadout, s.model, s.bar, s.popupPanel, s.indicator,
                                s.hud, &s.rpm->sceneObject()})
        EXPECT_FALSE(UiScene::Shown(o)) << o->name;
    EXPECT_TRUE(s.ShownCarousels().empty());
    // Six types have a carousel. The grinder speed is set with the slider behind s.rpm instead,
    // which is why it is missing from this list.
    for (LoadoutObjectType t :
         {uimtest::LOT::EyeGear, uimtest::LOT::HandGear, uimtest::LOT::HeadGear,
          uimtest::LOT::GrinderDisc, uimtest::LOT::GrindingObject, uimtest::LOT::Pose}) {
        eng::Transform& ring = s.Carousel(t)->transform();
        ASSERT_EQ(ring.ChildCount(), 3);
        // Each display shows its catalogue item, in catalogue order.
        for (int i = 0; i < 3; ++i) {
            auto* d = ring.Child(i)->sceneObject().Get<LoadoutItemDisplay>();
            ASSERT_TRUE(d && d->info);
            // Compares addresses, not contents: a display has to point at the entry inside the
            // catalogue, and an equal copy would fail here.
            EXPECT_EQ(d->info, &(*s.data->CategoryWithType(t))[static_cast<size_t>(i)]);
        }
    }
    EXPECT_EQ(s.ui->splashScreenDuration, 12);
    // Both texts are read through static calls, not from this scene's controller, so text left
    // over from elsewhere would show up here.
    EXPECT_EQ(UIManager::title(), "");
    EXPECT_EQ(UIManager::description(), "");
}

TEST(UIManagerFlow, TheLanguageComesFromTheStoreTheDeviceOrEnglish) {
    struct Case {
        const char* what;
        eng::SettingsStore::Map stored;
        std::string device;
        std::vector<std::string> flags;
        std::string language;
        bool logged;                               // the stored language was not offered
        std::vector<std::string> lessWanted = {};  // the system's further languages
    };
    // The order of choice is the stored language if a flag offers it, then the device's language,
    // then the system's further languages in their own order, then English. In the French row the
    // blank and Klingon are passed over and French beats German, although the flags list German
    // first.
    const Case cases[] = {
        {"stored, whatever the device",
         {{"Language", "German"}},
         "English",
         {"English", "German"},
         "German",
         false},
        {"device matches a flag, blanks aside",
         {},
         " German\t",
         {"English", "German"},
         "German",
         false},
        {"device names no flag", {}, "Klingon", {"English", "German"}, "English", false},
        {"stored but not offered",
         {{"Language", "Klingon"}},
         "German",
         {"English", "German"},
         "German",
         true},
        {"empty device language, blank flag", {}, "  ", {"English", " "}, "English", false},
        {"first offered of the system's languages",
         {},
         "Dutch",
         {"English", "German", "French"},
         "French",
         false,
         {"  ", "Klingon", "French", "German"}},
        {"stored wins over the system's languages",
         {{"Language", "German"}},
         "French",
         {"English", "German", "French"},
         "German",
         false,
         {"English"}},
        {"none of the system's languages offered",
         {},
         "Dutch",
         {"English", "German"},
         "English",
         false,
         {"Klingon", "Polish"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uimtest::Options o;
        o.stored = c.stored;
        o.deviceLanguage = c.device;
        o.deviceLessWanted = c.lessWanted;
        o.flags = c.flags;
        // The capture has to exist before the scene does, or a line logged while the scene is
        // built would be missed.
        eng::LogCapture log;
        UiScene s(o);
        s.Step();
        // The choice is written back to the store as well. In the row that stores Klingon the
        // entry reads German afterwards, so the next start finds a language that is offered.
        EXPECT_EQ(s.loc.settings->GetOr("Language", "?"), c.language);
        EXPECT_EQ(Localization::currentLanguage(), c.language);
        EXPECT_EQ(s.languageLabel->text, c.language);
        EXPECT_EQ(log.Contains("UIManager::InitLocalization(): stored language 'Klingon' is "
                               "not offered; chosen again"),
                  c.logged);
    }
}

// A stored language that is not offered is logged as one short line of printable bytes.
TEST(UIManagerFlow, AStoredLanguageIsLoggedCutAndWithoutControlCharacters) {
    // Three kinds of trouble for a log line: control bytes within the name, a line break that
    // would start a second line, and a length far beyond one line.
    for (const std::string& stored :
         {std::string("Kl\x1b[2Jingon\x07"), std::string("Klingon\nAudio::Play(): forged"),
          std::string(300000, 'K')}) {
        // Cuts the name for the failure message too, or the third case would print all 300000
        // characters.
        SCOPED_TRACE(stored.substr(0, 20));
        uimtest::Options o;
        o.stored = {{"Language", stored}};
        o.deviceLanguage = "German";
        o.flags = {"English", "German"};
        eng::LogCapture log;
        UiScene s(o);
        s.Step();
        EXPECT_EQ(Localization::currentLanguage(), "German");
        size_t said = 0;
        for (const std::string& line : log.Lines()) {
            if (!line.starts_with("UIManager::InitLocalization(): stored language")) continue;
            ++said;
            EXPECT_LT(line.size(), 200u);
            // The bytes are read as unsigned because plain char may be signed; a byte of 0x80 or
            // more would then be negative and fail the 0x20 bound without being a control
            // character.
            for (unsigned char c : line)
                EXPECT_TRUE(c >= 0x20 && c != 0x7F) << "byte " << int(c) << " in: " << line;
        }
        // Without this count the loop would also pass if no matching line had been logged at all.
        EXPECT_EQ(said, 1u);
    }
}

TEST(UIManagerFlow, TheLayoutFollowsTheScreenShape) {
    // The scene's own layout: model (3, -2, 0) at scale 10, indicator (5, 6, 0), loadout (1, -1,
    // 0).
    const Vec3 model0{3, -2, 0}, indicator0{5, 6, 0}, loadout0{1, -1, 0};
    struct Case {
        int width, height;
        Vec3 model;
        float scale;
        Vec3 indicator, loadout;
    };
    // The number beside a row is ten times width over height with the fraction cut off: 1920/1080
    // gives 17.7 and so 17, 1024/768 gives 13.3 and so 13. Shapes 22 and 16 keep the scene's own
    // layout, and only 13 changes the scale and moves the indicator.
    const Case cases[] = {
        {2400, 1080, model0, 10, indicator0, loadout0},                        // 22
        {2340, 1080, {5.15f, -2.62f, 0}, 10, indicator0, {2.05f, -1.42f, 0}},  // 21
        {2160, 1080, {4.65f, -2.62f, 0}, 10, indicator0, {1.85f, -1.42f, 0}},  // 20
        {1920, 1080, {4.1f, -2.62f, 0}, 10, indicator0, loadout0},             // 17
        {1280, 800, model0, 10, indicator0, loadout0},                         // 16
        {1024, 768, {2.9f, -2.62f, 0}, 14, {30, -57, 0}, {1.31f, -1.42f, 0}},  // 13
        {1024, 0, model0, 10, indicator0, loadout0},                           // no shape
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // A height of 0 leaves no ratio to work out, so that row expects the scene's layout
        // untouched and one log line saying so.
        uimtest::Options o;
        o.width = c.width;
        o.height = c.height;
        eng::LogCapture log;
        UiScene s(o);
        s.Step();
        EXPECT_TRUE(Near(s.model->transform().Position(), c.model));
        EXPECT_TRUE(Near(s.model->transform().localScale, {c.scale, c.scale, c.scale}));
        // The indicator is compared by its local position, the model and the loadout by their
        // Position().
        EXPECT_TRUE(Near(s.indicator->transform().localPosition, c.indicator));
        EXPECT_TRUE(Near(s.itemLoadOut->transform().Position(), c.loadout));
        EXPECT_EQ(log.Contains("UIManager::LayOutForScreen(): screen 1024x0 has no shape; the "
                               "scene's layout is kept"),
                  c.height == 0);
    }
}

TEST(UIManagerFlow, PlayThenTheCamerasArrivalThenThe3DButtonAsksForCaution) {
    UiScene s;
    s.ToStart();
    s.ui->OnPlayButtonPressed();
    EXPECT_FALSE(UiScene::Shown(s.start));
    EXPECT_TRUE(UiScene::Shown(s.bar));
    EXPECT_TRUE(UiScene::Shown(s.languageButton));
    EXPECT_EQ(Calls(s), (std::vector<std::string>{"OnPlayButtonPressed"}));

    // Stands in for the camera's arrival after Play; only then is the director asked for the 3D
    // button that leads to the caution.
    s.ui->DisplayIntro1();
    EXPECT_EQ(Calls(s),
              (std::vector<std::string>{"OnPlayButtonPressed", "ShowShowLoadoutButtonItem"}));

    // The caution covers the step before the loadout: the loadout stays hidden until the dialog is
    // answered.
    s.ui->DisplayIntro3();
    EXPECT_TRUE(UiScene::Shown(&s.intro->sceneObject()));
    EXPECT_EQ(s.intro->title->text, "CAUTION");
    EXPECT_EQ(s.intro->message->text,
              "Wait a moment!\nBefore you start grinding, you should gear up with all the "
              "equipment you need.\nWear hearing protection too: an angle grinder is loud enough "
              "to damage hearing.");
    EXPECT_FALSE(UiScene::Shown(s.loadout));

    s.ClickIntro(1);  // any answer
    EXPECT_FALSE(UiScene::Shown(&s.intro->sceneObject()));
    EXPECT_TRUE(UiScene::Shown(s.loadout));
    EXPECT_TRUE(UiScene::Shown(s.model));
    EXPECT_EQ(s.header->text, "Please select an apron");
    // The category opened first has the type EyeGear, though its header asks for an apron. The two
    // belong together throughout these tests.
    EXPECT_EQ(s.ShownCarousels(), (std::vector<LoadoutObjectType>{uimtest::LOT::EyeGear}));
}

TEST(UIManagerFlow, AnalyticsHitsComeInTheirOrder) {
    UiScene s;
    s.ToGrinding();
    s.ui->OnGameOver(AccidentType::HANDBREAK);
    s.ui->OnBackFromSimulationButtonPressedToStartScreen();
    const std::vector<std::string> hits = s.HitsText();
    // Stops the test here on a wrong count, since the lines below index the list directly.
    ASSERT_EQ(hits.size(), 6u);
    EXPECT_EQ(hits[0], "event PlayButtonPressed/ButtonPressed/EnterToCaution/0");
    EXPECT_EQ(hits[1], "event GrinderArrowButtonPressed/ButtonPressed/EnterToGame/0");
    EXPECT_EQ(hits[2], "screen GameplayScreenActive");
    // The outcome's timing, then going back sends its own timing (the same interval) before
    // its event.
    EXPECT_EQ(hits[3].rfind("timing GameplayActive/", 0), 0u) << hits[3];
    // The counter stopped with the outcome, so the second timing repeats the first value and does
    // not measure a longer time.
    EXPECT_EQ(hits[3], hits[4]);
    EXPECT_EQ(hits[5], "event BackButtonPressed/ButtonPressed/BackToMenu/0");
}

TEST(UIManagerFlow, ThePlayTimeIsRoundedHalvesToEvenAndClamped) {
    struct Case {
        float dt;
        int frames;  // after the intro answer, whose own frame counts too
        int64_t seconds;
    };
    // The time is dt x (frames + 1). 0.5 x 5 = 2.5 goes down to 2 and 0.5 x 7 = 3.5 goes up to 4,
    // each to the even neighbour; steps of 0.5 are exact in a float, so these are true halves. The
    // 1e30 row does not fit an int64_t and has to end at its maximum.
    const Case cases[] = {
        {0.5f, 4, 2},  // 2.5
        {0.5f, 6, 4},  // 3.5
        {0.2f, 1, 0},  // 0.4
        {0.5f, 2, 2},  // 1.5
        {1e30f, 0, std::numeric_limits<int64_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dt) + " x " + std::to_string(c.frames + 1));
        uimtest::Options o;
        o.dt = c.dt;
        UiScene s(o);
        s.ToLoadout();
        s.Step(c.frames);
        // Clears the hits sent on the way to the loadout, so that the two timings below are the
        // only ones.
        s.analytics->Clear();
        s.ui->CalculateTime();
        // These frames would add up to 1.5 seconds at a dt of 0.5 if the counter still ran; the
        // second timing must equal the first.
        s.Step(3);  // the counter has stopped
        s.ui->CalculateTime();
        ASSERT_EQ(s.analytics->Hits().size(), 2u);
        EXPECT_EQ(s.analytics->Hits()[0].value, c.seconds);
        EXPECT_EQ(s.analytics->Hits()[1].value, c.seconds);
        EXPECT_EQ(s.HitsText()[0],
                  "timing GameplayActive/" + std::to_string(c.seconds) + "/Timing/GamePlay");
    }
}

TEST(UIManagerFlow, OnePlayTimeCounterRunsAtATime) {
    uimtest::Options o;
    o.dt = 0.5f;
    UiScene s(o);
    s.ToGrinding();
    s.ui->OnBackFromSimulationButtonPressedToStartScreen();
    // Back at the start and into a new play-through before the old counter took its next step.
    s.director->Arrive("ResetToFirstScene");
    // No Step may come between going back and the intro answer below: a frame there would give the
    // old counter its next step, and the overlap under test would not arise.
    s.ui->OnPlayButtonPressed();
    s.ui->DisplayIntro1();
    s.ui->DisplayIntro3();
    s.ClickIntro(0);
    s.Step(3);
    s.analytics->Clear();
    s.ui->CalculateTime();
    // The answer's own frame and the three after it. An old counter still adding its 0.5 per frame
    // would push the result above 2.
    EXPECT_EQ(s.analytics->Hits().at(0).value, 2);  // 4 x 0.5, counted once
}

TEST(UIManagerFlow, BackToTheLoadoutShowsItWithTheModelAndNoCategoryOpen) {
    UiScene s;
    s.ToGrinding();
    s.ui->OnGameOver(AccidentType::FACEBREAK);
    // Leaves only what going back asks of the director, which is a single Reset.
    s.director->calls.clear();
    s.ui->OnBackFromSimulationButtonPressed();
    EXPECT_TRUE(UiScene::Shown(s.loadout));
    EXPECT_TRUE(UiScene::Shown(s.model));
    EXPECT_FALSE(UiScene::Shown(s.hud));
    EXPECT_FALSE(UiScene::Shown(s.accident));
    EXPECT_TRUE(s.ShownCarousels().empty());
    EXPECT_EQ(Calls(s), (std::vector<std::string>{"Reset"}));
    // The play time is not restarted: no new screen hit.
    EXPECT_EQ(s.HitsText().back().rfind("timing", 0), 0u);
}

TEST(UIManagerFlow, BackToTheStartScreenShowsItOnlyWhenTheCameraArrives) {
    UiScene s;
    s.ToGrinding();
    s.ui->OnGameOver(AccidentType::NONE);
    s.director->calls.clear();
    // Hides the screens at once and sends the camera off. The start screen is in the hidden list
    // too, as it waits for the arrival reported below.
    s.ui->OnBackFromSimulationButtonPressedToStartScreen();
    for (eng::SceneObject* o : {s.loadout, s.model, s.hud, s.accident, s.indicator, s.start})
        EXPECT_FALSE(UiScene::Shown(o)) << o->name;
    EXPECT_TRUE(s.ShownCarousels().empty());
    EXPECT_EQ(Calls(s), (std::vector<std::string>{"ResetToFirstScene"}));

    s.director->Arrive("ResetToFirstScene");
    EXPECT_TRUE(UiScene::Shown(s.start));
    EXPECT_FALSE(UiScene::Shown(s.bar));
    EXPECT_FALSE(UiScene::Shown(s.languageButton));

    // Play brings the bar back with its pictures.
    auto picture = s.slots[0]->sprite;
    // The slot keeps its picture while the bar is hidden; the check after Play compares against
    // this one.
    ASSERT_TRUE(picture);
    s.ui->OnPlayButtonPressed();
    EXPECT_TRUE(UiScene::Shown(s.bar));
    EXPECT_TRUE(UiScene::Shown(s.languageButton));
    EXPECT_EQ(s.slots[0]->sprite, picture);
}

// The bar's slots open a category only on the loadout screen; elsewhere they take no click and
// no Tab, so the outcome's own buttons come first.
TEST(UIManagerFlow, TheBarsSlotsTakeInputOnlyOnTheLoadoutScreen) {
    UiScene s;
    // Counts the slots that take input, so the expected values are 0 for none and 7 for all: six
    // categories with a carousel and the grinder speed.
    auto live = [&s] {
        int n = 0;
        for (const eng::ui::Button* b : s.slotButtons)
            n += b->interactable ? 1 : 0;
        return n;
    };
    // Each step goes on from the screen the one before it left, so the order matters, and a new
    // step needs its count at the same place in the expected list.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"start", [&] { s.ToStart(); }},
        {"approach", [&] { s.ui->OnPlayButtonPressed(); }},
        {"caution", [&] { s.ui->DisplayIntro1(), s.ui->DisplayIntro3(); }},
        {"loadout", [&] { s.ClickIntro(0); }},
        {"confirmation", [&] { s.ConfirmAll(); }},
        {"back from the confirmation",
         [&] { s.Step(31), s.ui->OnClickBackFromConfirmModel(), s.Step(22); }},
        {"grinding", [&] { s.ConfirmAll(), s.Step(31), s.ui->OnClickModelConfirm(); }},
        {"warning", [&] { s.ui->ShowWarning({AccidentType::GRIPBREAK}); }},
        {"outcome", [&] { s.ClickWarning(1), s.ui->OnGameOver(AccidentType::GRIPBREAK); }},
        {"back to the loadout", [&] { s.ui->OnBackFromSimulationButtonPressed(); }},
    };
    const int expected[] = {0, 0, 0, 7, 0, 7, 0, 0, 0, 7};
    s.Step();
    EXPECT_EQ(live(), 0) << "splash";
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].first);
        steps[i].second();
        EXPECT_EQ(live(), expected[i]);
    }
}

TEST(UIManagerFlow, CallsThatMeanNothingWhereTheyComeAreLoggedAndIgnored) {
    UiScene s;
    s.Step();
    eng::LogCapture log;

    // Play during the splash.
    s.ui->OnPlayButtonPressed();
    EXPECT_TRUE(UiScene::Shown(s.splash));
    EXPECT_TRUE(s.director->calls.empty());
    EXPECT_TRUE(log.Contains("UIManager::OnPlayButtonPressed(): ignored on the splash screen"));

    s.ToLoadout();
    // Taken once the loadout is reached. The ignored calls that follow must leave both numbers as
    // they are, so they send no hit and ask nothing of the director.
    const size_t hits = s.analytics->Hits().size(), calls = s.director->calls.size();
    // The 3D button again, under the loadout screen.
    s.ui->DisplayIntro3();
    EXPECT_FALSE(UiScene::Shown(&s.intro->sceneObject()));
    EXPECT_TRUE(log.Contains("UIManager::DisplayIntro3(): ignored on the loadout screen"));
    // The intro dialog's callback once more, outside the caution.
    s.ClickIntro(0);
    EXPECT_TRUE(log.Contains("UIManager::OnIntroAnswered(): ignored on the loadout screen"));
    // The ways back mean nothing before the grinding.
    s.ui->OnBackFromSimulationButtonPressed();
    s.ui->OnBackFromSimulationButtonPressedToStartScreen();
    EXPECT_TRUE(UiScene::Shown(s.loadout));
    EXPECT_EQ(s.analytics->Hits().size(), hits);
    EXPECT_EQ(s.director->calls.size(), calls);

    // An arrival at the start view when the player is no longer returning.
    s.ConfirmAll();
    s.Step(31);
    s.ui->OnClickModelConfirm();
    s.ui->OnBackFromSimulationButtonPressedToStartScreen();
    // The first arrival is the proper one and shows the start screen, from which Play leads to the
    // approach. The second comes too late and must not bring the start screen back over it.
    s.director->Arrive("ResetToFirstScene");
    s.ui->OnPlayButtonPressed();
    // Empties the log so that the line found below can only come from the late arrival.
    log.Clear();
    s.director->Arrive("ResetToFirstScene");
    EXPECT_FALSE(UiScene::Shown(s.start));
    EXPECT_TRUE(UiScene::Shown(s.bar));
    EXPECT_TRUE(log.Contains("UIManager::ArrivedAtStartView(): ignored on the approach screen"));
}

TEST(UIManagerFlow, WithoutADirectorEachCallIsLoggedAndTheScreensGoOn) {
    UiScene s;
    s.Step();
    // The director's object is gone: the link reads empty from now on.
    s.world().scene().Destroy(&s.director->sceneObject());
    // The scene has destroyed the object, so the test's own pointer must not be used again.
    s.director = nullptr;
    s.Step();
    eng::LogCapture log;

    // Goes through the whole game without a director. The screens still change, because each call
    // to it is logged and left out while the controller's own steps carry on.
    s.ToGrinding();
    EXPECT_TRUE(UiScene::Shown(s.hud));
    s.ui->ShowWarning({AccidentType::DISCBREAK});
    s.ClickWarning(1);  // carry on
    s.ui->ShowWarning({AccidentType::DISCBREAK});
    s.ClickWarning(0);  // change the gear
    EXPECT_TRUE(UiScene::Shown(s.loadout));
    s.ConfirmAll();
    s.Step(31);
    s.ui->OnClickModelConfirm();
    s.ui->OnGameOver(AccidentType::NONE);
    s.ui->OnBackFromSimulationButtonPressedToStartScreen();
    // Without a camera to arrive, the start screen waits.
    EXPECT_FALSE(UiScene::Shown(s.loadout));
    // The start screen is shown by the director's arrival callback, and nothing is left to make
    // that call.
    EXPECT_FALSE(UiScene::Shown(s.start));

    std::vector<std::string> missing;
    for (const std::string& line : log.Lines())
        if (line.find("no director") != std::string::npos) missing.push_back(line);
    const std::string kNone = "UIManager::DirectorFor(): no director for ";
    // Whole lines in order: the first three come from reaching the grinding, then carrying on past
    // the warning, changing the gear, the second hand-over and going back. The warnings themselves
    // and the outcome add none.
    EXPECT_EQ(missing,
              (std::vector<std::string>{
                  kNone + "OnPlayButtonPressed", kNone + "ShowShowLoadoutButtonItem",
                  kNone + "OnLoadoutSelected", kNone + "OnPlayerIgnoredWarning", kNone + "Reset",
                  kNone + "OnLoadoutSelected", kNone + "ResetToFirstScene"}));
}

TEST(UIManagerFlow, TheButtonSoundPlaysTheClickCue) {
    UiScene s;
    eng::LogCapture log;
    // The first press finds no audio manager and only logs it. The press further down finds the
    // one made in between, so the missing manager is not remembered.
    s.ui->PlayButtonSound();
    EXPECT_TRUE(log.Contains("UIManager::PlayButtonSound(): no audio manager"));

    std::vector<eng::AudioSource*> channels;
    {
        eng::BuildScope scope(s.world().scene());
        eng::SceneObject* audio = s.world().Create("Audio");
        audio->Add<AudioManager>();
        // The sources are made in cue order under the manager's object, so that the place in the
        // list matches the AudioList value used as an index below.
        for (int i = 0; i < 9; ++i) {
            auto* c = s.world()
                          .Create("Cue" + std::to_string(i), &audio->transform())
                          ->Add<eng::AudioSource>();
            // Silence gives each source a clip to play, so IsPlaying can tell which one was
            // started.
            c->clip = eng::AudioClip::Silence("cue", 1.0f);
            channels.push_back(c);
        }
    }
    s.ui->PlayButtonSound();
    // Goes through all nine sources: the click cue has to play and the other eight have to stay
    // quiet.
    for (size_t i = 0; i < channels.size(); ++i)
        EXPECT_EQ(channels[i]->IsPlaying(), i == static_cast<size_t>(AudioList::BUTTONCLICK)) << i;
}
