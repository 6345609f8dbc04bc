// The director's grinding loop, stepped: the held countdown, warnings, the success, the pause a
// prompt takes and the duplicate director.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DirectorScene.h"
#include "engine/core/Log.h"

using directortest::DirectorScene;
using directortest::Journal;
using directortest::Options;

namespace {

// Gloves id 1: a hand accident, so the end of the countdown shows a warning.
Options Unsafe() {
    Options o;
    o.loadout.gloves = 1;
    return o;
}

// ---- the held countdown -------------------------------------------------------------------

TEST(DirectorLoop, TheCountdownRunsWhileHeldAndEndsInTheJudgement) {
    struct Case {
        const char* what;
        float timeToAccident;
        bool heldBefore;  // the finger went down before the attempt started
        // Input from the first frame after the attempt started (frame 0) on.
        std::function<void(DirectorScene&)> play;
        Journal expected;
    };
    const Case cases[] = {
        {"press and hold: the press frame does not count, then 4 s of frames",
         4.0f,
         false,
         [](DirectorScene& s) {
             s.Press();
             s.Step();
             EXPECT_EQ(s.director->TimeHeldDown(), 4.0f);
             s.Step();
             EXPECT_EQ(s.director->TimeHeldDown(), 4.0f - DirectorScene::kDt);
             s.Step(70);
         },
         {{1, "start GRINDINGLOOP loop"},
          {1, "+sparks"},
          {65, "ShowWarning [HANDBREAK]"},
          {65, "stop GRINDINGLOOP"},
          {65, "-sparks"}}},
        {"Space held on a keyboard grinds as the pointer does",
         4.0f,
         false,
         [](DirectorScene& s) {
             s.world.KeyDown(eng::Key::Space);
             s.Step(71);
         },
         {{1, "start GRINDINGLOOP loop"},
          {1, "+sparks"},
          {65, "ShowWarning [HANDBREAK]"},
          {65, "stop GRINDINGLOOP"},
          {65, "-sparks"}}},
        {"hold 3 s, release for 1 s, hold again: one more second after the second press",
         4.0f,
         false,
         [](DirectorScene& s) {
             s.Press();
             s.Step(49);  // the press frame and 48 frames of holding
             EXPECT_EQ(s.director->TimeHeldDown(), 1.0f);
             s.Release();
             s.Step(16);
             EXPECT_EQ(s.director->TimeHeldDown(), 1.0f);
             s.Press();
             s.Step(30);
         },
         {{1, "start GRINDINGLOOP loop"},
          {1, "+sparks"},
          {50, "stop GRINDINGLOOP"},
          {50, "-sparks"},
          {66, "start GRINDINGLOOP loop"},
          {66, "+sparks"},
          {82, "ShowWarning [HANDBREAK]"},
          {82, "stop GRINDINGLOOP"},
          {82, "-sparks"}}},
        {"a finger held since before the attempt counts down, without sound or sparks",
         4.0f,
         true,
         [](DirectorScene& s) { s.Step(70); },
         {{64, "ShowWarning [HANDBREAK]"}}},
        {"pressed and released within one frame: a press, then its release",
         4.0f,
         false,
         [](DirectorScene& s) {
             s.ClickWithinOneFrame();
             EXPECT_EQ(s.director->TimeHeldDown(), 4.0f);
             EXPECT_FALSE(s.Playing(AudioList::GRINDINGLOOP));
             s.Press();
             s.Step(70);
         },
         {{1, "start GRINDINGLOOP loop"},
          {1, "stop GRINDINGLOOP"},
          {2, "start GRINDINGLOOP loop"},
          {2, "+sparks"},
          {66, "ShowWarning [HANDBREAK]"},
          {66, "stop GRINDINGLOOP"},
          {66, "-sparks"}}},
        {"no countdown at all: judged on the first frame of the attempt",
         0.0f,
         false,
         [](DirectorScene& s) { s.Step(3); },
         {{1, "ShowWarning [HANDBREAK]"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Options o = Unsafe();
        o.timeToAccident = c.timeToAccident;
        DirectorScene s(o);
        if (c.heldBefore) {
            s.Press();
            s.Step();
        }
        const int64_t start = s.StartAttempt();
        c.play(s);
        EXPECT_EQ(s.Since(start, {"GRINDINGLOOP", "sparks", "ShowWarning"}), c.expected);
        EXPECT_EQ(s.director->WarningCount(), 0);
        EXPECT_FALSE(s.director->isGrinding);
    }
}

// ---- warnings -----------------------------------------------------------------------------

TEST(DirectorLoop, EachWarningAllowedComesBeforeTheAccident) {
    struct Case {
        int32_t maxWarningCount;
        Journal expected;  // frames from the start of the attempt
    };
    // Held throughout; the player carries on 10 frames after each warning, and the fresh
    // countdown runs on the finger still held.
    const Case cases[] = {
        {0, {{65, "+overlay"}, {65, "+overlay text"}}},
        {1, {{65, "ShowWarning [HANDBREAK]"}, {139, "+overlay"}, {139, "+overlay text"}}},
        {2,
         {{65, "ShowWarning [HANDBREAK]"},
          {139, "ShowWarning [HANDBREAK]"},
          {213, "+overlay"},
          {213, "+overlay text"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxWarningCount);
        Options o = Unsafe();
        o.maxWarningCount = c.maxWarningCount;
        DirectorScene s(o);
        const int64_t start = s.StartAttempt();
        s.Press();
        int warnings = 0;
        for (int i = 0; i < 260; ++i) {
            s.Step();
            if (s.Count("ShowWarning [HANDBREAK]") > static_cast<size_t>(warnings)) {
                ++warnings;
                EXPECT_EQ(s.director->WarningCount(), c.maxWarningCount - warnings);
                EXPECT_FALSE(s.director->isGrinding);
                s.Step(10);
                EXPECT_EQ(s.director->TimeHeldDown(), 0.0f);  // stays where it ended
                s.director->OnPlayerIgnoredWarning();
                EXPECT_TRUE(s.director->isGrinding);
                EXPECT_EQ(s.director->TimeHeldDown(), 4.0f);
            }
        }
        EXPECT_EQ(s.Since(start, {"ShowWarning", "+overlay"}), c.expected);
    }
}

TEST(DirectorLoop, ChangingGearAfterAWarningGivesTheNextAttemptItsWarningsAgain) {
    DirectorScene s(Unsafe());
    s.StartAttempt();
    s.Press();
    s.StepUntilEntry("ShowWarning [HANDBREAK]");
    EXPECT_EQ(s.director->WarningCount(), 0);

    s.director->Reset();
    s.Step(20);
    const int64_t second = s.StartAttempt();
    EXPECT_EQ(s.director->WarningCount(), 1);
    s.Step(70);
    EXPECT_EQ(s.Since(second, {"ShowWarning", "+overlay"}),
              (Journal{{64, "ShowWarning [HANDBREAK]"}}));
}

TEST(DirectorLoop, CarryingOnActsOnlyAfterAWarning) {
    DirectorScene s(Unsafe());
    eng::LogCapture log;
    s.director->OnPlayerIgnoredWarning();  // before any attempt
    EXPECT_FALSE(s.director->isGrinding);

    s.StartAttempt();
    s.Press();
    s.Step(20);
    const float left = s.director->TimeHeldDown();
    s.director->OnPlayerIgnoredWarning();  // while running: no fresh countdown
    EXPECT_EQ(s.director->TimeHeldDown(), left);
    EXPECT_EQ(log.Count("Director::OnPlayerIgnoredWarning(): no warning is open; ignored"), 2u);

    s.StepUntilEntry("ShowWarning [HANDBREAK]");
    s.director->OnPlayerIgnoredWarning();
    s.director->OnPlayerIgnoredWarning();  // the second one finds the warning closed
    EXPECT_EQ(log.Count("Director::OnPlayerIgnoredWarning(): no warning is open; ignored"), 3u);
}

// ---- success --------------------------------------------------------------------------------

TEST(DirectorLoop, ASafeLoadoutSucceedsOnce) {
    struct Case {
        const char* what;
        std::function<void(DirectorScene&)> afterJudgement;  // within the 1.5 s wait
        Journal expected;                                    // frames from the judgement
    };
    const Case cases[] = {
        {"held throughout: the loop sound outlasts the success screen by 2 s",
         [](DirectorScene&) {},
         {{24, "start SUCCESS once"},
          {24, "OnGameOver NONE"},
          {24, "-grinding"},
          {56, "stop GRINDINGLOOP"}}},
        {"released and pressed again while the success is pending",
         [](DirectorScene& s) {
             s.Step(4);
             s.Release();
             s.Step(6);
             s.Press();
         },
         {{5, "stop GRINDINGLOOP"},
          {5, "-sparks"},
          {11, "start GRINDINGLOOP loop"},
          {11, "+sparks"},
          {24, "start SUCCESS once"},
          {24, "OnGameOver NONE"},
          {24, "-grinding"},
          {56, "stop GRINDINGLOOP"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DirectorScene s;
        s.StartAttempt();
        s.Press();
        eng::LogCapture log;
        const int64_t judged = s.StepUntil([&] { return log.Count("NONE") > 0; });
        c.afterJudgement(s);
        s.StepUntil([&] { return s.Frame() >= judged + 24 + 32 + 5 * 16; });
        EXPECT_EQ(s.Since(judged, {"GRINDINGLOOP", "SUCCESS", "OnGameOver", "grinding", "sparks"}),
                  c.expected);
        // Judged again on every frame of the wait, with its log lines; scheduled once.
        EXPECT_EQ(log.Count("NONE"), 25u);
        EXPECT_EQ(s.Count("OnGameOver NONE"), 1u);
        // The grip is left as it was: the finger is down, so it still grinds with sparks.
        EXPECT_TRUE(s.sparks->IsShownInTree());
    }
}

// ---- pausing for a prompt -----------------------------------------------------------------

TEST(DirectorLoop, GrindingSwitchedOnOutsideAnAttemptJudgesTheCurrentChoices) {
    DirectorScene s(Unsafe());
    s.Step();
    // A scene binding, with no attempt started: nothing is held, so the judgement comes at once
    // (and with no warnings given out, it is the accident).
    eng::LogCapture log;
    s.director->SetGrindingActive(true);
    s.Step();
    EXPECT_TRUE(log.Contains("Type: [HANDBREAK]"));
    EXPECT_FALSE(log.Contains("GRIPBREAK"));
}

TEST(DirectorLoop, APauseFreezesGrindingAndResumesOnlyWhatItPaused) {
    DirectorScene s(Unsafe());
    const int64_t start = s.StartAttempt();
    s.Press();
    s.Step(17);  // the press frame and 1 s of holding
    Director::GrindingPause pause = s.director->PauseGrinding();
    EXPECT_TRUE(pause.wasGrinding);
    EXPECT_FALSE(s.director->isGrinding);
    EXPECT_FALSE(s.Playing(AudioList::GRINDINGLOOP));
    EXPECT_FALSE(s.sparks->IsShownInTree());
    EXPECT_EQ(s.animator->speed, 0.0f);

    // A second pause (the prompt asked again) finds nothing running and resumes nothing.
    Director::GrindingPause again = s.director->PauseGrinding();
    EXPECT_FALSE(again.wasGrinding);
    s.Step(80);  // the finger stays down; nothing counts while paused
    EXPECT_EQ(s.director->TimeHeldDown(), 3.0f);
    s.director->ResumeGrinding(again);
    EXPECT_FALSE(s.director->isGrinding);

    // Resumed: frozen and silent until a fresh press, but the held finger counts down.
    s.director->ResumeGrinding(pause);
    EXPECT_TRUE(s.director->isGrinding);
    s.Step(50);
    const int64_t resumedAt = start + 18 + 80;
    EXPECT_EQ(s.Since(start, {"GRINDINGLOOP", "sparks", "ShowWarning"}),
              (Journal{{1, "start GRINDINGLOOP loop"},
                       {1, "+sparks"},
                       {17, "stop GRINDINGLOOP"},  // between frames 17 and 18
                       {18, "-sparks"},
                       {resumedAt + 47 - start, "ShowWarning [HANDBREAK]"}}));
}

TEST(DirectorLoop, APauseResumesNothingWhenTheAttemptMovedOnMeanwhile) {
    struct Case {
        const char* what;
        Options options;
        std::function<void(DirectorScene&)> meanwhile;
    };
    const Case cases[] = {
        {"the pending success showed", {}, [](DirectorScene& s) { s.Step(40); }},
        {"the player left", {}, [](DirectorScene& s) { s.director->Reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DirectorScene s(c.options);
        s.StartAttempt();
        s.Press();
        s.Step(70);  // judged safe; the success is pending
        ASSERT_TRUE(s.director->isGrinding);
        Director::GrindingPause pause = s.director->PauseGrinding();
        ASSERT_TRUE(pause.wasGrinding);
        c.meanwhile(s);
        s.director->ResumeGrinding(pause);
        EXPECT_FALSE(s.director->isGrinding);
    }
}

// ---- the duplicate director -------------------------------------------------------------

TEST(DirectorLoop, ASecondDirectorDoesNothingBeforeItIsGone) {
    DirectorScene s;
    s.Step();
    s.director->OnPlayButtonPressed();
    s.StepUntilEntry("DisplayIntro1");
    s.director->ShowShowLoadoutButtonItem();
    s.Step();
    const eng::Vec3 at = s.camera->transform().Position();
    ASSERT_TRUE(s.button->IsShown());
    const size_t entries = s.journal.size();

    Director* second = nullptr;
    {
        // Built like the first, so its creation sees the same scene links.
        eng::BuildScope scope(s.world.scene());
        second = s.world.Create("Director2")->Add<Director>();
        second->camera = s.camera;
        second->camPos1 = s.marker[1];
        second->camPos2 = s.marker[2];
        second->camPos3 = s.marker[3];
        second->showLoadoutButtonItem = s.button->Get<Button3D>();
        second->uiManager = s.screens;
        second->adService = &s.ads;
    }
    EXPECT_EQ(Director::SharedDirector.Get(), s.director);
    // Called before it is gone, it still does nothing.
    second->OnPlayButtonPressed();
    second->OnLoadoutSelected();
    second->Reset();
    s.Step(30);
    EXPECT_EQ(s.world.scene().Find("Director2"), nullptr);
    EXPECT_EQ(s.camera->transform().Position(), at);
    EXPECT_TRUE(s.button->IsShown());
    EXPECT_EQ(s.journal.size(), entries);  // no sound, no camera move, no second preload
    EXPECT_EQ(s.Count("RequestInterstitial"), 1u);
}

}  // namespace
