// A window session under Xvfb, driven by xdotool like a player (mouse and keys through the X
// server and SDL), recorded with --record and replayed headless: the replay's trace is the
// window's, line for line.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kExe = std::string(GS_BINARY_DIR) + "/grinder-safety";

// A file that is missing or cannot be opened reads as an empty string, with no error of its own.
// The checks on the content are what catch it.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Splits at line feeds and drops them. Text that ends in a line feed gives no extra empty line, so
// "a\nb\n" is two lines, and empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// Lines whose place in the trace depends on outside timing, not on the player: an HTTP answer
// arrives when the network delivers it.
bool DependsOnOutsideTiming(const std::string& line) {
    return line.find(R"("kind":"http")") != std::string::npos;
}

// The loop takes its lines by non-const reference so that the kept ones can be moved out of the
// temporary vector, which lives until the loop ends. Both traces must go through here, or an HTTP
// line on one side would shift every later line against the other.
std::vector<std::string> Comparable(const std::string& text) {
    std::vector<std::string> out;
    for (std::string& l : Lines(text))
        if (!DependsOnOutsideTiming(l)) out.push_back(std::move(l));
    return out;
}

TEST(Replay, AWindowSessionReplaysHeadlessToTheSameTrace) {
    ASSERT_EQ(std::system("command -v xvfb-run > /dev/null && command -v xdotool > /dev/null"), 0)
        << "xvfb-run and xdotool are needed (scripts/packages-test.txt)";
    // The process id keeps runs side by side apart. Clearing the folder first removes what an
    // earlier process with the same id may have left.
    fs::path dir = fs::temp_directory_path() / ("gs-replay-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "window-data");
    // The replay gets an empty data folder of its own. Sharing the window's would start it from
    // whatever that session had stored, and the traces could differ.
    fs::create_directories(dir / "replay-data");

    // The player: clicks and drags, taps keys, holds one; then the window is closed.
    std::ofstream(dir / "drive.sh") << R"(
set -e
"$GAME" --screen 320x240 --frames 400000 --record "$DIR/session.txt" --trace "$DIR/window.jsonl" \
    --data-dir "$DIR/window-data" --set ads.fill=always --set ads.latency=0 &
game=$!
wid=$(xdotool search --sync --onlyvisible --name "Grinder Safety" | head -1)
xdotool windowfocus --sync "$wid" || true
xdotool mousemove --window "$wid" 40 50 mousedown 1 mousemove --window "$wid" 90 70 mouseup 1
xdotool click --window "$wid" 1
xdotool key --window "$wid" space Tab Left Right Up Down Return
xdotool keydown --window "$wid" space
sleep 0.1
xdotool keyup --window "$wid" space
xdotool mousemove --window "$wid" 160 100 click 1
# Past the splash, then on by keyboard: Tab to Play and Enter, Enter on the 3D button, Tab to
# the intro's OK and Enter (how far it gets depends on the machine's speed; the replay must
# match whatever happened).
sleep 3
xdotool key --window "$wid" Tab Return
sleep 1.5
xdotool key --window "$wid" Return
sleep 0.5
xdotool key --window "$wid" Tab Return
sleep 0.5
kill -TERM "$game"
wait "$game"
)";
    // The script's last command is the wait on the game, so the status checked below is the game's
    // own exit code after SIGTERM, provided that no earlier command stopped the script under set
    // -e. The -a option lets xvfb-run pick a free display number.
    std::string cmd = "GAME='" + kExe + "' DIR='" + dir.string() +
                      "' ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 640x480x24' bash " +
                      (dir / "drive.sh").string() + " > " + (dir / "drive.log").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadAll(dir / "drive.log");

    std::string session = ReadAll(dir / "session.txt");
    // What the player did is in the recording, each on its own frame.
    for (const char* event :
         {" down", " up", "key-down Space", "key-up Space", "key-down Tab", "key-down Left",
          "key-down Right", "key-down Up", "key-down Down", "key-down Enter"})
        EXPECT_NE(session.find(event), std::string::npos) << event << "\n" << session;

    std::string replayArgs;
    // The recording carries the arguments for its own replay in a comment line. The prefix is 10
    // characters long, hence substr(10); if several lines had it, the last would win.
    for (const std::string& l : Lines(session))
        if (l.starts_with("# replay: ")) replayArgs = l.substr(10);
    // This must stop the test when the placeholder is absent, because replace() below throws when
    // given npos as its position.
    ASSERT_NE(replayArgs.find("--script THIS_FILE"), std::string::npos) << session;
    // 9 is the length of THIS_FILE.
    replayArgs.replace(replayArgs.find("THIS_FILE"), 9, (dir / "session.txt").string());
    std::string replay = "ASAN_OPTIONS=detect_leaks=0 " + kExe + " " + replayArgs + " --trace " +
                         (dir / "replay.jsonl").string() + " --data-dir " +
                         (dir / "replay-data").string() + " > " + (dir / "replay.log").string() +
                         " 2>&1";
    ASSERT_EQ(std::system(replay.c_str()), 0) << ReadAll(dir / "replay.log");

    std::vector<std::string> window = Comparable(ReadAll(dir / "window.jsonl"));
    std::vector<std::string> replayed = Comparable(ReadAll(dir / "replay.jsonl"));
    // Two empty or nearly empty traces would compare equal and prove nothing.
    ASSERT_GT(window.size(), 3u);
    // Runs to the longer length, so a trace that is only a prefix of the other fails too. With 5
    // window lines and 7 replayed, i = 5 stops at the first check and prints replayed[5]; both
    // checks come before the comparison so that neither vector is read past its end.
    for (size_t i = 0; i < std::max(window.size(), replayed.size()); ++i) {
        ASSERT_LT(i, window.size()) << "replay has more: " << replayed[i];
        ASSERT_LT(i, replayed.size()) << "replay ends before: " << window[i];
        ASSERT_EQ(window[i], replayed[i]) << "line " << i + 1;
    }
    // Reached only when no ASSERT has failed, so a failed run leaves its session, traces and logs
    // here to look at.
    fs::remove_all(dir);
}

}  // namespace
