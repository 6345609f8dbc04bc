/*
 * Drives the built game from outside as a shell command and judges it by its exit code, its
 * printed trace, the PNG it saves and the record it leaves in its data directory. The script cases
 * write their input with TempFile, pass its path to RunGame and search the returned text. The
 * window cases start the game under a virtual X display, then read the screenshot through
 * app::ReadPng or parse the record as JSON. The last case checks the PNG writer and reader in
 * process. Temporary files share one directory per process, so a reused name overwrites the
 * earlier file.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Png.h"

namespace {

const std::string kExe = std::string(GS_BINARY_DIR) + "/grinder-safety";
const std::string kHeadlessExe = std::string(GS_BINARY_DIR) + "/grinder-safety-headless";

// A code of -1 stands for a command that could not be started or did not exit normally, so it can
// never match the 0 or 2 that the cases expect.
struct Result {
    int code = -1;
    std::string out;
};

// Both strings reach the shell unescaped, so callers must quote special characters themselves. For
// the same reason exe may be a whole prefix, with an environment variable and xvfb-run before the
// binary. Standard error is folded into standard output, so out holds trace lines and error
// messages together.
Result RunGame(const std::string& args, const std::string& exe = kExe) {
    Result r;
    std::string cmd = exe + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    // Read to the end before pclose, because a child blocked on a full pipe would never exit.
    // Appending by count also keeps NUL bytes.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    int status = pclose(p);
    // pclose returns a wait status, not an exit code: on Linux an exit with 2 arrives as 512, and
    // WEXITSTATUS turns it back into 2.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::filesystem::path TempFile(const std::string& name, const std::string& text) {
    // The process id keeps test processes running side by side out of each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("gs-frontend-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto p = dir / name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before any command reads it.
    std::ofstream(p) << text;
    return p;
}

TEST(Headless, RunsAScriptAndPrintsItsTrace) {
    auto script = TempFile("s.txt", "press 100 200\nwait 0.1\nrelease\nquit\n");
    Result r = RunGame("--headless --script " + script.string() + " --trace -");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(
        r.out.find(
            R"({"frame":0,"time":0.0000,"kind":"script","line":1,"command":"press 100 200"})"),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(R"("kind":"script","line":4,"command":"quit"})"), std::string::npos);
}

TEST(Headless, BadScriptLineExitsWith2NamingTheLine) {
    auto script = TempFile("bad.txt", "frames 1\n\npress x y\n");
    Result r = RunGame("--headless --script " + script.string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("line 3"), std::string::npos) << r.out;
}

// A script that is a folder or cannot be read is reported, not run as an empty script.
TEST(Headless, AScriptThatCannotBeReadExitsWith2) {
    // TempFile serves here only to create the shared directory. The name ends in .txt but belongs
    // to a folder, so the extension alone cannot decide what is readable.
    auto folder = TempFile("s.txt", "").parent_path() / "folder.txt";
    std::filesystem::create_directories(folder);
    // Reading /proc/self/mem from its start fails: a regular file that cannot be read.
    for (const std::string& path : {folder.string(), std::string("/proc/self/mem"),
                                    (folder.parent_path() / "missing.txt").string()}) {
        SCOPED_TRACE(path);
        Result r = RunGame("--headless --script " + path);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find("cannot read script '" + path + "': "), std::string::npos) << r.out;
    }
}

TEST(Headless, OddBytesInAScriptAreReportedWholeAndTheByteOrderMarkIsSkipped) {
    auto bom = TempFile("bom.txt",
                        "\xEF\xBB\xBF"
                        "frames 2\nquit\n");
    Result r = RunGame("--headless --script " + bom.string());
    EXPECT_EQ(r.code, 0) << r.out;

    // The explicit length keeps the text whole, as a plain literal would end at the NUL: 9 bytes
    // for the first line, then 2 + 1 + 7 for the second make 19.
    auto nul = TempFile("nul.txt", std::string("frames 1\nfr\0ames 2\n", 19));
    r = RunGame("--headless --script " + nul.string());
    EXPECT_EQ(r.code, 2);
    // The NUL is expected as the four visible characters \x00, with the letters after it still
    // present, so the message is not cut short at that byte.
    EXPECT_NE(r.out.find(nul.string() + ": line 2: unknown command 'fr\\x00ames'\n"),
              std::string::npos)
        << r.out;
}

// Whatever bytes a script or a setting carries, every trace line is JSON.
TEST(Headless, EveryTraceLineParsesAsJson) {
    // E9 and FF do not form valid UTF-8 here, and in the setting below C3 opens a two-byte
    // sequence that 28, a plain '(', does not continue. The shell quotes round that setting are
    // needed because of the parenthesis.
    auto script = TempFile("utf.txt", "frames 1\ntap Canvas/caf\xE9\xFF\n");
    Result r =
        RunGame("--headless --script " + script.string() + " --set 'ads.fill=\xC3\x28' --trace -");
    EXPECT_EQ(r.code, 2) << r.out;
    int lines = 0;
    size_t start = 0;
    while (start < r.out.size()) {
        // When the last line has no newline, find returns npos and min clamps it to the size;
        // start then becomes size + 1 and the loop ends.
        size_t end = std::min(r.out.find('\n', start), r.out.size());
        const std::string line = r.out.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] != '{') continue;  // stderr's own lines
        ++lines;
        // With exceptions turned off, bad input yields a discarded value, so a broken line is
        // reported and the loop goes on to the rest.
        EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
    }
    // Without a minimum count, a run that printed no trace at all would pass the loop above.
    EXPECT_GT(lines, 3);
    EXPECT_NE(r.out.find(R"("command":"tap Canvas/caf\ufffd\ufffd")"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"(got '\ufffd(')"), std::string::npos) << r.out;
}

TEST(Headless, AFailedRunListsTheRunningSequences) {
    auto script = TempFile("stuck.txt", "frames 2\ntap Canvas/Nowhere\n");
    Result r = RunGame("--headless --script " + script.string() + " --trace -");
    EXPECT_EQ(r.code, 2) << r.out;
    size_t error = r.out.find(R"("kind":"script-error")");
    // Two frames at 1/60 second give 0.0333. The search stops after "count": so that the number of
    // sequences may change without breaking the case.
    size_t list = r.out.find(R"({"frame":2,"time":0.0333,"kind":"sequences","count":)");
    EXPECT_NE(error, std::string::npos) << r.out;
    EXPECT_NE(list, std::string::npos) << r.out;
    EXPECT_LT(error, list);
}

TEST(Headless, BadArgumentsExitWith2) {
    for (const char* args : {"--headless", "--headless --frames -1", "--screen 10", "--nope"}) {
        Result r = RunGame(args);
        EXPECT_EQ(r.code, 2) << args << ": " << r.out;
    }
    // A valid run beside the bad ones shows that --headless itself is accepted once a frame count
    // comes with it.
    EXPECT_EQ(RunGame("--headless --frames 5").code, 0);
}

TEST(Headless, TheRunnerAloneRunsTheSameScriptWithoutAWindow) {
    auto script = TempFile("alone.txt", "press 10 20\nrelease\nquit\n");
    Result both = RunGame("--headless --script " + script.string() + " --trace -");
    Result alone = RunGame("--script " + script.string() + " --trace -", kHeadlessExe);
    EXPECT_EQ(alone.code, 0) << alone.out;
    // The whole output is compared, so the two programs must agree on each trace line and on
    // anything sent to standard error.
    EXPECT_EQ(alone.out, both.out);
    Result shot = RunGame("--frames 1 --screenshot x.png", kHeadlessExe);
    EXPECT_EQ(shot.code, 2);
    EXPECT_NE(shot.out.find("--screenshot needs the window build"), std::string::npos) << shot.out;
}

TEST(Window, ScreenshotUnderXvfbShowsTheSplashOverTheWindow) {
    ASSERT_EQ(std::system("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is not installed";
    auto png = TempFile("shot.png", "");
    // TempFile leaves an empty file at this path. Removing it means that a picture found later was
    // written by this run.
    std::filesystem::remove(png);
    // Leaks inside the GL driver and D-Bus are not ours; sanitizer builds ignore them here.
    // No ad fills, so nothing covers the splash.
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 640x480x24' " + kExe +
                      " --screen 160x120 --frames 3 --screenshot " + png.string() + " --data-dir " +
                      png.parent_path().string() + " --set ads.fill=never 2>&1";
    // std::system also returns a wait status, hence the two-step check below.
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    app::Image img;
    std::string error;
    ASSERT_TRUE(app::ReadPng(png.string(), img, error)) << error;
    ASSERT_EQ(img.width, 160);
    ASSERT_EQ(img.height, 120);
    // The splash covers the window: its picture, with the game's name written light on dark
    // across the upper left.
    int light = 0, dark = 0;
    for (size_t row = 0; row < 60; ++row)
        for (size_t x = 0; x < 110; ++x) {
            // Four bytes per pixel, rows from the top: row 1, x 2 starts at (160 + 2) * 4 = 648.
            const size_t i = (row * 160 + x) * 4;
            // The weakest channel above 200 means a near-white pixel, and the strongest below 90 a
            // dark one; strongly coloured pixels count as neither. The thresholds apply to 110 *
            // 60 = 6600 sampled pixels.
            const int lo = std::min({img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]});
            const int hi = std::max({img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]});
            if (lo > 200) ++light;
            if (hi < 90) ++dark;
        }
    EXPECT_GT(light, 150);
    EXPECT_GT(dark, 1500);
}

TEST(Window, ScreenshotUnderXvfbShowsTheBannerStripAtTheBottom) {
    ASSERT_EQ(std::system("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is not installed";
    auto png = TempFile("banner.png", "");
    std::filesystem::remove(png);
    // Loads land in the next frame, so the banner shows from the first.
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 640x480x24' " + kExe +
                      " --screen 480x320 --frames 3 --screenshot " + png.string() + " --data-dir " +
                      png.parent_path().string() + " --set ads.latency=0 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    app::Image img;
    std::string error;
    ASSERT_TRUE(app::ReadPng(png.string(), img, error)) << error;
    ASSERT_EQ(img.width, 480);
    ASSERT_EQ(img.height, 320);
    // x, y from the bottom-left.
    auto px = [&](int x, int y) {
        // Image rows run from the top, so y is flipped: y 0 reads row 319 and y 319 reads row 0.
        const size_t i = (static_cast<size_t>(img.height - 1 - y) * img.width + x) * 4;
        return std::array<int, 3>{img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
    };
    // Each channel may differ by up to 2, which leaves room for small rounding differences in
    // drawing.
    auto near = [](std::array<int, 3> a, std::array<int, 3> b) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > 2) return false;
        return true;
    };
    // The ad is the house advertisement: a blue frame round a light ground, and its "Ad" tab
    // (dark) at the top left.
    const std::array<int, 3> strip{23, 23, 26}, frame{31, 95, 139}, ground{255, 244, 214},
        tab{38, 37, 38};
    // The strip is 50 pixels high across the whole width; the 320-pixel ad sits in its middle.
    for (int y : {0, 25, 49}) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(near(px(10, y), strip));
        EXPECT_TRUE(near(px(470, y), strip));
    }
    // The ad is centred, (480 - 320) / 2 = 80, so it fills columns 80 to 399. Both edge columns
    // must show the frame, while column 78 below must still be strip.
    EXPECT_TRUE(near(px(80, 25), frame));
    EXPECT_TRUE(near(px(399, 25), frame));
    for (int y : {10, 25, 40})
        EXPECT_TRUE(near(px(300, y), ground));
    EXPECT_TRUE(near(px(90, 40), tab));
    EXPECT_TRUE(near(px(78, 25), strip));
    // Above it the splash shows: neither the strip nor the banner.
    for (int y : {50, 160, 319})
        for (int x : {0, 82, 240, 479}) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_FALSE(near(px(x, y), strip));
            EXPECT_FALSE(near(px(x, y), ground));
        }
}

// Every way a window run ends closes its training run, a script running out included.
TEST(Window, AScriptedRunClosesItsTrainingRun) {
    ASSERT_EQ(std::system("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is not installed";
    // The script has no quit at its end, so the run finishes by running out of lines.
    const auto script = TempFile("to-intro.txt",
                                 "frames 245\n"
                                 "tap Canvas/StartScreen/TitleCard/PlayButton\nwait 1.4\n"
                                 "tap Workshop/LoadoutButton\nwait 0.3\n"
                                 "tap DialogCanvas/IntroPopup/Frame/OkButton\nwait 0.5\n");
    const auto data = script.parent_path() / "scripted-data";
    // Leftover records would break the count of exactly one line below.
    std::filesystem::remove_all(data);
    const Result r =
        RunGame("--screen 480x320 --script " + script.string() + " --data-dir " + data.string() +
                    " --set ads.latency=0",
                "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 640x480x24' " + kExe);
    ASSERT_EQ(r.code, 0) << r.out;
    std::ifstream in(data / "attempts.jsonl");
    std::string line, last;
    size_t lines = 0;
    while (std::getline(in, line))
        if (!line.empty()) ++lines, last = line;
    ASSERT_EQ(lines, 1u) << "the run the script opened is in the record";
    const auto run = nlohmann::json::parse(last, nullptr, false);
    EXPECT_EQ(run.value("ended", ""), "closed") << last;
    std::filesystem::remove_all(data);
}

TEST(Png, RoundTrip) {
    app::Image img;
    img.width = 3;
    img.height = 2;
    // 3 * 2 pixels of 4 bytes make 24 values from 0 to 230, all within a byte. Alpha differs from
    // pixel to pixel too, so dropping or premultiplying it would show.
    for (int i = 0; i < 24; ++i)
        img.rgba.push_back(static_cast<uint8_t>(i * 10));
    auto p = TempFile("rt.png", "");
    std::string error;
    ASSERT_TRUE(app::WritePng(p.string(), img, error)) << error;
    app::Image back;
    ASSERT_TRUE(app::ReadPng(p.string(), back, error)) << error;
    EXPECT_EQ(back.rgba, img.rgba);
    auto junk = TempFile("junk.png", "not a png");
    EXPECT_FALSE(app::ReadPng(junk.string(), back, error));
}

}  // namespace
