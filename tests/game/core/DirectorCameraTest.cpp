// The director's camera and scene flow, stepped: the four travels and their follow-ups, moves
// that overlap, and leaving the grinding view at each point of an attempt.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <cmath>
#include <nlohmann/json.hpp>

#include "DirectorScene.h"
#include "TraceCapture.h"
#include "engine/core/Log.h"

using directortest::DirectorScene;
using directortest::Journal;
using directortest::Options;

namespace {

// Exactly at a marker's pose (where a move ends), or about there (where it starts: the turn's
// first frame is a normalised blend).
bool At(const eng::Transform& cam, const eng::Transform& marker) {
    // Exact equality is intended: a move has to finish on the marker's own values, so a last frame
    // that is merely close counts as not arrived.
    return cam.Position() == marker.Position() && cam.Rotation() == marker.Rotation();
}
bool Near(const eng::Transform& cam, const eng::Transform& marker) {
    return cam.Position() == marker.Position() &&
           eng::Quat::Angle(cam.Rotation(), marker.Rotation()) < 0.01f;
}

int BusyRunners() {
    int n = 0;
    // Runners stay in the pool after their tween ends and are hidden, so being shown, not being in
    // the pool, marks one as busy. Empty slots are skipped.
    for (auto& r : TweenUtility::SharedUtility().tweenerPool)
        if (r && r->sceneObject().IsShownInTree()) ++n;
    return n;
}

// ---- the four travels ---------------------------------------------------------------------

TEST(DirectorCamera, EachTravelStartsAtItsSourceViewAndRunsItsFollowUpOnceOnArrival) {
    struct Case {
        const char* what;
        std::function<void(DirectorScene&)> start;
        // Indexes into the scene's markers: 1 is the start view, 2 the loadout view and 3 the
        // grinding view.
        int from, to;
        // The duration times 16, rounded up to a whole frame: 0.7 s is 11.2 frames and so ends on
        // the 12th, 1.3 s is 20.8 and ends on the 21st.
        int frames;  // of 1/16 s until both tweens have ended
        Journal expected;
    };
    const Case cases[] = {
        {"play: 1.0 s to the loadout view, then the intro",
         [](DirectorScene& s) { s.director->OnPlayButtonPressed(); },
         1,
         2,
         16,
         {{0, "start CAMERAMOVEMENT once"}, {16, "DisplayIntro1"}}},
        {"loadout confirmed: 0.7 s to the grinding view, then the attempt",
         [](DirectorScene& s) { s.director->OnLoadoutSelected(); },
         2,
         3,
         12,
         {{0, "start CAMERAMOVEMENT once"}, {12, "+grinding"}, {12, "+object"}, {12, "+grip"}}},
        {"back to the loadout: 0.7 s, no sound",
         [](DirectorScene& s) { s.director->Reset([&s] { s.Record("done"); }); },
         3,
         2,
         12,
         {{12, "done"}}},
        {"back to the start: 1.3 s, no sound",
         [](DirectorScene& s) { s.director->ResetToFirstScene([&s] { s.Record("done"); }); },
         3,
         1,
         21,
         {{21, "done"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DirectorScene s;
        s.Step();
        eng::Transform& cam = s.camera->transform();
        EXPECT_TRUE(At(cam, *s.marker[1]));  // placed at the start view when created
        cam.localPosition = {7, 7, 7};       // wherever it stands, the move starts at its source
        const int64_t called = s.Frame();
        c.start(s);
        // Checked before any step: the call itself puts the camera at the source view, without
        // waiting for the next frame.
        EXPECT_TRUE(Near(cam, *s.marker[c.from]));
        // Runs one step fewer than the move takes, so arriving early fails here and arriving late
        // fails just after. For 0.7 s, 11 steps make 0.6875 s and the camera must still be on its
        // way.
        for (int i = 1; i < c.frames; ++i) {
            s.Step();
            EXPECT_FALSE(At(cam, *s.marker[c.to])) << "frame " << i;
        }
        s.Step();
        EXPECT_TRUE(At(cam, *s.marker[c.to]));
        // Time for a follow-up to run a second time or for something to move the camera again; the
        // journal below covers these frames too.
        s.Step(40);
        EXPECT_TRUE(At(cam, *s.marker[c.to]));
        // The filter keeps entries that contain one of these words, so "grinding" finds
        // "+grinding". Frames are counted from the call that started the move.
        EXPECT_EQ(s.Since(called, {"CAMERAMOVEMENT", "DisplayIntro1", "done", "grinding", "object",
                                   "grip"}),
                  c.expected);
        EXPECT_EQ(BusyRunners(), 0);
    }
}

TEST(DirectorCamera, ACameraUnderAStillParentStillArrivesAtTheMarkersWorldPose) {
    DirectorScene s;
    eng::Transform& rig = s.world.Create("Rig")->transform();
    // The parent is both shifted and turned, so local and world poses differ. A move that wrote
    // the marker's world pose into the camera's local pose would end somewhere else.
    rig.localPosition = {5, -2, 3};
    rig.SetLocalEulerAngles({0, 90, 0});
    s.camera->transform().SetParent(&rig, true);
    s.director->OnPlayButtonPressed();
    s.Step(16);
    const eng::Transform& cam = s.camera->transform();
    // Going through the parent's transform costs some rounding, so this test allows a small
    // distance where the others ask for equality.
    EXPECT_LT(eng::Vec3::Distance(cam.Position(), s.marker[2]->Position()), 1e-4f);
    EXPECT_LT(eng::Quat::Angle(cam.Rotation(), s.marker[2]->Rotation()), 0.01f);
}

TEST(DirectorCamera, LeavingTheGrindingViewStopsTheAttemptAtOnce) {
    DirectorScene s;
    const int64_t start = s.StartAttempt();
    s.Press();
    // The press frame and nine frames of holding, well inside the 4 s countdown, so no judgement
    // has been made when the player leaves.
    s.Step(10);
    ASSERT_TRUE(s.Playing(AudioList::GRINDINGLOOP));
    const int64_t left = s.Frame();
    s.director->Reset();
    // These checks come before the next step, so Reset has to do its stopping and hiding within
    // the call.
    EXPECT_FALSE(s.director->isGrinding);
    EXPECT_FALSE(s.Playing(AudioList::GRINDINGLOOP));
    EXPECT_FALSE(s.objectModel->IsShown());
    EXPECT_FALSE(s.gripModel->IsShown());
    // No warning was used in this attempt, so the count is still the one it began with.
    EXPECT_EQ(s.director->WarningCount(), 1);
    s.Step(12);
    EXPECT_TRUE(At(s.camera->transform(), *s.marker[2]));
    // With the 12 frames before, this outlasts the 64 frames of a full countdown, so one that
    // survived the reset would show up. The models were already hidden at frame 0; the journal has
    // them at frame 1 because it notes visibility during a step, while the sound is noted as it
    // stops.
    s.Step(100);
    // Nothing else happens: an empty OnComplete is allowed.
    EXPECT_EQ(s.Since(left), (Journal{{0, "stop GRINDINGLOOP"},
                                      {1, "-grinding"},
                                      {1, "-object"},
                                      {1, "-grip"},
                                      {1, "-sparks"},
                                      {1, "+grinder"}}));  // back on its stand
    EXPECT_GT(left, start);
}

TEST(DirectorCamera, LeavingHidesTheObjectTheAttemptShowed) {
    Options o;
    o.secondObject = true;
    DirectorScene s(o);
    s.StartAttempt();
    // The choice changes behind the attempt's back; the model on the bench is still the first.
    s.data->selectedGrindingObject = &s.data->grindingObjectInfos[1];
    eng::SceneObject* second = s.world.scene().Find("Workpiece2");
    second->SetShown(true);  // shown by something else: not the director's to hide
    // Reset must work from what the attempt itself showed. Looking the model up through the
    // current choice would hide the second object and leave the first on the bench.
    s.director->Reset();
    EXPECT_FALSE(s.objectModel->IsShown());
    EXPECT_TRUE(second->IsShown());
}

TEST(DirectorCamera, LeavingBeforeAnyAttemptTouchesNoGripModel) {
    DirectorScene s;
    s.Step();
    eng::LogCapture log;
    s.director->ResetToFirstScene();
    s.Step(25);
    EXPECT_TRUE(At(s.camera->transform(), *s.marker[1]));
    EXPECT_EQ(s.Since(0, {"grip", "object"}), Journal{});
    // With no attempt made there is no model to put away, and that is a normal case, not one to
    // log.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(DirectorCamera, TheLoadoutViewShowsTheButtonAndTheGrinder) {
    DirectorScene s;
    s.Step();
    EXPECT_FALSE(s.button->IsShown());  // hidden since the director's creation
    eng::LogCapture log;
    // Called twice before the step on purpose: repeating it must add neither a second journal
    // entry nor a second log line.
    s.director->ShowShowLoadoutButtonItem();
    s.director->ShowShowLoadoutButtonItem();
    s.Step();
    EXPECT_EQ(s.Since(0, {"button", "grinder"}), (Journal{{2, "+button"}, {2, "+grinder"}}));
    // Without a web service host neither check asks; that is said once.
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "Director::WebResponse(): no web.host setting; no ad check this run"}));
}

TEST(DirectorCamera, TheGrindingViewHidesTheGrinderOnItsStandAndLeavingBringsItBack) {
    // Only the grinder in the hands shows its disc there.
    for (bool toStart : {false, true}) {
        SCOPED_TRACE(toStart);
        DirectorScene s;
        s.Step();
        s.director->ShowShowLoadoutButtonItem();
        s.StartAttempt();
        EXPECT_FALSE(s.grinder->IsShown());
        if (toStart)
            s.director->ResetToFirstScene();
        else
            s.director->Reset();
        // The grinder has to be back as soon as the call returns, before the camera has travelled.
        EXPECT_TRUE(s.grinder->IsShown());
    }
}

// ---- moves that overlap -------------------------------------------------------------------

TEST(DirectorCamera, OnlyTheLatestOfOverlappingMovesRunsItsFollowUp) {
    struct Case {
        const char* what;
        std::function<void(DirectorScene&)> first, second;
        // Shorter than the first move in each case, so the second call finds it still running.
        int framesBetween;
        int to;
        // The second move takes its full time from its own call. Leaving 5 frames into the trip to
        // the grinding view and travelling for 12 puts "done" at frame 17.
        Journal expected;  // frames from the first call
    };
    const Case cases[] = {
        {"back tapped while travelling to the grinding view: no attempt at the loadout view",
         [](DirectorScene& s) { s.director->OnLoadoutSelected(); },
         [](DirectorScene& s) { s.director->Reset([&s] { s.Record("done"); }); },
         5,
         2,
         {{5 + 12, "done"}}},
        {"back to the start while travelling to the loadout view: no intro",
         [](DirectorScene& s) { s.director->OnPlayButtonPressed(); },
         [](DirectorScene& s) { s.director->ResetToFirstScene([&s] { s.Record("done"); }); },
         8,
         1,
         {{8 + 21, "done"}}},
        {"play pressed twice: one intro, when the second move ends",
         [](DirectorScene& s) { s.director->OnPlayButtonPressed(); },
         [](DirectorScene& s) { s.director->OnPlayButtonPressed(); },
         4,
         2,
         {{4 + 16, "DisplayIntro1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DirectorScene s;
        s.Step();
        const int64_t called = s.Frame();
        c.first(s);
        // One camera move uses two runners, so a first move left running beside the second would
        // make four below.
        EXPECT_EQ(BusyRunners(), 2);
        s.Step(c.framesBetween);
        c.second(s);
        EXPECT_EQ(BusyRunners(), 2);  // the first move's tweens stopped
        // Long enough for both moves to have ended, so a follow-up of the stopped one would have
        // been recorded by now.
        s.Step(60);
        EXPECT_TRUE(At(s.camera->transform(), *s.marker[c.to]));
        EXPECT_EQ(s.Since(called, {"DisplayIntro1", "done", "grinding"}), c.expected);
    }
}

// ---- leaving at each point of an attempt --------------------------------------------------

TEST(DirectorCamera, LeavingCancelsWhateverTheAttemptStillHasPending) {
    struct Point {
        const char* what;
        Options options;
        // Picks the stage to leave at. The success screen comes 24 frames after the judgement and
        // the loop sound stops at 56, so 10 is before the screen and 24 + 10 lies between the two.
        int framesAfterJudgement;  // -1: before the judgement, while holding
    };
    Options unsafe;
    unsafe.loadout.face = 1;
    Options accident = unsafe;
    // With no warnings to give, the first judgement is already the accident; the plain unsafe
    // options stop at a warning instead.
    accident.maxWarningCount = 0;
    const Point points[] = {
        {"grinding, finger down", {}, -1},
        {"success pending", {}, 10},
        {"success shown, loop sound still on", {}, 24 + 10},
        {"warned", unsafe, 5},
        {"accident: flashes", accident, 30},
        {"accident: animation", accident, 75},
        {"accident: outcome shown, interstitial pending", accident, 95},
    };
    for (const Point& p : points) {
        for (bool toStart : {false, true}) {
            SCOPED_TRACE(std::string(p.what) + (toStart ? ", back to the start" : ", back"));
            DirectorScene s(p.options);
            const int64_t start = s.StartAttempt();
            s.Press();
            if (p.framesAfterJudgement < 0) {
                s.Step(30);
            } else {
                // The judgement falls on frame 65 of the attempt: the press frame does not count,
                // then 4 s of holding take 64 frames.
                s.StepUntil([&] { return s.Frame() == start + 65 + p.framesAfterJudgement; });
            }
            // Some points come after an outcome screen has been shown, so the test compares counts
            // from before and after leaving instead of expecting none.
            const size_t screensBefore =
                s.Count("OnGameOver NONE") + s.Count("OnGameOver FACEBREAK");
            const int64_t left = s.Frame();
            if (toStart)
                s.director->ResetToFirstScene([&s] { s.Record("done"); });
            else
                s.director->Reset([&s] { s.Record("done"); });
            // Ten seconds, so that timers left over from the attempt would have fired before the
            // checks.
            s.Step(10 * 16);

            // At once: silence, the models and the overlay gone; then only the follow-up.
            for (const auto& e : s.Since(left + 2))
                EXPECT_EQ(e, (directortest::Entry{(toStart ? 21 : 12) - 2, "done"}));
            EXPECT_FALSE(s.director->isGrinding);
            for (AudioList cue : {AudioList::GRINDINGLOOP, AudioList::ACCIDENT})
                EXPECT_FALSE(s.Playing(cue));
            EXPECT_FALSE(s.overlay->sceneObject().IsShown());
            EXPECT_FALSE(s.overlayText->sceneObject().IsShown());
            EXPECT_FALSE(s.gripModel->IsShown());
            EXPECT_FALSE(s.objectModel->IsShown());
            EXPECT_EQ(s.Count("OnGameOver NONE") + s.Count("OnGameOver FACEBREAK"), screensBefore);
            EXPECT_EQ(s.Count("ShowInterstitial"), 0u);
        }
    }
}

}  // namespace

// ---- what the trace shows -----------------------------------------------------------------

// One "camera" line per arrival, on the frame the move ends, naming the view and the pose the
// camera stands in; a move superseded on its way arrives nowhere.
TEST(DirectorCamera, EachArrivalIsTracedWithItsViewAndPose) {
    DirectorScene s;
    s.Step();
    // Opened after the first step, so only what the moves below trace is captured.
    test::TraceCapture trace;
    s.director->OnPlayButtonPressed();
    s.Step(4);
    s.director->ResetToFirstScene();  // the move to the loadout view stops on its way
    // The way back takes 21 frames, so it has arrived before play is pressed again. The third move
    // must start after that, or it would supersede this one and its line would be lost.
    s.Step(60);
    s.director->OnPlayButtonPressed();
    s.Step(60);
    const auto lines = trace.OfKind("camera");
    ASSERT_EQ(lines.size(), 2u);
    const struct {
        const char* view;
        int marker;
    } expected[] = {{"start", 1}, {"loadout", 2}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].view);
        const auto line = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(line["view"], expected[i].view);
        const eng::Vec3 p = s.marker[expected[i].marker]->Position();
        EXPECT_NEAR(line["x"].get<float>(), p.x, 1e-3f);
        EXPECT_NEAR(line["y"].get<float>(), p.y, 1e-3f);
        EXPECT_NEAR(line["z"].get<float>(), p.z, 1e-3f);
        const eng::Quat q = s.marker[expected[i].marker]->Rotation();
        // A quaternion and its negative are the same rotation, so the sign of w may differ between
        // the trace and the marker; only its size is compared.
        EXPECT_NEAR(std::fabs(line["qw"].get<float>()), std::fabs(q.w), 1e-3f);
    }
}
