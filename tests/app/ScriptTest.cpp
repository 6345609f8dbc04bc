/*
 * Checks the script language that drives the engine, from text to frames. ParseScript turns text
 * into numbered lines or an error, and RunScript then plays them against the Engine named in a
 * ScriptContext, whose dt is the length of a frame. ScriptRunner does the same one Step at a time
 * for callers that own the loop. Small behaviours placed in the scene log the input they see on
 * each frame, and trace captures show which command ran when. Command words must be registered
 * before a script that uses them is parsed, since parsing rejects unknown ones.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "TraceCapture.h"
#include "app/Script.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"

using namespace eng;

namespace {

// Runs before each test body, so the built-in commands are known by the time a test parses its
// script.
struct ScriptFixture : ::testing::Test {
    void SetUp() override { app::ScriptCommands::RegisterBuiltins(); }
};

TEST_F(ScriptFixture, BadLinesAreReportedWithTheirNumber) {
    struct Case {
        // A std::string and not a char pointer, because one script holds a NUL byte, which would
        // end a C string early. That case passes its length, 19, for the same reason.
        std::string text;
        const char* error;
    } cases[] = {
        {"frames 2\n\n# fine\nfly 1 2\n", "line 4: unknown command 'fly'"},
        {"press 1\n", "line 1: expected 'press X Y'"},
        {"press a b\n", "line 1: expected 'press X Y' with numbers"},
        {"wait -1\n", "line 1: expected 'wait SECONDS' with a number of seconds"},
        {"frames 1.5\n", "line 1: expected 'frames N' with a count"},
        {"key home\n",
         "line 1: expected 'key back' or 'key NAME down|up' (NAME: Space, Enter, "
         "Escape, Tab, Backspace, Left, Right, Up, Down, Shift)"},
        {"key Space sideways\n",
         "line 1: expected 'key back' or 'key NAME down|up' (NAME: "
         "Space, Enter, Escape, Tab, Backspace, Left, Right, Up, Down, Shift)"},
        {"hold-key Space\n",
         "line 1: expected 'hold-key NAME SECONDS' (NAME: Space, Enter, "
         "Escape, Tab, Backspace, Left, Right, Up, Down, Shift)"},
        {"release now\n", "line 1: expected 'release'"},
        // What the message quotes cannot cut it short or garble it.
        {std::string("frames 1\nfr\0ames 2\n", 19), "line 2: unknown command 'fr\\x00ames'"},
        {"\x1b[2Jfly\n", "line 1: unknown command '\\x1b[2Jfly'"},
        {"caf\xE9 \xC3\xA9t\xC3\xA9\n", "line 1: unknown command 'caf\\xe9'"},
        {"\xE2\x9C\x93\n", "line 1: unknown command '\xE2\x9C\x93'"},
        // A byte order mark is skipped only at the very start.
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "frames 1\n",
         "line 1: unknown command '\xEF\xBB\xBF"
         "frames'"},
    };
    for (const Case& c : cases) {
        app::ParsedScript s;
        std::string error;
        EXPECT_FALSE(app::ParseScript(c.text, s, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

// Records the pointer as behaviours see it, frame by frame.
class PointerProbe : public Behaviour {
  public:
    std::vector<std::string> seen;

  protected:
    // The checks are independent, so one frame can add several words: the frame of a press reads
    // "downheld", as the pointer is already held then. The x position is cut to a whole number to
    // keep the text exact.
    void Step() override {
        std::string s = std::to_string(Time::frameCount()) + ":";
        if (Input::PointerPressed()) s += "down";
        if (Input::PointerHeld()) s += "held";
        if (Input::PointerReleased()) s += "up";
        if (Input::KeyPressed(Key::Escape)) s += "back";
        s += "@" + std::to_string(static_cast<int>(Input::PointerPosition().x));
        seen.push_back(s);
    }
};

// Press takes frame 1 and move frame 2. The wait of 0.05 s at 0.02 s a frame needs three frames
// (0.06 s is the first total to reach it), so it covers 3 to 5; release is frame 6 and the back
// key frame 7. Quit ends the run with code 0 before "frames 100" adds anything.
TEST_F(ScriptFixture, CommandsDriveFramesAndPointerOnBothPlatforms) {
    for (PlatformKind kind : {PlatformKind::Desktop, PlatformKind::Android}) {
        Engine engine(EngineConfig{kind});
        auto* probe = engine.scene().CreateObject("probe")->Add<PointerProbe>();
        app::ParsedScript s;
        std::string error;
        ASSERT_TRUE(
            app::ParseScript("press 10 20 # finger down\nmove 30 20\nwait 0.05\n"
                             "release\nkey back\nquit\nframes 100\n",
                             s, error))
            << error;
        app::ScriptContext ctx;
        ctx.engine = &engine;
        ctx.dt = 0.02f;
        // A negative frame limit means no limit.
        EXPECT_EQ(app::RunScript(s, ctx, -1, error), 0);
        std::vector<std::string> expected = {"1:downheld@10", "2:held@30", "3:held@30", "4:held@30",
                                             "5:held@30",     "6:up@30",   "7:back@30"};
        EXPECT_EQ(probe->seen, expected) << static_cast<int>(kind);
    }
}

TEST_F(ScriptFixture, AByteOrderMarkAtTheStartIsSkipped) {
    app::ParsedScript s;
    std::string error;
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows, and the "f" of "frames" is one. The carriage returns must go as well: the text
    // checked below is exactly "frames 2".
    ASSERT_TRUE(
        app::ParseScript("\xEF\xBB\xBF"
                         "frames 2\r\nquit\r\n",
                         s, error))
        << error;
    ASSERT_EQ(s.lines.size(), 2u);
    EXPECT_EQ(s.lines[0].text, "frames 2");
    EXPECT_EQ(s.lines[0].number, 1);
}

// Records one key as behaviours see it, frame by frame.
class KeyProbe : public Behaviour {
  public:
    std::vector<std::string> seen;
    // The order here is the order within a logged frame, so Space (2) comes before Enter (1) in
    // the expected text.
    std::vector<Key> keys{Key::Space, Key::Enter};

  protected:
    void Step() override {
        std::string s = std::to_string(Time::frameCount()) + ":";
        for (Key k : keys) {
            if (Input::KeyPressed(k)) s += " down" + std::to_string(static_cast<int>(k));
            if (Input::KeyHeld(k)) s += " held" + std::to_string(static_cast<int>(k));
            if (Input::KeyReleased(k)) s += " up" + std::to_string(static_cast<int>(k));
        }
        seen.push_back(s);
    }
};

// Key names match in any case. Holding Enter for 0.05 s at 0.02 s a frame keeps it down for frames
// 3 to 5 and lets it go in frame 6, while Space stays held throughout. A hold of 0 still takes two
// frames, 8 for down and 9 for up, so behaviours see both edges.
TEST_F(ScriptFixture, KeysGoDownStayHeldAndComeUp) {
    Engine engine;
    auto* probe = engine.scene().CreateObject("probe")->Add<KeyProbe>();
    app::ParsedScript s;
    std::string error;
    // Space is key 2, Enter (Return) key 1.
    ASSERT_TRUE(
        app::ParseScript("key Space down\nframes 1\nhold-key enter 0.05\nkey SPACE up\n"
                         "hold-key Enter 0\n",
                         s, error))
        << error;
    app::ScriptContext ctx;
    ctx.engine = &engine;
    ctx.dt = 0.02f;
    EXPECT_EQ(app::RunScript(s, ctx, -1, error), 0) << error;
    EXPECT_EQ(probe->seen,
              (std::vector<std::string>{"1: down2 held2", "2: held2", "3: held2 down1 held1",
                                        "4: held2 held1", "5: held2 held1", "6: held2 up1",
                                        "7: up2", "8: down1 held1", "9: up1"}));
}

// These scripts are well formed, so parsing succeeds and the error comes only when the line runs,
// with exit code 2. The message gives the key's listed name even where the script wrote "left".
TEST_F(ScriptFixture, KeysMustBeInTheStateTheyLeave) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"key Tab up\n", "line 1: key: 'Tab' is not down"},
        {"key Left down\nframes 2\nkey left down\n", "line 3: key: 'Left' is already down"},
        {"key Up down\nhold-key Up 1\n", "line 2: hold-key: 'Up' is already down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A new engine for each case, so that a key left down by one script is not still down in
        // the next.
        Engine engine;
        app::ParsedScript s;
        std::string error;
        ASSERT_TRUE(app::ParseScript(c.script, s, error)) << error;
        app::ScriptContext ctx;
        ctx.engine = &engine;
        EXPECT_EQ(app::RunScript(s, ctx, -1, error), 2);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(ScriptFixture, FailingStepStopsTheRunWithExitCode2) {
    class Failing : public app::ScriptStep {
      public:
        // The step puts its reason in ctx.error and returns Fail; the runner adds the line number
        // in front. The input frame is left untouched.
        app::StepResult Next(app::ScriptContext& ctx, InputFrame&) override {
            ctx.error = "no such object";
            return app::StepResult::Fail;
        }
    };
    app::ScriptCommands::Register("fail", [](const std::vector<std::string>&, std::string&) {
        return std::make_unique<Failing>();
    });
    Engine engine;
    app::ParsedScript s;
    std::string error;
    ASSERT_TRUE(app::ParseScript("frames 2\nfail\nframes 5\n", s, error));
    app::ScriptContext ctx;
    ctx.engine = &engine;
    EXPECT_EQ(app::RunScript(s, ctx, -1, error), 2);
    EXPECT_EQ(error, "line 2: no such object");
    // Only the two frames before the failing line have run: the failure itself takes none, and
    // "frames 5" is not reached.
    EXPECT_EQ(engine.time().frameCount, 2);

    // The failing command's own words are escaped as well.
    app::ScriptCommands::Register("fail-nul", [](const std::vector<std::string>&, std::string&) {
        class Nul : public app::ScriptStep {
          public:
            app::StepResult Next(app::ScriptContext& ctx, InputFrame&) override {
                // The length is given because the text holds a NUL: 18 characters, counting the
                // NUL and the closing quote.
                ctx.error = std::string("no object at 'a\0b'", 18);
                return app::StepResult::Fail;
            }
        };
        return std::make_unique<Nul>();
    });
    ASSERT_TRUE(app::ParseScript("fail-nul\n", s, error));
    EXPECT_EQ(app::RunScript(s, ctx, -1, error), 2);
    EXPECT_EQ(error, "line 1: no object at 'a\\x00b'");
}

TEST_F(ScriptFixture, TraceRecordsEachStepWithFrameAndTime) {
    std::vector<std::string> lines;
    // The sink gets a view, so the line is copied into the vector. It also refers to the local
    // vector, so the trace has to be closed before this test returns.
    Trace::Open([&](std::string_view l) { lines.emplace_back(l); });
    Engine engine;
    app::ParsedScript s;
    std::string error;
    ASSERT_TRUE(app::ParseScript("frames 3\nrelease\n", s, error));
    app::ScriptContext ctx;
    ctx.engine = &engine;
    ctx.dt = 0.5f;
    app::RunScript(s, ctx, -1, error);
    Trace::Close();
    ASSERT_EQ(lines.size(), 2u);
    // A line is stamped when its command starts: "frames 3" at frame 0, then "release" after three
    // frames of 0.5 s, at 1.5 s.
    EXPECT_EQ(lines[0],
              R"({"frame":0,"time":0.0000,"kind":"script","line":1,"command":"frames 3"})");
    EXPECT_EQ(lines[1],
              R"({"frame":3,"time":1.5000,"kind":"script","line":2,"command":"release"})");
}

TEST_F(ScriptFixture, SequencesListsWhatIsRunningWithoutTakingAFrame) {
    struct Host : Behaviour {};
    test::TestWorld world;
    auto* host = world.Create("Host")->Add<Host>();
    // The duration is a parameter and not a capture: a coroutine copies its parameters into its
    // own frame, while captures live in the lambda, a temporary that is gone after this statement.
    host->StartSequence("Blink", [](float s) -> Sequence { co_await Seconds{s}; }(1.0f));
    test::TraceCapture trace;
    app::ParsedScript s;
    std::string error;
    ASSERT_TRUE(app::ParseScript("frames 15\nsequences\n", s, error));
    app::ScriptContext ctx;
    ctx.engine = &world.engine();
    EXPECT_EQ(app::RunScript(s, ctx, -1, error), 0);
    // Fifteen frames of the default length make 0.25 s, leaving 0.75 s of the one-second wait. The
    // count is still 15 after the listing, so that command took no frame.
    EXPECT_EQ(world.engine().time().frameCount, 15);
    EXPECT_EQ(trace.OfKind("sequence"),
              std::vector<std::string>{
                  R"({"frame":15,"time":0.2500,"kind":"sequence","host":"Host","name":"Blink",)"
                  R"("waits":"seconds","left":0.75})"});
}

// A front end that is handed its frames runs a script one Step at a time: each Step runs at
// most one frame, and the trace and frames are those of the blocking run.
TEST_F(ScriptFixture, StepRunsOneFrameAtATimeWithTheBlockingRunsTrace) {
    const char* text = "frames 2\nsequences\npress 5 5\nwait 0.05\nrelease\nframes 1\n";
    // Plays the text on a new engine and returns the trace lines with the final frame count. The
    // vector pointer is used only in the stepped branch, so the blocking call may pass null.
    auto run = [&](bool stepped, int64_t maxFrames, std::vector<int64_t>* framesPerStep) {
        test::TraceCapture trace;
        Engine engine;
        app::ParsedScript s;
        std::string error;
        EXPECT_TRUE(app::ParseScript(text, s, error)) << error;
        app::ScriptContext ctx;
        ctx.engine = &engine;
        ctx.dt = 0.02f;
        if (!stepped) {
            EXPECT_EQ(app::RunScript(s, ctx, maxFrames, error), 0);
        } else {
            app::ScriptRunner runner(s, ctx, maxFrames);
            int64_t before = engine.time().frameCount;
            while (runner.Step()) {
                EXPECT_FALSE(runner.Waiting());
                framesPerStep->push_back(engine.time().frameCount - before);
                before = engine.time().frameCount;
            }
            EXPECT_EQ(runner.ExitCode(), 0);
            EXPECT_EQ(runner.Frames(), engine.time().frameCount);
            EXPECT_FALSE(runner.Step());  // stays over
        }
        return std::make_pair(trace.lines, engine.time().frameCount);
    };
    for (int64_t maxFrames : {int64_t{-1}, int64_t{4}}) {
        SCOPED_TRACE(maxFrames);
        std::vector<int64_t> perStep;
        auto blocking = run(false, maxFrames, nullptr);
        auto stepped = run(true, maxFrames, &perStep);
        EXPECT_EQ(stepped.first, blocking.first);
        EXPECT_EQ(stepped.second, blocking.second);
        // Without a limit: 2 frames, 1 for press, 3 for the wait of 0.05 s at 0.02 s, 1 for
        // release and 1 more, 8 in all. The listing adds none. A limit of 4 ends the run in the
        // middle of the wait, still with exit code 0.
        EXPECT_EQ(blocking.second, maxFrames < 0 ? 2 + 1 + 3 + 1 + 1 : 4);
        // One entry of 1 per frame: "sequences" gets no Step of its own but shares one with the
        // frame that follows, and the last Step, which returns false, runs no frame.
        EXPECT_EQ(perStep, std::vector<int64_t>(static_cast<size_t>(blocking.second), 1));
    }
}

// A command waiting for the outside world runs no frame: Step returns at once with Waiting,
// and the frame counts stay as if the world had answered straight away.
TEST_F(ScriptFixture, AWaitingCommandRunsNoFrame) {
    // Static because a local class cannot use the automatic variables of the function around it.
    static int waitsLeft;
    class Outside : public app::ScriptStep {
      public:
        app::StepResult Next(app::ScriptContext&, InputFrame&) override {
            // Counts down on every call, also the one that finishes: starting from 3 it returns
            // Wait three times, then Done, and is left at -1.
            return waitsLeft-- > 0 ? app::StepResult::Wait : app::StepResult::Done;
        }
    };
    app::ScriptCommands::Register("outside", [](const std::vector<std::string>&, std::string&) {
        return std::make_unique<Outside>();
    });
    Engine engine;
    app::ParsedScript s;
    std::string error;
    ASSERT_TRUE(app::ParseScript("frames 1\noutside\nframes 2\n", s, error));
    app::ScriptContext ctx;
    ctx.engine = &engine;
    waitsLeft = 3;
    app::ScriptRunner runner(s, ctx, -1);
    EXPECT_TRUE(runner.Step());
    EXPECT_FALSE(runner.Waiting());
    EXPECT_EQ(engine.time().frameCount, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(runner.Step());
        EXPECT_TRUE(runner.Waiting());
        EXPECT_EQ(engine.time().frameCount, 1);
    }
    // The next Step gets Done from the command and goes straight on to a frame of "frames 2", so
    // finishing the wait costs no frame either.
    while (runner.Step())
        EXPECT_FALSE(runner.Waiting());
    EXPECT_EQ(engine.time().frameCount, 3);

    // The blocking run waits the same way.
    waitsLeft = 2;
    ASSERT_TRUE(app::ParseScript("outside\nframes 2\n", s, error));
    EXPECT_EQ(app::RunScript(s, ctx, -1, error), 0);
    // The engine is the same one, so the two new frames add to the 3 already run.
    EXPECT_EQ(engine.time().frameCount, 5);
    // Starting from 2, the value -1 means exactly three calls, two Waits and one Done: a finished
    // command is not asked again.
    EXPECT_EQ(waitsLeft, -1);
}

}  // namespace
