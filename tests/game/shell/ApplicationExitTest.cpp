// The quit prompt: what the back key opens, what it pauses and resumes, that it stays one
// prompt however often the key comes, that it sits over the screens, and that the first button
// quits. The director's pause is watched through the behaviour's own pause calls, answered by a
// stand-in that keeps the agreed rule: resume only what was paused, nothing once the attempt
// moved on.

#include "game/shell/ApplicationExit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../localization/LocalizationTestKit.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/sched/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/localization/Localization.h"
#include "game/training/TrainingRecord.h"
#include "game/tween/SequenceHost.h"

namespace {

// The grinding loop as far as the prompt sees it.
struct GrindingStandIn {
    // PauseGrinding() clears this and ResumeGrinding() may set it again, so a test reads it to see
    // whether a resume took effect.
    bool isGrinding = false;
    // Names the attempt a pause belongs to. It starts at 1, which is why the expected strings say
    // "attempt 1"; raising it makes every earlier pause stale.
    uint64_t attempt = 1;
    // Pause and resume calls in order. Tests compare the whole list, so an extra or missing call
    // fails them.
    std::vector<std::string> calls;
};

// Replaces only the two pause hooks; the key handling, the prompt and the quit stay those of
// ApplicationExit, which is what the tests exercise.
class WatchedExit : public ApplicationExit {
  public:
    // Not owned. It must be set before the first back key, because both hooks dereference it
    // unchecked.
    GrindingStandIn* grinding = nullptr;

  protected:
    Director::GrindingPause PauseGrinding() override {
        // The state is copied before the flag is cleared below. The other way round, wasGrinding
        // would read false each time and nothing would ever resume.
        Director::GrindingPause p{grinding->isGrinding, grinding->attempt};
        grinding->calls.push_back("pause " + std::to_string(p.wasGrinding));
        grinding->isGrinding = false;
        return p;
    }
    void ResumeGrinding(const Director::GrindingPause& p) override {
        // Logged before the check, so a resume that is refused still shows up in the list.
        grinding->calls.push_back("resume " + std::to_string(p.wasGrinding) + " of attempt " +
                                  std::to_string(p.attempt));
        // Both conditions matter: a pause of {true, 1} restarts grinding while attempt is 1, but
        // leaves it stopped once attempt is 2.
        if (p.wasGrinding && p.attempt == grinding->attempt) grinding->isGrinding = true;
    }
};

// The English text equals its key, so only the German entry can prove that the message was looked
// up.
constexpr const char* kResource = R"({
  "English": {"Are you sure you want to quit?": "Are you sure you want to quit?"},
  "German": {"Are you sure you want to quit?": "Wirklich beenden?"}
})";

// A screen with a button, then the quit prompt (full-screen backdrop, title, message, two
// buttons) built before it, so that only the prompt's own ordering can put it on top.
struct QuitWorld {
    // Declared first, so the world exists before the constructor body creates objects in it. The
    // component pointers below point into that world and own nothing.
    loctest::LocalizationWorld loc{kResource, {{"Language", "English"}}};
    GrindingStandIn grinding;
    WatchedExit* exit = nullptr;
    DialogueBox* prompt = nullptr;
    std::vector<eng::ui::Button*> buttons;
    eng::ui::Button* screenButton = nullptr;
    int screenClicks = 0;

    QuitWorld() {
        eng::ui::InstallUiSystem(loc.world.engine());
        loc.world.SetScreen(400, 300);
        eng::BuildScope build(loc.world.scene());
        eng::SceneObject* canvas = loc.world.Create("Canvas");
        canvas->Add<eng::ui::Canvas>();
        eng::SceneObject* root = loc.world.Create("QuitPrompt", &canvas->transform());
        Stretch(*root);
        root->Add<eng::ui::Image>()->color = {0, 0, 0, 0.5f};  // catches the pointer
        prompt = root->Add<DialogueBox>();
        prompt->title = loc.world.Create("Title", &root->transform())->Add<eng::ui::Text>();
        prompt->message = loc.world.Create("Message", &root->transform())->Add<eng::ui::Text>();
        // The order counts: index 0 is the button that quits, and TapButton() uses the same
        // indices as the prompt's list.
        for (int i = 0; i < 2; ++i) {
            eng::SceneObject* b =
                loc.world.Create("Button" + std::to_string(i), &root->transform());
            // Buttons are 80 wide and placed 100 apart, at x 10 and 110, so they don't overlap and
            // a tap on one cannot reach the other.
            eng::ui::RectLayout::Of(*b).Set({0, 0}, {0, 0}, {0, 0}, {10.0f + 100 * i, 10},
                                            {80, 40});
            b->Add<eng::ui::Image>();
            buttons.push_back(b->Add<eng::ui::Button>());
            prompt->buttons.push_back(buttons.back());
        }
        root->SetShown(false);

        eng::SceneObject* screen = loc.world.Create("Screen", &canvas->transform());
        Stretch(*screen);
        eng::SceneObject* sb = loc.world.Create("Button", &screen->transform());
        // Well away from the prompt's two buttons, so a tap here with the prompt open can only
        // meet the backdrop.
        eng::ui::RectLayout::Of(*sb).Set({0, 0}, {0, 0}, {0, 0}, {300, 200}, {80, 40});
        sb->Add<eng::ui::Image>();
        screenButton = sb->Add<eng::ui::Button>();
        // The callback keeps this, and the exit below keeps the address of grinding, so a
        // QuitWorld must stay where it was constructed.
        screenButton->OnClick.Add([this] { ++screenClicks; });

        exit = loc.world.Create("ApplicationExit")->Add<WatchedExit>();
        exit->grinding = &grinding;
        exit->quitPrompt = prompt;
    }
    static void Stretch(eng::SceneObject& go) {
        auto& l = eng::ui::RectLayout::Of(go);
        l.anchorMin = {0, 0};
        l.anchorMax = {1, 1};
        l.SetOffsets({0, 0}, {0, 0});
    }
    void Back() {
        loc.world.Key(eng::Key::Escape);
        loc.world.Step();
    }
    // Press and release each get a frame of their own, so the UI sees the button go down and then
    // come up.
    void Tap(eng::Vec2 at) {
        loc.world.Press(at);
        loc.world.Step();
        loc.world.Release();
        loc.world.Step();
    }
    void TapButton(int i) { Tap(buttons[static_cast<size_t>(i)]->Layout().ScreenCenter()); }
    bool Shown() const { return prompt->sceneObject().IsShown(); }
};

using Calls = std::vector<std::string>;

}  // namespace

TEST(ApplicationExit, TheBackKeyAsksAndAnyButtonButTheFirstResumesWhatItPaused) {
    struct Case {
        bool grinding;
        int button;
        Calls calls;
    };
    for (Case c : {Case{true, 1, {"pause 1", "resume 1 of attempt 1"}},
                   Case{false, 1, {"pause 0", "resume 0 of attempt 1"}}}) {
        SCOPED_TRACE(c.grinding);
        QuitWorld q;
        q.grinding.isGrinding = c.grinding;
        // A frame without the key must neither pause nor resume.
        q.loc.world.Step();
        EXPECT_EQ(q.grinding.calls, Calls{});
        q.Back();
        EXPECT_TRUE(q.Shown());
        EXPECT_TRUE(q.exit->PromptOpen());
        EXPECT_FALSE(q.grinding.isGrinding);
        EXPECT_EQ(q.prompt->title->text, "");
        EXPECT_EQ(q.prompt->message->text, "Are you sure you want to quit?");
        q.TapButton(c.button);
        EXPECT_FALSE(q.Shown());
        EXPECT_FALSE(q.exit->PromptOpen());
        EXPECT_EQ(q.grinding.calls, c.calls);
        EXPECT_EQ(q.grinding.isGrinding, c.grinding);
        EXPECT_FALSE(q.loc.world.engine().QuitRequested());
    }
}

// A second pause would find grinding already stopped and record wasGrinding 0; resuming from that
// record would leave the grinder off.
TEST(ApplicationExit, ASecondBackKeyKeepsThePromptAndWhatItPaused) {
    QuitWorld q;
    q.grinding.isGrinding = true;
    q.Back();
    q.Back();
    q.loc.world.Step(3);
    q.Back();
    EXPECT_TRUE(q.Shown());
    EXPECT_EQ(q.grinding.calls, Calls{"pause 1"});
    q.TapButton(1);
    EXPECT_EQ(q.grinding.calls, (Calls{"pause 1", "resume 1 of attempt 1"}));
    EXPECT_TRUE(q.grinding.isGrinding) << "grinding comes back after two back keys";

    // Asked again later, it pauses afresh.
    q.Back();
    q.TapButton(1);
    // Two pause and resume pairs make four calls. Entry 2 is the second pause, and its 1 shows
    // that the first resume really restarted grinding.
    EXPECT_EQ(q.grinding.calls.size(), 4u);
    EXPECT_EQ(q.grinding.calls[2], "pause 1");
}

TEST(ApplicationExit, AnOutcomeThatLandsWhileThePromptIsOpenIsNotUndone) {
    // The success is due 1.5 s after the countdown ended; game time runs on behind the prompt.
    QuitWorld q;
    q.grinding.isGrinding = true;
    auto* host = q.loc.world.Create("Outcome")->Add<SequenceHost>();
    // The state comes in as a parameter, not a capture: a coroutine frame keeps its parameters,
    // while captures would die with the temporary lambda at the end of this statement.
    host->StartSequence([](GrindingStandIn& g) -> eng::Sequence {
        co_await eng::Seconds{1.5f};
        g.isGrinding = false;  // the outcome ends the attempt
        ++g.attempt;
    }(q.grinding));
    q.Back();
    // Two seconds outlast the 1.5 s wait, so the attempt goes from 1 to 2 before the button is
    // tapped.
    const int frames = q.loc.world.StepSeconds(2);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(q.grinding.attempt, 2u) << "the outcome ran while the prompt was open";
    q.TapButton(1);
    EXPECT_EQ(q.grinding.calls, (Calls{"pause 1", "resume 1 of attempt 1"}));
    EXPECT_FALSE(q.grinding.isGrinding) << "nothing to resume: the attempt moved on";
}

TEST(ApplicationExit, TheFirstButtonQuitsWithoutResuming) {
    QuitWorld q;
    q.grinding.isGrinding = true;
    // Opens a run, so that the quit has one to finish.
    TrainingRecord::Current().BeginRun();
    q.Back();
    q.TapButton(0);
    EXPECT_TRUE(q.loc.world.engine().QuitRequested());
    EXPECT_EQ(q.loc.world.engine().ExitCode(), 0);
    EXPECT_EQ(q.grinding.calls, Calls{"pause 1"});
    // The training run ends with the quit.
    ASSERT_EQ(TrainingRecord::Current().Finished().size(), 1u);
    EXPECT_EQ(TrainingRecord::Current().Finished()[0].ended, RunEnd::Quit);
}

TEST(ApplicationExit, ThePromptSitsOverTheScreens) {
    QuitWorld q;
    const eng::Vec2 behind = q.screenButton->Layout().ScreenCenter();
    // Proves the button works at this point, so the unchanged count later is down to the prompt.
    q.Tap(behind);
    ASSERT_EQ(q.screenClicks, 1);
    q.Back();
    q.Tap(behind);
    EXPECT_EQ(q.screenClicks, 1) << "the prompt takes the press";
    EXPECT_TRUE(q.Shown());
    q.TapButton(1);
    q.Tap(behind);
    EXPECT_EQ(q.screenClicks, 2);
}

TEST(ApplicationExit, ThePromptSpeaksTheCurrentLanguage) {
    QuitWorld q;
    Localization::ChangeLanguage("German");
    q.Back();
    EXPECT_EQ(q.prompt->message->text, "Wirklich beenden?");
    // Changed while the prompt is open: the message follows without another back key, and a
    // language absent from the resource leaves it empty.
    Localization::ChangeLanguage("Klingon");
    EXPECT_EQ(q.prompt->message->text, "");
}

TEST(ApplicationExit, APromptClosedBySomethingElseResumes) {
    QuitWorld q;
    q.grinding.isGrinding = true;
    q.Back();
    q.prompt->Hide();
    // The close is noticed on the next frame, not inside Hide().
    q.loc.world.Step();
    EXPECT_FALSE(q.exit->PromptOpen());
    EXPECT_EQ(q.grinding.calls, (Calls{"pause 1", "resume 1 of attempt 1"}));
    // The dialog keeps its callback: a stale click (the dialog shown again by other means)
    // neither resumes twice nor quits.
    q.prompt->sceneObject().SetShown(true);
    q.buttons[1]->OnClick.Raise();
    q.buttons[0]->OnClick.Raise();
    EXPECT_EQ(q.grinding.calls.size(), 2u);
    EXPECT_FALSE(q.loc.world.engine().QuitRequested());
}

TEST(ApplicationExit, WithoutAPromptTheBackKeyIsALogLine) {
    QuitWorld q;
    q.exit->quitPrompt = nullptr;
    eng::LogCapture log;
    // Two keys, yet one log line is expected below.
    q.Back();
    q.Back();
    EXPECT_EQ(log.Count("ApplicationExit::Step(): 'ApplicationExit' has no quit prompt; the back "
                        "key does nothing"),
              1u);
    EXPECT_EQ(q.grinding.calls, Calls{});
    EXPECT_FALSE(q.loc.world.engine().QuitRequested());
}

TEST(ApplicationExit, WithoutADirectorThereIsNothingToPause) {
    QuitWorld q;
    auto* plain = q.loc.world.Create("PlainExit")->Add<ApplicationExit>();
    // Both exits see the same key, so the watched one must have no prompt, or both would open this
    // dialog.
    q.exit->quitPrompt = nullptr;  // only the plain one asks
    plain->quitPrompt = q.prompt;
    q.Back();
    EXPECT_TRUE(q.Shown());
    q.TapButton(1);
    EXPECT_FALSE(q.Shown());
}
