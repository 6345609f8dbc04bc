// Whole play-throughs the way a player meets the game, each checked in the trace: screens shown
// and hidden, audio cues, analytics hits, ad events, HTTP requests, settings writes and log
// lines, at the frames and game times the game promises (1/60 s frames).

#include <string>
#include <vector>

#include "E2eKit.h"
#include "support/LoopbackHttpServer.h"

using namespace e2e;

namespace {

// It carries no wait, so Category can follow it with the pause that suits what comes next.
const std::string kDone = "tap Canvas/LoadoutScreen/Column/Inner/DoneButton\n";
// One step of the carousel. The wait belongs to the step, so repeating the string leaves 0.6 s
// between taps.
const std::string kRight =
    "tap Canvas/LoadoutScreen/Column/Inner/LoadoutPopup/RightArrow\nwait 0.6\n";

// Splash, Play, the 3D button at the loadout view and the intro's OK.
const std::string kToLoadout =
    "frames 245\n"
    "tap Canvas/StartScreen/TitleCard/PlayButton\nwait 1.4\n"
    "tap Workshop/LoadoutButton\nwait 0.3\n"
    "tap DialogCanvas/IntroPopup/Frame/OkButton\nwait 0.5\n";

// The gear, as steps away from each carousel's front item (the front items are the safe ones;
// the grinder's speed goes up a step per `faster`).
struct Gear {
    // Zero stands for the front item, so Gear{} is a safe loadout and a test names just the piece
    // it wants wrong. A value of 1 is one tap of the right arrow.
    int apron = 0, gloves = 0, face = 0, grip = 0;
    // Played with the left arrow: one step back from the front item wraps round to the last disc.
    int discBack = 0;  // steps the other way round (the last disc is the slowest)
    // How many times the Up key is held for 0.05 s while the speed category is open.
    int faster = 0;
};

// The mirror of kRight, with the same wait, so one undoes the other.
const std::string kLeft =
    "tap Canvas/LoadoutScreen/Column/Inner/LoadoutPopup/LeftArrow\nwait 0.6\n";

// Script text for one category: the steps right, the steps left, Done, then `after`. Category(1)
// gives one right tap, its 0.6 s wait, Done and 2.2 s; Category(0) accepts the front item. The
// caller must pass `after` with its own line break, since the next command is joined straight on.
std::string Category(int rights, const char* after = "wait 2.2\n", int lefts = 0) {
    std::string s;
    for (int i = 0; i < rights; ++i)
        s += kRight;
    for (int i = 0; i < lefts; ++i)
        s += kLeft;
    return s + kDone + after;
}

// From the intro to the grinding view: seven categories and the confirmation.
std::string Loadout(const Gear& g) {
    // The script knows categories just by their place, so this order must match the game's: apron,
    // gloves, face, disc, one left at its front item, speed, grip. A swap here would put the wrong
    // piece on without any error from the script.
    std::string s = Category(g.apron) + Category(g.gloves) + Category(g.face) +
                    Category(0, "wait 2.2\n", g.discBack) + Category(0);
    // These holds have to come before the sixth Done, while the speed category is still open.
    for (int i = 0; i < g.faster; ++i)
        s += "hold-key Up 0.05\n";
    // The speed has no flight, so half a second is enough after its Done; the grip is last and
    // gets 2.5 s before the confirm button is tapped.
    s += Category(0, "wait 0.5\n") + Category(g.grip, "wait 2.5\n");
    // The closing "wait 1.0" must stay the last text here: a Leaving case cuts exactly that many
    // characters off the end to tap the menu button during the camera's move.
    return s + "tap Canvas/LoadoutScreen/ModelView/Controls/ConfirmButton\nwait 1.0\n";
}

// The judgement comes after four seconds of holding, so 4.3 s passes it with 0.3 s to spare. By
// the end of this text the judgement is about 0.6 s old, which the tests that act during the
// pending success count on.
const std::string kGrind = "press 960 500\nwait 4.3\nrelease\nwait 0.3\n";

// Gives a script file's text so a test can add its own ending. The result holds line breaks, so
// Play takes it as script text and writes it to a temporary file instead of looking for a file of
// that name. A file that cannot be opened gives an empty string.
std::string ReadScript(const std::string& name) {
    std::ifstream in(ScriptPath(name));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// ---- the first run ------------------------------------------------------------------------

TEST(FirstRun, LanguageSplashStartScreenPlayAndTheWebCheck) {
    // One server serves both cases. It answers "0" to any request, which is the text the last
    // match expects in the log.
    test::LoopbackHttpServer server([](const test::LoopbackHttpServer::Request&) {
        return test::LoopbackHttpServer::Reply{200, "0"};
    });
    ASSERT_NE(server.Port(), 0);
    // The second case is a system language the game does not have: it settles on English and
    // stores that, not the name it was given.
    struct Case {
        const char* device;
        const char* stored;  // the language the game settles on and writes
    } cases[] = {{"German", "German"}, {"Klingon", "English"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // There is no line break in the name, so Play looks it up among the script files. The
        // arguments go into a shell command unquoted, so neither the device language nor the URL
        // may hold a space.
        GameRun r = Play("first_run.txt", std::string("--system-language ") + c.device +
                                              " --set web.host=" + server.Url(""));
        // A failed ASSERT leaves the whole test, not just this case, so the cases after it do not
        // run; the game's output is the message.
        ASSERT_EQ(r.code, 0) << r.output;
        std::vector<size_t> at;
        // The numbers used with `at` below are places in this list, counted from 0: 2 is the
        // splash hidden, 7 the Play hit, 8 the request going out. A match added in the middle
        // shifts the ones after it.
        ASSERT_TRUE(InOrder(r,
                            {
                                Screen("SplashScreen", true),
                                {"settings", {{"key", "Language"}, {"value", c.stored}}},
                                Screen("SplashScreen", false),
                                Screen("StartScreen", true),
                                {"settings", {{"key", "list"}}},  // the facts' order, shuffled
                                {"settings", {{"key", "PlayDate"}}},
                                Screen("StartScreen", false),
                                {"analytics", {{"category", "PlayButtonPressed"}}},
                                {"http", {{"event", "get"}}},
                                {"http", {{"event", "done"}, {"ok", true}}},
                                Log("OUTPUT>>>> 0"),
                            },
                            &at));
        EXPECT_EQ(r.Frame(at[0]), 0);
        // Frames 0 to 240 show the splash and 241 is the first without it. The scripts that start
        // with "frames 245" depend on this to find the Play button there.
        EXPECT_EQ(r.Frame(at[2]), 241) << "the splash lasts 241 frames";
        // The same frame as the splash's hiding, so there is no empty frame between the two
        // screens.
        EXPECT_EQ(r.Frame(at[3]), 241);
        EXPECT_EQ(r.events[at[8]].value("url", ""),
                  server.Url("/gameservices/rizurivovide/ad.php"));
        // The camera's move to the loadout view takes a second from Play; the check goes out
        // on arrival.
        EXPECT_NEAR(r.Time(at[8]) - r.Time(at[7]), 1.0, 0.05);
        // With no `shown` field the match fits showing and hiding alike, so zero means the popup
        // made no screen event.
        EXPECT_EQ(r.Count({"screen", {{"name", "IntroPopup"}}}), 0u)
            << "nobody pressed the 3D button";
    }
}

// ---- a safe loadout -----------------------------------------------------------------------

TEST(SafeLoadout, ThroughEveryCategoryToSuccessThenBackToTheLoadoutOrTheMenu) {
    // Both cases share the script file and differ in the button tapped at the end; `arrives` is
    // the screen that button must lead to and closes the list of matches.
    struct Case {
        const char* then;
        std::string tail;
        Match arrives;
    } cases[] = {
        {"back to the loadout", "tap Canvas/AccidentScreen/Card/RetryButton\nwait 2\n",
         Screen("LoadoutScreen", true)},
        {"back to the menu", "tap Canvas/AccidentScreen/Card/MenuButton\nwait 2\n",
         Screen("StartScreen", true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.then);
        GameRun r = Play(ReadScript("safe_loadout.txt") + c.tail);
        ASSERT_EQ(r.code, 0) << r.output;
        std::vector<size_t> at;
        // The loop is expected twice because the pause stops it and closing the prompt starts it
        // again. Places 14, 15 and 16 are the second start, the judgement and the success sound.
        ASSERT_TRUE(InOrder(r,
                            {
                                Screen("IntroPopup", true),
                                Screen("LoadoutScreen", true),
                                Log("index0"),
                                Log("index1"),
                                Log("index2"),
                                Log("index3"),
                                Log("index4"),
                                Log("index6"),  // the speed has no flight
                                Screen("ModelView", true),
                                Screen("SimulationHUD", true),
                                Audio("GrindingLoop"),
                                Audio("GrindingLoop", "stop"),  // the pause
                                Screen("QuitPrompt", true),
                                Screen("QuitPrompt", false),
                                Audio("GrindingLoop"),
                                Log("Type: [NONE]"),  // the judgement
                                Audio("Success"),
                                Screen("AccidentScreen", true),
                                {"analytics", {{"hit", "timing"}, {"category", "GameplayActive"}}},
                                c.arrives,
                            },
                            &at));
        // A frame is about 0.017 s, so the tolerance allows one frame of rounding and no more.
        EXPECT_NEAR(r.Time(at[16]) - r.Time(at[15]), 1.5, 0.02)
            << "the success shows 1.5 s after the judgement";
        // AccidentScreen also closes a successful attempt, so it cannot tell the outcomes apart;
        // the sounds do. The count covers the whole trace, the time before the first judgement
        // included.
        EXPECT_EQ(r.Count(Audio("Accident")), 0u);
        EXPECT_EQ(r.Count(Screen("WarningPopup", true)), 0u);
        // The grinding paused while the prompt was open: four seconds of holding in all, two
        // before the pause and two after it.
        EXPECT_GT(r.Time(at[15]) - r.Time(at[14]), 1.9);
        // The label also decides whether this check runs, so rewording it above without changing
        // it here would drop the check silently. It is made a std::string because comparing two
        // char pointers would compare addresses.
        if (std::string(c.then) == "back to the menu") {
            // The search starts again from the top of the trace: the first timing hit, then a menu
            // hit somewhere after it.
            EXPECT_TRUE(InOrder(r, {{"analytics", {{"hit", "timing"}}},
                                    {"analytics", {{"category", "BackButtonPressed"}}}}))
                << "the timing hit before the event hit";
        }
    }
}

// ---- accidents ----------------------------------------------------------------------------

TEST(Accidents, EachKindAloneAndSeveralTogether) {
    // `judged` is compared as a whole, so the order inside the brackets counts: grip, face, hand,
    // body, whatever order the gear was chosen in. The disc case needs two settings, since one
    // step back gives the slowest disc and three speed steps take the grinder above its rating.
    struct Case {
        const char* what;
        Gear gear;
        const char* judged;
    } cases[] = {
        {"no apron", {.apron = 1}, "Type: [BODYBREAK]"},
        {"no gloves", {.gloves = 1}, "Type: [HANDBREAK]"},
        {"no face protection", {.face = 1}, "Type: [FACEBREAK]"},
        {"one hand", {.grip = 1}, "Type: [GRIPBREAK]"},
        {"a disc rated below the grinder's speed",
         {.discBack = 1, .faster = 3},
         "Type: [DISCBREAK]"},
        {"four at once",
         {.apron = 1, .gloves = 1, .face = 1, .grip = 1},
         "Type: [GRIPBREAK, FACEBREAK, HANDBREAK, BODYBREAK]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The gear is ground with twice: the first judgement warns, and carrying on with nothing
        // changed turns the second into an accident. The 12 s at the end leave room for the
        // flashes, the result screen and the ad, and the fill is forced so that the interstitial
        // can be expected in each case.
        GameRun r = Play(kToLoadout + Loadout(c.gear) + kGrind +
                             "tap DialogCanvas/WarningPopup/Frame/ContinueButton\nwait 0.2\n" +
                             kGrind + "wait 12\n",
                         "--set ads.fill=always");
        ASSERT_EQ(r.code, 0) << r.output;
        std::vector<size_t> at;
        // The judgement is listed twice with the same text. A match starts after the one before
        // it, so the second needs a log line of its own, written after grinding started again.
        ASSERT_TRUE(InOrder(r,
                            {
                                Log(c.judged),
                                Screen("WarningPopup", true),
                                Audio("GrindingLoop", "stop"),
                                Screen("WarningPopup", false),  // carry on
                                Audio("GrindingLoop"),
                                Log(c.judged),
                                Screen("HurtScreenEffect", true),
                                Audio("Accident"),
                                Screen("HurtScreenEffect", false),
                                Screen("AccidentScreen", true),
                                {"analytics", {{"hit", "timing"}, {"category", "GameplayActive"}}},
                                {"ad", {{"format", "interstitial"}, {"event", "show"}}},
                                Log("Interstitial Shown"),
                                Log("Interstitial Closed"),
                            },
                            &at));
        // Frames are compared here rather than times, so the two events must fall in the very same
        // frame. Places 0 and 1 are the first judgement and its warning, 5 and 6 the second
        // judgement and the first flash.
        EXPECT_EQ(r.Frame(at[0]), r.Frame(at[1])) << "the warning shows with the judgement";
        EXPECT_EQ(r.Frame(at[5]), r.Frame(at[6])) << "the accident starts with the judgement";
        EXPECT_EQ(r.Count(Audio("Success")), 0u);
    }
}

// Gear{.gloves = 1} is one step right, so one tap of the left arrow brings the safe pair back.
// Slot1 opens the gloves directly, and after Done the script confirms at once without going
// through the other categories again.
TEST(Accidents, AWarningThenBackToChangeTheNamedGearThenSuccess) {
    // No gloves: warned, back to the loadout, the gloves changed to the safe pair, then safe.
    GameRun r = Play(kToLoadout + Loadout({.gloves = 1}) + kGrind +
                     "tap DialogCanvas/WarningPopup/Frame/ChangeGearButton\nwait 2.5\n"
                     "tap Canvas/SelectedItemsHUD/Slot1\nwait 0.5\n"
                     "tap Canvas/LoadoutScreen/Column/Inner/LoadoutPopup/LeftArrow\nwait 0.6\n" +
                     kDone + "wait 2.5\n" +
                     "tap Canvas/LoadoutScreen/ModelView/Controls/ConfirmButton\nwait 1.0\n" +
                     kGrind + "wait 2\n");
    ASSERT_EQ(r.code, 0) << r.output;
    // "index1" was already logged on the first way through the loadout. As it stands after the
    // warning here, it has to be a second one, from the changed gloves.
    ASSERT_TRUE(InOrder(
        r, {Log("Type: [HANDBREAK]"), Screen("WarningPopup", true), Screen("LoadoutScreen", true),
            Screen("WarningPopup", false), Log("index1"), Screen("ModelView", true),
            Log("Type: [NONE]"), Audio("Success"), Screen("AccidentScreen", true)}));
    // A warning that is heeded must not count towards an accident: neither its sound nor its
    // flashes may occur anywhere in the run.
    EXPECT_EQ(r.Count(Audio("Accident")), 0u);
    EXPECT_EQ(r.Count(Screen("HurtScreenEffect", true)), 0u);
}

// ---- keyboard play --------------------------------------------------------------------------

TEST(KeyboardPlay, AWholeAttemptByKeyboardAlone) {
    GameRun r = Play("keyboard.txt");
    ASSERT_EQ(r.code, 0) << r.output;
    // Fits an event that names this widget as focused. Focus on other widgets may come in between,
    // since InOrder passes over what does not fit.
    auto focus = [](const char* widget) { return Match{"focus", {{"widget", widget}}}; };
    // The two spins are two separate events, so a single one would not satisfy both lines.
    // "index5" is left out because the speed has no flight.
    EXPECT_TRUE(InOrder(r, {
                               focus("PlayButton"),
                               {"analytics", {{"category", "PlayButtonPressed"}}},
                               {"analytics", {{"category", "GrinderArrowButtonPressed"}}},
                               focus("OkButton"),
                               Screen("LoadoutScreen", true),
                               Audio("CarouselSpin"),  // Right
                               Audio("CarouselSpin"),  // and Left again
                               Log("index0"),
                               Log("index1"),
                               Log("index2"),
                               Log("index3"),
                               Log("index4"),
                               Log("index6"),
                               focus("ConfirmButton"),
                               Screen("SimulationHUD", true),
                               Audio("GrindingLoop"),  // Space
                               Screen("QuitPrompt", true),
                               focus("QuitButton"),
                               focus("StayButton"),
                               Screen("QuitPrompt", false),
                               Log("Type: [NONE]"),
                               Audio("Success"),
                               focus("LanguageButton"),  // Shift+Tab from the end
                               focus("MenuButton"),
                               {"analytics", {{"category", "BackButtonPressed"}}},
                               Screen("StartScreen", true),
                           }));
    // An empty field list fits any quit event. Focus did land on QuitButton and LanguageButton, so
    // these two counts show that passing over a button does not press it.
    EXPECT_EQ(r.Count({"quit", {}}), 0u);
    EXPECT_EQ(r.Count(Screen("LanguagePopup", true)), 0u);
}

// ---- leaving ------------------------------------------------------------------------------

// Leaving for the menu at an awkward moment; nothing of the old attempt shows afterwards.
TEST(Leaving, AtEveryAwkwardMomentNothingOfTheOldAttemptShowsLater) {
    // The search for the moment of leaving repeats this command without its line break, so the two
    // texts must be changed together.
    const std::string leave = "tap Canvas/SimulationHUD/MenuButton\n";
    // The waits place the tap. In the first case it comes 0.3 s after the confirm button. Two
    // seconds of holding are too few for a judgement. For the pending success, 4.3 + 0.3 + 0.4 s
    // is about 1 s after the judgement, inside the 1.5 s before the success shows.
    struct Case {
        const char* when;
        std::string script;
    } cases[] = {
        {"during the camera's move to the grinding view",
         kToLoadout + Loadout({}).substr(0, Loadout({}).size() - std::string("wait 1.0\n").size()) +
             "wait 0.3\n" + leave},
        {"while grinding", kToLoadout + Loadout({}) + "press 960 500\nwait 2\nrelease\n" + leave},
        {"during the pending success", kToLoadout + Loadout({}) + kGrind + "wait 0.4\n" + leave},
        {"during the hurt flashes",
         kToLoadout + Loadout({.gloves = 1}) + kGrind +
             "tap DialogCanvas/WarningPopup/Frame/ContinueButton\nwait 0.2\n" + kGrind +
             "wait 1\n" + leave},
        {"with the warning's carry-on just pressed",
         kToLoadout + Loadout({.gloves = 1}) + kGrind +
             "tap DialogCanvas/WarningPopup/Frame/ContinueButton\n" + leave},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // Fifteen seconds outlast the delayed success and the accident's flashes, so anything
        // still pending from the old attempt would turn up in the trace.
        GameRun r = Play(c.script + "wait 15\n");
        ASSERT_EQ(r.code, 0) << r.output;
        // The trace also records script commands, which gives a fixed point: what lies before it
        // belongs to the attempt, what follows must not.
        std::optional<size_t> left =
            r.Find({"script", {{"command", "tap Canvas/SimulationHUD/MenuButton"}}});
        // An ASSERT, because the position is dereferenced from here on.
        ASSERT_TRUE(left);
        // Searching from the tap matters, since the start screen was already shown once at the
        // beginning of the run.
        EXPECT_TRUE(r.Find(Screen("StartScreen", true), *left)) << r.Dump(*left);
        // These are events of showing and starting. Leaving may well hide screens and stop the
        // loop, and those events do not fit.
        for (const Match& m : {Screen("AccidentScreen", true), Screen("HurtScreenEffect", true),
                               Screen("WarningPopup", true), Screen("SimulationHUD", true),
                               Audio("Success"), Audio("Accident"), Audio("GrindingLoop")})
            EXPECT_FALSE(r.Find(m, *left + 1)) << m.Describe() << " after leaving\n"
                                               << r.Dump(*left);
    }
}

// ---- ads ----------------------------------------------------------------------------------

TEST(Ads, TheWebCheckAnswers) {
    // The body has to be exactly "1": a line break after it already means no ad. The log writes
    // that break as a backslash and an n, hence the doubled backslash. An empty body is still
    // logged, as the prefix and its trailing space, while the server error leaves no log line.
    struct Case {
        const char* what;
        test::LoopbackHttpServer::Reply reply;
        const char* logged;  // the answer as logged, or null for none
        bool interstitial;
    } cases[] = {
        {"1: an interstitial after the preloader", {200, "1"}, "OUTPUT>>>> 1", true},
        {"0: none", {200, "0"}, "OUTPUT>>>> 0", false},
        {"an empty answer: none", {200, ""}, "OUTPUT>>>> ", false},
        {"\"1\" with a line break is not \"1\"", {200, "1\n"}, "OUTPUT>>>> 1\\n", false},
        {"a server error: none", {500, "1"}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, as the handler returns that case's reply. It has to live until
        // Play returns, because the game asks while Play is running.
        test::LoopbackHttpServer server(
            [&](const test::LoopbackHttpServer::Request&) { return c.reply; });
        ASSERT_NE(server.Port(), 0);
        // With the fill forced, a missing interstitial can come from the answer alone and not from
        // an empty ad network.
        GameRun r = Play("web_check.txt", "--set ads.fill=always --set web.host=" + server.Url(""));
        ASSERT_EQ(r.code, 0) << r.output;
        // The starting point for the searches below. A server error also ends in a "done" event,
        // so all the cases must have one.
        std::optional<size_t> done = r.Find({"http", {{"event", "done"}}});
        ASSERT_TRUE(done) << r.Dump();
        // For null the match has no fields and fits any log line, so nothing at all may be logged
        // once the request is done.
        if (c.logged)
            EXPECT_TRUE(r.Find(Log(c.logged), *done)) << r.Dump(*done);
        else
            EXPECT_FALSE(r.Find({"log", {}}, *done)) << r.Dump(*done);
        std::optional<size_t> shown =
            r.Find({"ad", {{"format", "interstitial"}, {"event", "show"}}}, *done);
        EXPECT_EQ(shown.has_value(), c.interstitial) << r.Dump(*done);
        // An interstitial that should not be there has already failed the line above; its timing
        // is checked just where one is due.
        if (shown && c.interstitial) {
            // Two seconds from the answer to the ad, give or take three frames.
            EXPECT_NEAR(r.Time(*shown) - r.Time(*done), 2.0, 0.05) << "the preloader first";
            EXPECT_TRUE(r.Find(Log("Interstitial Shown"), *shown));
        }
    }
}

// One event must be present and another absent in each case. The field values are compared
// exactly, so the slow banner's time has to read 3.0 in the trace, with no tolerance.
TEST(Ads, NoFillASlowNetworkAndNoAnswer) {
    struct Case {
        const char* what;
        std::string args;
        bool hang;
        Match expected;
        Match absent;
    } cases[] = {
        {"fill never: the banner fails, no interstitial",
         "--set ads.fill=never",
         false,
         {"ad", {{"format", "banner"}, {"event", "failed"}}},
         {"ad", {{"format", "interstitial"}, {"event", "show"}}}},
        {"a slow ad network: the banner loads 3 s in",
         "--set ads.fill=always --set ads.latency=3",
         false,
         {"ad", {{"format", "banner"}, {"event", "loaded"}, {"time", 3.0}}},
         {"ad", {{"format", "banner"}, {"event", "failed"}}}},
        {"the web service never answers: the game goes on without the check",
         "--set ads.fill=always",
         true,
         Screen("StartScreen", true),
         {"ad", {{"format", "interstitial"}, {"event", "show"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The answer is "1", which asks for an interstitial. With the fill at never it is the ad
        // network that withholds it, and with `hang` set the answer does not arrive.
        test::LoopbackHttpServer server([&](const test::LoopbackHttpServer::Request&) {
            test::LoopbackHttpServer::Reply reply{200, "1"};
            reply.hang = c.hang;
            return reply;
        });
        ASSERT_NE(server.Port(), 0);
        // Without waiting for the answer: a hung request must not hold the game up.
        GameRun r = Play("frames 245\ntap Canvas/StartScreen/TitleCard/PlayButton\nwait 4\n",
                         c.args + " --set web.host=" + server.Url(""));
        // Play returns once the game has ended, so reaching this with code 0 also shows that a
        // request left open does not keep the process alive.
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_TRUE(r.Find(c.expected)) << c.expected.Describe() << "\n" << r.Dump();
        EXPECT_FALSE(r.Find(c.absent)) << c.absent.Describe() << "\n" << r.Dump();
        if (c.hang) {
            // Makes sure the request really was still open, so the case did not pass on an answer
            // or an error.
            EXPECT_FALSE(r.Find({"http", {{"event", "done"}}}));
        }
    }
}

// The prompt opens about 0.6 s after the judgement, before the success is due at 1.5 s, and stays
// open for 2 s. The success therefore falls under the open prompt, which is why the sound and the
// result screen are listed before the prompt's hiding.
TEST(Leaving, WithTheQuitPromptOpenOverThePendingSuccess) {
    // The judgement, the prompt opened while the success is pending, No, then the menu.
    GameRun r = Play(kToLoadout + Loadout({}) + kGrind +
                     "key back\nwait 2\ntap DialogCanvas/QuitPrompt/Frame/StayButton\nwait 1\n"
                     "tap Canvas/AccidentScreen/Card/MenuButton\nwait 10\n");
    ASSERT_EQ(r.code, 0) << r.output;
    std::vector<size_t> at;
    ASSERT_TRUE(InOrder(r,
                        {Log("Type: [NONE]"),
                         Screen("QuitPrompt", true),
                         Audio("Success"),
                         Screen("AccidentScreen", true),
                         Screen("QuitPrompt", false),
                         {"analytics", {{"category", "BackButtonPressed"}}},
                         Screen("StartScreen", true)},
                        &at));
    // The success keeps its 1.5 s under the prompt, once; nothing of the attempt after the menu.
    EXPECT_NEAR(r.Time(at[2]) - r.Time(at[0]), 1.5, 0.02);
    // Closing the prompt must not set off the success a second time.
    EXPECT_EQ(r.Count(Audio("Success")), 1u);
    EXPECT_EQ(r.Count({"quit", {}}), 0u);
    // Searched from the menu hit on, because the result screen and the grinding both belong
    // earlier in the run.
    for (const Match& m :
         {Screen("AccidentScreen", true), Screen("SimulationHUD", true), Audio("GrindingLoop")})
        EXPECT_FALSE(r.Find(m, at[5])) << m.Describe();
}

// ---- the quit prompt ----------------------------------------------------------------------

TEST(QuitPrompt, NoThenYesEndsTheRunWithCodeZero) {
    // `prompts` counts showings, not key presses. In the last case back is pressed three times:
    // the second press finds the prompt open and adds none, the third comes after Stay, so two are
    // expected.
    struct Case {
        const char* what;
        std::string script;
        int code;
        size_t prompts;
        bool quit;
    } cases[] = {
        {"no",
         "frames 245\nkey back\nwait 0.5\ntap DialogCanvas/QuitPrompt/Frame/StayButton\nwait 1\n",
         0, 1, false},
        {"yes",
         "frames 245\nkey back\nwait 0.5\ntap DialogCanvas/QuitPrompt/Frame/QuitButton\nwait "
         "1\nframes 600\n",
         0, 1, true},
        {"twice in a row: one prompt",
         "frames 245\nkey back\nwait 0.2\nkey back\nwait 0.5\ntap "
         "DialogCanvas/QuitPrompt/Frame/StayButton\nwait 0.5\nkey back\nwait 0.5\ntap "
         "DialogCanvas/QuitPrompt/Frame/StayButton\nwait 1\n",
         0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRun r = Play(c.script + "frames 1\n");
        // An EXPECT, so a wrong code still lets the counts below report what happened.
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_EQ(r.Count(Screen("QuitPrompt", true)), c.prompts) << r.Dump();
        EXPECT_EQ(r.Count({"quit", {}}), c.quit ? 1u : 0u) << r.Dump();
        // The "yes" script ends in "frames 600", a command that would appear in the trace if the
        // script went on after the quit.
        if (c.quit) {
            // Nothing runs after the quit.
            std::optional<size_t> q = r.Find({"quit", {}});
            ASSERT_TRUE(q);
            EXPECT_FALSE(r.Find({"script", {{"command", "frames 600"}}}, *q)) << r.Dump();
        }
    }
}

}  // namespace
