// No dead ends, through the real scene: the game runs headless on scripts built here, and the
// trace's probes and labels say what the player could read and press at each step. After "Try
// again" and after the grinding view's Back the loadout says what to do and Done goes on; the
// language popup closes on a tap outside it (which reaches nothing under it) and on a change of
// screen; on every screen of an attempt some shown button takes a press.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

struct GameRun {
    int code = -1;
    std::string output;
    std::vector<nlohmann::json> lines;

    // The probe lines of `path`, in order.
    std::vector<nlohmann::json> Probes(const std::string& path) const {
        std::vector<nlohmann::json> out;
        for (const auto& l : lines)
            if (l.value("kind", "") == "probe" && l.value("path", "") == path) out.push_back(l);
        return out;
    }
    // The index of the first line at or after `from` that has every field of `want`, or -1.
    long Find(const nlohmann::json& want, long from = 0) const {
        for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i) {
            bool all = true;
            for (const auto& [k, v] : want.items())
                all = all && lines[i].contains(k) && lines[i][k] == v;
            if (all) return static_cast<long>(i);
        }
        return -1;
    }
};

GameRun Play(const std::string& script) {
    std::string path = (std::filesystem::temp_directory_path() / "gs-deadends-XXXXXX").string();
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    GameRun r;
    if (fd < 0) return r;
    close(fd);
    std::ofstream(name.data()) << script;
    const std::string cmd = std::string(GS_BINARY_DIR) + "/grinder-safety --headless --script " +
                            name.data() + " --trace - 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (p) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            r.output.append(buf, n);
        const int status = pclose(p);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::remove(name.data());
    size_t at = 0;
    while (at < r.output.size()) {
        size_t end = r.output.find('\n', at);
        if (end == std::string::npos) end = r.output.size();
        auto line = nlohmann::json::parse(r.output.substr(at, end - at), nullptr, false);
        if (!line.is_discarded()) r.lines.push_back(std::move(line));
        at = end + 1;
    }
    return r;
}

const char* kInner = "Canvas/LoadoutScreen/Column/Inner";

// Play, the 3D button, the caution, every category confirmed with its first item but a
// one-handed grip, the confirmation: at the grinding view.
std::string ToGrinding() {
    std::string s =
        "frames 245\ntap Canvas/StartScreen/TitleCard/PlayButton\nwait 1.4\n"
        "tap Workshop/LoadoutButton\nwait 0.3\n"
        "tap DialogCanvas/IntroPopup/Frame/OkButton\nwait 0.5\n";
    for (int i = 0; i < 5; ++i)
        s += std::string("tap ") + kInner + "/DoneButton\nwait 2.2\n";
    s += std::string("tap ") + kInner + "/DoneButton\nwait 0.5\n";
    s += std::string("tap ") + kInner + "/LoadoutPopup/RightArrow\nwait 0.6\n";
    s += std::string("tap ") + kInner + "/DoneButton\nwait 2.5\n";
    s += "tap Canvas/LoadoutScreen/ModelView/Controls/ConfirmButton\nwait 1.0\n";
    return s;
}

const std::string kPrompt =
    "Tap an item in the bar above to change it, or press Done to grind with this gear.";

TEST(DeadEnds, BackOnTheLoadoutItSaysWhatToDoAndDoneGoesOn) {
    struct Case {
        const char* name;
        std::string way;  // from the grinding view back to the loadout
        bool warned;      // the grip was warned about: it must be confirmed again first
    };
    const std::string toOutcome =
        "press 960 500\nwait 4.3\nrelease\nwait 0.3\n"
        "tap DialogCanvas/WarningPopup/Frame/ContinueButton\nwait 0.2\n"
        "press 960 500\nwait 4.3\nrelease\nwait 12\n";
    for (const Case& c :
         {Case{"Try again", toOutcome + "tap Canvas/AccidentScreen/Card/RetryButton\n", true},
          Case{"the grinding view's Back", "tap Canvas/SimulationHUD/BackButton\n", false}}) {
        SCOPED_TRACE(c.name);
        GameRun r = Play(ToGrinding() + c.way + "wait 1.0\n" + "probe " + kInner +
                         "/DoneButton\nprobe Canvas/SelectedItemsHUD/TapHint\nprobe " + kInner +
                         "/LoadoutPopup/LeftArrow\n" + "tap " + kInner + "/DoneButton\nwait 2.0\n" +
                         "probe Canvas/LoadoutScreen/ModelView/Controls/ConfirmButton\n");
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(r.output.find("is covered by"), std::string::npos) << r.output;
        // The heading says what to do, in words the player reads.
        EXPECT_GE(
            r.Find(
                {{"kind", "label"}, {"path", std::string(kInner) + "/Header"}, {"text", kPrompt}}),
            0);
        auto done = r.Probes(std::string(kInner) + "/DoneButton");
        ASSERT_EQ(done.size(), 1u);
        EXPECT_TRUE(done[0]["shown"]);
        EXPECT_TRUE(done[0]["enabled"]);
        EXPECT_TRUE(r.Probes("Canvas/SelectedItemsHUD/TapHint").at(0)["shown"]);
        EXPECT_FALSE(r.Probes(std::string(kInner) + "/LoadoutPopup/LeftArrow").at(0)["shown"]);
        // Done went on: to the grip the warning named, which is confirmed again first, or
        // with nothing warned to the confirmation, whose controls take a press.
        auto confirm = r.Probes("Canvas/LoadoutScreen/ModelView/Controls/ConfirmButton");
        ASSERT_EQ(confirm.size(), 1u);
        EXPECT_EQ(confirm[0]["shown"], !c.warned);
        EXPECT_EQ(
            r.Find({{"kind", "label"},
                    {"path", std::string(kInner) + "/Header"},
                    {"text", "Please select how you want to hold the grinder."}},
                   r.Find({{"kind", "probe"}, {"path", std::string(kInner) + "/DoneButton"}})) >= 0,
            c.warned);
    }
}

TEST(DeadEnds, TheLanguagePopupClosesOnATapOutsideItAndOnAChangeOfScreen) {
    // On the loadout: open, then a tap on the right arrow's place, which the popup's shade takes.
    GameRun r = Play(ToGrinding() +
                     "tap Canvas/LanguageButton\nwait 0.2\n"
                     "probe DialogCanvas/LanguagePopup\n"
                     "probe Canvas/SimulationHUD/BackButton\n"
                     "tap Canvas/SimulationHUD/BackButton\nwait 0.2\n"
                     "probe DialogCanvas/LanguagePopup\n"
                     "probe Canvas/SimulationHUD\n"
                     // Open again, then the warning comes up under it.
                     "tap Canvas/LanguageButton\nwait 0.2\n"
                     "hold-key Space 4.4\nwait 0.3\n"
                     "probe DialogCanvas/LanguagePopup\n"
                     "probe DialogCanvas/WarningPopup\n");
    ASSERT_EQ(r.code, 0) << r.output;
    auto popup = r.Probes("DialogCanvas/LanguagePopup");
    ASSERT_EQ(popup.size(), 3u);
    EXPECT_TRUE(popup[0]["shown"]);
    // The tap outside closed it and did not reach the Back button under it.
    EXPECT_FALSE(popup[1]["shown"]);
    EXPECT_TRUE(r.Probes("Canvas/SimulationHUD").at(0)["shown"]);
    EXPECT_NE(r.output.find("BackButton' at"), std::string::npos)
        << "the tap should have been reported covered by the popup's shade";
    // The warning's arrival closed it.
    EXPECT_TRUE(r.Probes("DialogCanvas/WarningPopup").at(0)["shown"]);
    EXPECT_FALSE(popup[2]["shown"]);
}

// At each screen of an attempt, at least one of the buttons it shows takes a press.
TEST(DeadEnds, EveryScreenOfAnAttemptHasAButtonThatActs) {
    struct Step {
        const char* screen;
        std::string reach;                 // script lines that bring it
        std::vector<std::string> buttons;  // what the screen offers
    };
    const std::vector<Step> steps = {
        {"start", "frames 245\n", {"Canvas/StartScreen/TitleCard/PlayButton"}},
        {"3D button",
         "tap Canvas/StartScreen/TitleCard/PlayButton\nwait 1.4\n",
         {"Workshop/LoadoutButton"}},
        {"caution",
         "tap Workshop/LoadoutButton\nwait 0.3\n",
         {"DialogCanvas/IntroPopup/Frame/OkButton"}},
        {"loadout",
         "tap DialogCanvas/IntroPopup/Frame/OkButton\nwait 0.5\n",
         {std::string(kInner) + "/DoneButton"}},
    };
    std::string script;
    for (const Step& s : steps) {
        script += s.reach;
        for (const std::string& b : s.buttons)
            script += "probe " + b + "\n";
    }
    GameRun r = Play(script);
    ASSERT_EQ(r.code, 0) << r.output;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.screen);
        bool acts = false;
        for (const std::string& b : s.buttons)
            for (const auto& p : r.Probes(b))
                acts = acts || (p["shown"] == true && p["enabled"] == true);
        EXPECT_TRUE(acts);
    }
    // The 3D button is the one step with no words: its hint shows with it.
    EXPECT_GE(r.Find({{"kind", "label"},
                      {"path", "Canvas/LoadoutButtonHint/Text"},
                      {"text", "Tap the helmet to choose your gear"}}),
              0);
}

}  // namespace
