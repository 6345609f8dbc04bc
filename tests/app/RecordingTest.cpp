// Recorded frames read back as the very frames (and time steps) that were written.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/Recording.h"
#include "app/Script.h"
#include "engine/core/Engine.h"

using namespace eng;

namespace {

// One frame together with its time step, the pair that FrameEncoder::Line turns into one line of
// text.
struct Recorded {
    float dt;
    InputFrame frame;
};

InputFrame Base(int w = 640, int h = 480) {
    InputFrame f;
    f.screenWidth = w;
    f.screenHeight = h;
    // Both coordinates are exact in binary, so they print as the short 10.25 and 20.5 that
    // QuietFramesAreShortLines expects.
    f.mousePosition = {10.25f, 20.5f};
    return f;
}

// A session with every kind of event, including states no event explains (a held button with
// no press, a key pressed without being held, as the phone's back key is).
std::vector<Recorded> Session() {
    std::vector<Recorded> s;
    // Each frame starts as a copy of the one before. Lasting state such as held buttons, held
    // keys, mouse position, mouse presence and screen size carries over, while one-frame events
    // are cleared before edit runs. An edit therefore states only what changes, and must clear
    // held state itself on release.
    auto add = [&](float dt, auto edit) {
        InputFrame f = s.empty() ? Base() : s.back().frame;
        f.mouseLeftPressed = f.mouseLeftReleased = false;
        f.keysPressed.clear();
        f.keysReleased.clear();
        f.scrollWheel = 0;
        f.touches.clear();
        edit(f);
        s.push_back({dt, f});
    };
    add(1.0f / 60, [](InputFrame&) {});
    // Values without a short decimal form: text with too few digits would read back as a
    // neighbouring float and fail the bit comparison.
    add(0.0123456789f, [](InputFrame& f) { f.mousePosition = {100.1f, 200.7f}; });
    add(0.02f, [](InputFrame& f) {
        f.mouseLeftPressed = true;
        f.mouseLeftHeld = true;
    });
    // A very small step and a position outside the screen must pass through unclamped. The next
    // frame has a step of exactly zero, which has to be accepted as well.
    add(1e-7f, [](InputFrame& f) { f.mousePosition = {-3, 5000}; });
    add(0.0f, [](InputFrame& f) {
        f.mouseLeftReleased = true;
        f.mouseLeftHeld = false;
    });
    // A press and a release within one frame, with the button not held afterwards.
    add(0.1f, [](InputFrame& f) { f.mouseLeftPressed = f.mouseLeftReleased = true; });
    add(0.016f, [](InputFrame& f) { f.mouseLeftHeld = true; });  // held, no press
    add(0.016f, [](InputFrame& f) { f.mouseLeftHeld = false; });
    add(0.016f, [](InputFrame& f) { f.scrollWheel = -0.3f; });
    add(0.016f, [](InputFrame& f) {
        f.keysPressed = {Key::Space, Key::Right};
        f.keysHeld = {Key::Space, Key::Right};
    });
    add(0.016f, [](InputFrame& f) {
        f.keysReleased = {Key::Space};
        f.keysHeld = {Key::Right};
    });
    add(0.016f, [](InputFrame& f) { f.keysPressed = {Key::Escape}; });  // not held
    // Tab joins the held keys without a press, and Right is still held from earlier frames, so
    // held keys cannot be rebuilt from presses and releases alone.
    add(0.016f, [](InputFrame& f) { f.keysHeld = {Key::Tab, Key::Right}; });
    add(0.016f, [](InputFrame& f) {
        f.keysReleased = {Key::Tab, Key::Right};
        f.keysHeld.clear();
    });
    // The finger ids 0 and 3 leave a gap, so an id cannot be replaced by its position in the list.
    // Over these three frames the fingers go through the phases Down, Moved, Held, Up and
    // Cancelled.
    add(0.016f, [](InputFrame& f) {
        f.mousePresent = false;
        f.touches = {{0, {1.5f, 2.5f}, TouchPhase::Down}, {3, {7, 8}, TouchPhase::Down}};
    });
    add(0.016f, [](InputFrame& f) {
        f.mousePresent = false;
        f.touches = {{0, {1.5f, 9.5f}, TouchPhase::Moved}, {3, {7, 8}, TouchPhase::Held}};
    });
    add(0.016f, [](InputFrame& f) {
        f.mousePresent = false;
        f.touches = {{0, {1.5f, 9.5f}, TouchPhase::Up}, {3, {7, 8}, TouchPhase::Cancelled}};
    });
    // The screen changes size in mid-session, so the size cannot be written just once at the
    // start.
    add(0.05f, [](InputFrame& f) {
        f.screenWidth = 1280;
        f.screenHeight = 720;
    });
    return s;
}

// Compares the bytes because == is looser: it takes 0.0 and -0.0 as equal, and it never finds a
// NaN equal to itself.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectSame(const InputFrame& a, const InputFrame& b) {
    EXPECT_EQ(a.screenWidth, b.screenWidth);
    EXPECT_EQ(a.screenHeight, b.screenHeight);
    EXPECT_EQ(a.mousePresent, b.mousePresent);
    EXPECT_TRUE(SameBits(a.mousePosition.x, b.mousePosition.x));
    EXPECT_TRUE(SameBits(a.mousePosition.y, b.mousePosition.y));
    EXPECT_EQ(a.mouseLeftHeld, b.mouseLeftHeld);
    EXPECT_EQ(a.mouseLeftPressed, b.mouseLeftPressed);
    EXPECT_EQ(a.mouseLeftReleased, b.mouseLeftReleased);
    EXPECT_TRUE(SameBits(a.scrollWheel, b.scrollWheel));
    EXPECT_EQ(a.keysPressed, b.keysPressed);
    EXPECT_EQ(a.keysHeld, b.keysHeld);
    EXPECT_EQ(a.keysReleased, b.keysReleased);
    // The assertion leaves this helper before the loop could index past the shorter list. It does
    // not end the calling test, which goes on to its next frame.
    ASSERT_EQ(a.touches.size(), b.touches.size());
    for (size_t i = 0; i < a.touches.size(); ++i) {
        EXPECT_EQ(a.touches[i].fingerId, b.touches[i].fingerId);
        EXPECT_EQ(a.touches[i].phase, b.touches[i].phase);
        EXPECT_TRUE(SameBits(a.touches[i].position.x, b.touches[i].position.x));
        EXPECT_TRUE(SameBits(a.touches[i].position.y, b.touches[i].position.y));
    }
}

// SetUp runs before each test of the fixture, so within one process the same commands are
// registered repeatedly. The header tests parse no script and do without it.
struct RecordingFixture : ::testing::Test {
    void SetUp() override {
        app::ScriptCommands::RegisterBuiltins();
        app::RegisterRecordingCommands();
    }
};

TEST_F(RecordingFixture, FramesReadBackBitForBitWithTheirTimeSteps) {
    std::vector<Recorded> session = Session();
    // One encoder must see all frames in order, because a line leaves out what has not changed
    // since the previous one.
    app::FrameEncoder encoder;
    std::string text = "# header\n";
    for (const Recorded& r : session)
        text += encoder.Line(r.dt, r.frame) + "\n";

    app::ParsedScript script;
    std::string error;
    ASSERT_TRUE(app::ParseScript(text, script, error)) << error << "\n" << text;
    Engine engine;
    std::vector<InputFrame> seen;
    std::vector<float> steps;
    // The filter copies each frame as the engine receives it, and the hook notes the step the
    // engine really used. Both run once per frame, so entry i of either list belongs to
    // session[i].
    engine.AddInputFilter([&](InputFrame& f) { seen.push_back(f); });
    engine.AddHook(FramePhase::LateStep, [&] { steps.push_back(engine.time().deltaTime); });
    app::ScriptContext ctx;
    ctx.engine = &engine;
    ASSERT_EQ(app::RunScript(script, ctx, -1, error), 0) << error;

    // The two size checks must come before the loop, which indexes all three lists with the same
    // i.
    ASSERT_EQ(seen.size(), session.size()) << text;
    ASSERT_EQ(steps.size(), session.size());
    for (size_t i = 0; i < session.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i) + ": " + script.lines[i].text);
        EXPECT_TRUE(SameBits(steps[i], session[i].dt)) << steps[i] << " vs " << session[i].dt;
        ExpectSame(seen[i], session[i].frame);
    }
}

TEST_F(RecordingFixture, QuietFramesAreShortLines) {
    app::FrameEncoder encoder;
    InputFrame f = Base();
    // With no earlier frame to compare against, the first line spells out screen and position. The
    // identical second frame shrinks to its time step.
    EXPECT_EQ(encoder.Line(0.02f, f), "frame 0.02 screen 640 480 at 10.25 20.5");
    EXPECT_EQ(encoder.Line(0.02f, f), "frame 0.02");
    // A press that leaves the button held needs only the word down. Once the press flag is
    // cleared, the held state is what the reader already assumes, so nothing is written.
    f.mouseLeftPressed = f.mouseLeftHeld = true;
    EXPECT_EQ(encoder.Line(0.02f, f), "frame 0.02 down");
    f.mouseLeftPressed = false;
    EXPECT_EQ(encoder.Line(0.02f, f), "frame 0.02");
}

// Each line must be refused while parsing, before any frame runs. The message has to carry both
// the line number with the general form of the command and the particular fault.
TEST_F(RecordingFixture, BadFrameLinesNameTheirFault) {
    struct Case {
        const char* line;
        const char* fault;
    } cases[] = {
        {"frame", "DT must be seconds"},
        {"frame -0.1", "DT must be seconds"},
        {"frame nan", "DT must be seconds"},
        {"frame 0.1 at 1", "'at' wants X Y"},
        {"frame 0.1 screen 0 10", "'screen' wants"},
        {"frame 0.1 held 2", "'held' wants 0 or 1"},
        {"frame 0.1 key-down Home", "'key-down' wants a key name"},
        {"frame 0.1 keys Space,Home", "unknown key in 'Space,Home'"},
        {"frame 0.1 touch 0 flying 1 2", "'touch' wants ID PHASE X Y"},
        {"frame 0.1 touch 0 began 1", "'touch' wants ID PHASE X Y"},
        {"frame 0.1 jump", "unknown word 'jump'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        app::ParsedScript s;
        std::string error;
        EXPECT_FALSE(app::ParseScript(c.line, s, error));
        EXPECT_NE(error.find("line 1: expected 'frame DT"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

TEST(RecordingHeader, NamesTheOptionsAReplayNeeds) {
    app::Options o;
    o.screenWidth = 800;
    o.screenHeight = 600;
    o.seed = 42;
    o.now = "2026-03-01T10:00:00";
    o.systemLanguage = "Serbian (Latin)";
    o.platform = PlatformKind::Android;
    o.settings = {"ads.fill=never", "web.host=http://127.0.0.1:9"};
    // The whole text is compared, so the order of options counts as well. Text values come out in
    // single quotes, the numbers do not, and the Android platform becomes --phone.
    EXPECT_EQ(app::RecordingHeader(o),
              "# A recorded session of grinder-safety; one line per frame.\n"
              "# replay: --headless --script THIS_FILE --screen 800x600 --seed 42 --now "
              "'2026-03-01T10:00:00' --system-language 'Serbian (Latin)' --phone --set "
              "'ads.fill=never' --set 'web.host=http://127.0.0.1:9'\n");
}

// The README's replay command, with printf in the game's place: every recorded value comes
// back as the one argument it was, and none adds a line to the recording.
TEST(RecordingHeader, TheDocumentedCommandGetsBackEveryValueWhole) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("gs-header-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Seed, time and platform stay at their defaults, and the expected list below has no option
    // for them; the screen size is written even so.
    app::Options o;
    o.systemLanguage = "Serbian (Latin)";
    // The values hold what a shell would split, expand or run: spaces, a quote, a variable,
    // backticks, wildcards and control characters. A raw newline would be worse still, as it would
    // put quit on a line of its own in the recording.
    o.settings = {"learner.name=Apprentice 7", "partner.url=x\nquit",
                  "web.host=it's $HOME `id` \\ \"q\" ;|&<>*?",
                  std::string("learner.name=tab\tdel\x7f\x1b[31m\r")};
    const std::string header = app::RecordingHeader(o);
    EXPECT_EQ(std::count(header.begin(), header.end(), '\n'), 2) << header;
    std::ofstream(dir / "session.txt") << header << "frame 0.016\n";
    // sed takes the text after "# replay: " and fills in the file name, then eval parses the
    // quoting as a typed command would. printf repeats its format for each argument, giving one
    // bracketed entry apiece. The raw string needs the sh delimiter because the command itself
    // contains a parenthesis followed by a quote.
    std::ofstream(dir / "replay.sh")
        << "cd '" << dir.string() << "'\n"
        << R"sh(eval "printf '[%s]\n' $(sed -n 's/^# replay: //p' session.txt | sed s#THIS_FILE#session.txt#)")sh"
        << "\n";
    std::string out;
    // If the shell cannot be started, out stays empty and the comparison at the end fails.
    if (FILE* p = popen(("bash " + (dir / "replay.sh").string()).c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    std::string expected =
        "[--headless]\n[--script]\n[session.txt]\n[--screen]\n[1920x1080]\n"
        "[--system-language]\n[Serbian (Latin)]\n";
    // Settings must come back in their given order, and learner.name appears twice because
    // repeated names are not merged.
    for (const std::string& s : o.settings)
        expected += "[--set]\n[" + s + "]\n";
    EXPECT_EQ(out, expected);
    fs::remove_all(dir);
}

TEST(RecordingHeader, LeavesTheStoreCredentialsOut) {
    app::Options o;
    o.screenWidth = 800;
    o.screenHeight = 600;
    // The name xapi.keyboard begins with xapi.key, so it shows that names are matched whole and
    // not by prefix. The searches look for the values, which must not turn up anywhere in the
    // header.
    o.settings = {"xapi.key=room-2", "xapi.endpoint=https://lrs.example/xapi/",
                  "xapi.secret=s3cr3t", "xapi.keyboard=kept"};
    const std::string header = app::RecordingHeader(o);
    EXPECT_EQ(header.find("room-2"), std::string::npos) << header;
    EXPECT_EQ(header.find("s3cr3t"), std::string::npos) << header;
    EXPECT_NE(header.find("--set 'xapi.endpoint=https://lrs.example/xapi/'"), std::string::npos);
    EXPECT_NE(header.find("--set 'xapi.keyboard=kept'"), std::string::npos)
        << "only those two keys";
}

}  // namespace
