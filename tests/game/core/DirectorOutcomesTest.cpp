// The director's outcomes, stepped: the accident's timeline and hurt flashes, the accident
// state's length, the interstitial's log lines and missing scene pieces.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "DirectorScene.h"
#include "engine/core/Log.h"
#include "game/shell/AccessibilitySettings.h"

using directortest::DirectorScene;
using directortest::Journal;
using directortest::Loadout;
using directortest::Options;

namespace {

// With maxWarningCount at 0 instead of the scene's default of 1, the first failed judgement leads
// straight to the accident, with no warning to answer in between. Setting face to 1 gives
// FACEBREAK alone.
Options Accident(Loadout loadout) {
    Options o;
    o.loadout = loadout;
    o.maxWarningCount = 0;
    return o;
}

// Runs an attempt with the finger held from its first frame; returns the judgement's frame.
int64_t HoldUntilJudged(DirectorScene& s) {
    const int64_t start = s.StartAttempt();
    s.Press();
    // The frame of the press adds nothing to the countdown, so 65 frames are 1 + 64, and 64 frames
    // of 1/16 s make the default timeToAccident of 4 s. One step fewer would stop before the
    // judgement.
    s.Step(65);
    return start + 65;
}

// ---- the accident's timeline --------------------------------------------------------------

TEST(DirectorOutcomes, TheAccidentPlaysOutOnItsTimeline) {
    struct Case {
        const char* what;
        Loadout loadout;
        std::vector<const char*> outcomes;
    };
    // A disc fails when its rpm is below the grinder's, as 9000 against 11000 or 1 against 2; the
    // other faults here come from an id other than 0, the apron's giving BODYBREAK. Outcomes are
    // listed in the order the calls must come.
    const Case cases[] = {
        {"face", {.face = 1}, {"OnGameOver FACEBREAK"}},
        {"grip, disc and body",
         {.apron = 1, .grip = 1, .discRpm = 9000, .grinderRpm = 11000},
         {"OnGameOver GRIPBREAK", "OnGameOver DISCBREAK", "OnGameOver BODYBREAK"}},
        {"everything",
         {.face = 1, .gloves = 1, .apron = 1, .grip = 2, .discRpm = 1, .grinderRpm = 2},
         {"OnGameOver GRIPBREAK", "OnGameOver DISCBREAK", "OnGameOver FACEBREAK",
          "OnGameOver HANDBREAK", "OnGameOver BODYBREAK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DirectorScene s(Accident(c.loadout));
        const int64_t start = s.StartAttempt();
        s.Press();
        s.Step(65);
        const int64_t judged = start + 65;
        EXPECT_FALSE(s.director->isGrinding);
        s.Step(200);
        // 4 s to the accident cue; one frame, then the 1.25 s accident state; 2 s to the ad.
        Journal expected = {{0, "-grinding"},
                            {0, "+overlay"},
                            {0, "+overlay text"},
                            {64, "stop GRINDINGLOOP"},
                            {64, "start ACCIDENT once"},
                            {64, "-sparks"},
                            {70, "-overlay"},
                            {70, "-overlay text"}};
        // The outcomes share frame 85: the cue at 64, one more frame, then 20 frames of the
        // accident state. The ad follows 32 frames later, at 117, well inside the 200 frames
        // stepped.
        for (const char* outcome : c.outcomes)
            expected.push_back({65 + 20, outcome});
        expected.push_back({65 + 20 + 32, "ShowInterstitial"});
        // Since() matches substrings and case, so "overlay" also takes in "overlay text", while
        // "grinding" leaves out the GRINDING cues. Within a frame, calls and sounds are written as
        // they happen and changes of what is shown only at its end, which is why "-sparks" follows
        // both sound entries at 64.
        EXPECT_EQ(s.Since(judged, {"grinding", "overlay", "ACCIDENT", "GRINDINGLOOP", "sparks",
                                   "OnGameOver", "ShowInterstitial"}),
                  expected);
        EXPECT_EQ(s.AnimationState(), "Accident");
    }
}

// The 100 frames end 35 after the judgement. That is long enough for a second judgement under the
// held finger to show in the log, yet ends before the outcome is due at 85.
TEST(DirectorOutcomes, TheAttemptIsJudgedOnceWhenTheAccidentStarts) {
    DirectorScene s(Accident({.face = 1}));
    s.StartAttempt();
    s.Press();
    eng::LogCapture log;
    s.Step(100);
    EXPECT_EQ(log.Count("FACEBREAK"), 1u);
    EXPECT_FALSE(s.director->isGrinding);
}

// Each step ends on a whole frame and the next starts from there: 0.6 s is 9.6 frames and ends on
// the 10th, 0.1 s is 1.6 and ends on the 2nd. Six fades and five rises so take 6 * 10 + 5 * 2 = 70
// frames, where the bare sum of 4.1 s would end on the 66th.
TEST(DirectorOutcomes, TheHurtFlashesEndEachStepOnItsColour) {
    DirectorScene s(Accident({.face = 1}));
    const eng::Rgba white{1, 1, 1, 0.8f}, clear{0, 0, 0, 0};
    const int64_t start = s.StartAttempt();
    s.Press();
    s.Step(65);
    const int64_t judged = start + 65;
    ASSERT_EQ(s.Frame(), judged);
    EXPECT_EQ(s.overlay->color, white);  // lit on the first frame
    EXPECT_EQ(s.overlayText->color, white);

    // A fade takes 10 frames (0.6 s), a rise 2 (0.1 s).
    struct StepEnd {
        int step;
        int frame;  // from the judgement
        eng::Rgba colour;
    };
    const StepEnd ends[] = {
        {1, 10, clear}, {2, 12, white},  {3, 22, clear},  {4, 24, white},
        {5, 34, clear}, {6, 36, white},  {7, 46, clear},  {8, 48, white},
        {9, 58, clear}, {10, 60, white}, {11, 70, clear},
    };
    for (const StepEnd& e : ends) {
        SCOPED_TRACE(e.step);
        // Moves to the frame before the step's end: 10 - 1 - 0 = 9 frames for the first fade, and
        // 12 - 1 - 10 = 1 for the first rise, which is the middle of its two frames.
        s.Step(static_cast<int>(judged + e.frame - 1 - s.Frame()));
        // The frame before a step's end shows neither end colour.
        EXPECT_GT(s.overlay->color.a, 0.0f);
        EXPECT_LT(s.overlay->color.a, 0.8f);
        EXPECT_EQ(s.overlay->color, s.overlayText->color);
        s.Step();
        EXPECT_EQ(s.overlay->color, e.colour);
        EXPECT_EQ(s.overlayText->color, e.colour);
        EXPECT_EQ(s.overlay->sceneObject().IsShown(), e.step < 11);
        EXPECT_EQ(s.overlayText->sceneObject().IsShown(), e.step < 11);
    }
}

// The overlay's alpha on every frame from the judgement until it hides, and the accident's
// journal, with or without the player's less-flashing choice.
struct FlashRun {
    std::vector<float> alpha;  // [0] the judgement's frame
    Journal journal;
};

FlashRun RunFlashes(bool lessFlashing) {
    DirectorScene s(Accident({.face = 1}));
    AccessibilitySettings::Current().SetLessFlashing(lessFlashing);
    const int64_t judged = HoldUntilJudged(s);
    FlashRun run;
    // Frames 0 to 69 are collected and the loop leaves on frame 70, when the overlay hides, so the
    // last clear colour is checked after the loop and is not in alpha. The limit of 200 frames
    // ends the run if the overlay stays shown.
    while (s.overlay->sceneObject().IsShown() && s.Frame() < judged + 200) {
        EXPECT_EQ(s.overlay->color, s.overlayText->color);
        run.alpha.push_back(s.overlay->color.a);
        s.Step();
    }
    EXPECT_EQ(s.overlay->color, (eng::Rgba{0, 0, 0, 0}));
    EXPECT_FALSE(s.overlayText->sceneObject().IsShown());
    s.Step(150);
    run.journal =
        s.Since(judged, {"overlay", "ACCIDENT", "GRINDINGLOOP", "OnGameOver", "ShowInterstitial"});
    return run;
}

// Stretches of frames over which the alpha goes up.
int Rises(const std::vector<float>& alpha) {
    // A rise counts on its first climbing frame, when the pair before was not climbing: in 0.8, 0,
    // 0.4, 0.8 the step to 0.4 counts and the one to 0.8 does not, giving 1. At i == 1 there is no
    // earlier pair, and testing that first keeps alpha[i - 2] from being read out of range.
    int rises = 0;
    for (size_t i = 1; i < alpha.size(); ++i)
        if (alpha[i] > alpha[i - 1] && (i == 1 || !(alpha[i - 1] > alpha[i - 2]))) ++rises;
    return rises;
}

TEST(DirectorOutcomes, LessFlashingFadesInAndOutOnceOnTheFlashesTimeline) {
    const FlashRun full = RunFlashes(false);
    const FlashRun gentle = RunFlashes(true);
    // Hidden on the same frame, and the accident keeps every time of its timeline.
    EXPECT_EQ(gentle.alpha.size(), full.alpha.size());
    EXPECT_EQ(gentle.journal, full.journal);
    ASSERT_FALSE(gentle.alpha.empty());

    // The full chain starts lit and comes back five times; the gentle one starts clear, rises
    // once to the same peak and then only falls.
    EXPECT_FLOAT_EQ(full.alpha.front(), 0.8f);
    EXPECT_EQ(Rises(full.alpha), 5);
    EXPECT_FLOAT_EQ(gentle.alpha.front(), 0.0f);
    EXPECT_EQ(Rises(gentle.alpha), 1);
    // Both ranges below include the peak, and is_sorted lets equal neighbours pass, so a held
    // level is allowed but a turn in the wrong direction is not.
    const auto peak = std::max_element(gentle.alpha.begin(), gentle.alpha.end());
    EXPECT_FLOAT_EQ(*peak, 0.8f);
    EXPECT_TRUE(std::is_sorted(gentle.alpha.begin(), peak + 1));
    EXPECT_TRUE(std::is_sorted(peak, gentle.alpha.end(), std::greater<float>()));
}

TEST(DirectorOutcomes, LessFlashingIsTakenWhenTheFlashesStart) {
    // Turned on during the full chain, it leaves that chain as it started.
    DirectorScene s(Accident({.face = 1}));
    const int64_t judged = HoldUntilJudged(s);
    // The flashes have already begun, on the judgement's frame. Full white at frame 12, after a
    // fade of 10 frames and a rise of 2, shows the full chain still running.
    AccessibilitySettings::Current().SetLessFlashing(true);
    s.StepUntil([&] { return s.Frame() >= judged + 12; });
    EXPECT_EQ(s.overlay->color, (eng::Rgba{1, 1, 1, 0.8f}));  // the first rise's end
}

// The outcome waits one frame after the cue at 64 and then the state's length: 65 + 20 = 85 for
// 1.25 s. A length of 0 still takes a frame, hence 66. Unusable lengths are treated as 0 and
// logged, while a real 0 is not logged.
TEST(DirectorOutcomes, TheAccidentWaitsForTheLengthOfTheAccidentState) {
    struct Case {
        const char* what;
        float length;
        int outcomeFrame;  // from the judgement
        bool logged;
    };
    const Case cases[] = {
        {"1.25 s", 1.25f, 65 + 20, false},
        {"0 s: the next frame", 0.0f, 66, false},
        {"negative counts as 0", -3.0f, 66, true},
        {"not a number counts as 0", std::numeric_limits<float>::quiet_NaN(), 66, true},
        {"infinite counts as 0", std::numeric_limits<float>::infinity(), 66, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Options o = Accident({.face = 1});
        // The scene gives this length to the Accident state while it builds the animation graph,
        // so it must be set before the scene is made.
        o.accidentLength = c.length;
        DirectorScene s(o);
        eng::LogCapture log;
        const int64_t judged = HoldUntilJudged(s);
        s.Step(150);
        EXPECT_EQ(s.Since(judged, {"OnGameOver"}),
                  (Journal{{c.outcomeFrame, "OnGameOver FACEBREAK"}}));
        EXPECT_EQ(log.Contains("Director::ShowGameOver(): the accident state's length is"),
                  c.logged);
    }
}

// The first attempt is left 30 frames after its judgement, before its cue at 64. The next one
// starts at frame 50 at the earliest, so its own judgement comes no sooner than 114 and its own
// cue no sooner than 178. Stopping at 150 passes the old cue but not the new one, so an ACCIDENT
// sound could only come from the abandoned sequence.
TEST(DirectorOutcomes, AnAccidentNeverReachesTheGripOfALaterAttempt) {
    Options o = Accident({.face = 1});
    o.secondGrip = true;
    DirectorScene s(o);
    const int64_t judged = HoldUntilJudged(s);
    s.Step(30);
    s.director->Reset();
    s.Step(20);
    s.data->selectedGrip = &s.data->grinderGripInfos[1];
    s.StartAttempt();
    s.StepUntil([&] { return s.Frame() >= judged + 150; });
    // Neither grip plays the first attempt's accident: its sequence ended when it was left.
    // The finger held since then counts the new attempt down without grinding.
    EXPECT_EQ(s.AnimationState(), "Hold");
    EXPECT_EQ(s.secondAnimator->CurrentState(0).name, "Hold");
    EXPECT_EQ(s.Count("start ACCIDENT once"), 0u);
}

// ---- what the ad manager reports ----------------------------------------------------------

TEST(DirectorOutcomes, EachInterstitialEventHasItsOwnLogLine) {
    DirectorScene s(Accident({.face = 1}));
    HoldUntilJudged(s);
    s.StepUntilEntry("ShowInterstitial");
    // Calling an empty std::function throws, so the test stops here if the director handed over no
    // callback.
    ASSERT_TRUE(s.ads.callback);
    eng::LogCapture log;
    for (InterstitialEvent e : {InterstitialEvent::LOADED, InterstitialEvent::OPENED,
                                InterstitialEvent::CLOSED, InterstitialEvent::FAILED})
        s.ads.callback(e);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"Interstitial Loaded", "Interstitial Shown",
                                        "Interstitial Closed", "Interstitial Failed"}));
}

// ---- missing scene pieces -----------------------------------------------------------------

TEST(DirectorOutcomes, MissingScenePiecesAreLogLinesAndTheRestPlaysOut) {
    struct Case {
        const char* what;
        // What gets built is changed through the options before the scene exists; links are cut by
        // tune after the build but before the first frame. An empty function means there is
        // nothing to change.
        std::function<void(Options&)> options;
        std::function<void(DirectorScene&)> tune;
        const char* line;
    };
    const Case cases[] = {
        {"overlay without a child",
         [](Options& o) { o.overlayChild = false; },
         {},
         "Director::ShowHurtScreenEffect(): the overlay has no child; its text is not flashed"},
        {"overlay child without a label",
         [](Options& o) { o.overlayLabel = false; },
         {},
         "Director::ShowHurtScreenEffect(): the overlay's first child has no text label; its text "
         "is not flashed"},
        {"no overlay",
         {},
         [](DirectorScene& s) { s.director->hurtScreenEffect = nullptr; },
         "Director::ShowHurtScreenEffect(): no overlay (hurtScreenEffect); no flashes"},
        {"no screen controller",
         {},
         [](DirectorScene& s) { s.director->uiManager = nullptr; },
         "Director::ShowGameOver(): no screen controller (uiManager); no outcome"},
        {"a grip model without its controller",
         [](Options& o) { o.gripController = false; },
         {},
         "Director::InitGrinding(): the grip model 'Grip' has no GripController"},
        {"no ad manager",
         {},
         [](DirectorScene& s) { s.director->adService = nullptr; },
         "Director::ShowGameOver(): no ad manager; no interstitial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Options o = Accident({.face = 1});
        if (c.options) c.options(o);
        DirectorScene s(o);
        if (c.tune) c.tune(s);
        eng::LogCapture log;
        HoldUntilJudged(s);
        // This runs past the ad request at frame 117, so the pieces used last have been asked for
        // too.
        s.Step(150);
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
        EXPECT_FALSE(s.overlay->sceneObject().IsShown());
        EXPECT_FALSE(s.director->isGrinding);
    }
}

// Takes a director through a whole session, from play to both resets, with none of its links set.
// Each expected line belongs to one stage, so dropping a call loses its lines; the closing loop
// checks presence, not order.
TEST(DirectorOutcomes, ADirectorWithNoSceneLinksLogsAndCarriesOn) {
    test::TestWorld world{{}, 1.0f / 16};
    eng::LogCapture log;
    auto* director = world.Create("Director")->Add<Director>();
    world.Step();
    director->OnPlayButtonPressed();
    director->ShowShowLoadoutButtonItem();
    world.StepSeconds(1.5f);
    director->OnLoadoutSelected();
    world.StepSeconds(1.0f);
    EXPECT_TRUE(director->isGrinding);  // the attempt starts, without models
    // The press stays down to the end. The first 5 s cover a judgement and its warning; the 12 s
    // after the warning is ignored leave time for the second countdown, the accident and the ad
    // request, whose lines are expected below.
    world.Press({10, 10});
    world.StepSeconds(5.0f);
    director->OnPlayerIgnoredWarning();
    world.StepSeconds(12.0f);
    director->Reset();
    director->ResetToFirstScene();
    world.StepSeconds(2.0f);
    for (const char* line : {
             "Director::OnCreated(): no camera; camera moves only keep their timing",
             "Director::OnCreated(): no loadout button (showLoadoutButtonItem)",
             "Director::OnStarted(): no ad manager; no interstitial preloaded",
             "Director::OnPlayButtonPressed(): no audio manager; the game runs silent",
             "Director::OnPlayButtonPressed(): no camera; only the timing runs",
             "Director::OnPlayButtonPressed(): no screen controller (uiManager); the intro does "
             "not go on",
             "Director::ShowShowLoadoutButtonItem(): no grinder",
             "Director::InitGrinding(): no object to grind chosen, or it has no model",
             "Director::InitGrinding(): no grip chosen, or it has no model",
             "Director::DoGrinding(): no grip controller; only the sound follows the press",
             "Director::Judge(): no screen controller (uiManager); the warning is not shown",
             "Director::ShowHurtScreenEffect(): no overlay (hurtScreenEffect); no flashes",
             "Director::ShowGameOver(): no grip controller; no accident animation",
             "Director::ShowGameOver(): no screen controller (uiManager); no outcome",
             "Director::ShowGameOver(): no ad manager; no interstitial",
         })
        EXPECT_TRUE(log.Contains(line)) << line;
}

}  // namespace
