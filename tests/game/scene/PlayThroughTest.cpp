// Whole attempts through the real scene: the game runs headless with the play scripts of
// scripts/play (the same ones the README shows) and its trace tells what happened.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct GameRun {
    int code = -1;
    std::string trace;
    bool Has(const std::string& s) const { return trace.find(s) != std::string::npos; }
    size_t Where(const std::string& s) const { return trace.find(s); }
};

GameRun Play(const std::string& script, const std::string& options = "") {
    GameRun r;
    const std::string cmd = std::string(GS_BINARY_DIR) + "/grinder-safety --headless --script " +
                            GS_SOURCE_DIR + "/scripts/play/" + script + " " + options +
                            " --trace - 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.trace.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Every tap of the script found its widget shown and uncovered.
void ExpectCleanTaps(const GameRun& r) {
    EXPECT_FALSE(r.Has("is covered by")) << r.trace;
    EXPECT_FALSE(r.Has("script-error")) << r.trace;
}

TEST(PlayThrough, ASafeLoadoutEndsInSuccess) {
    GameRun r = Play("success.txt");
    ASSERT_EQ(r.code, 0) << r.trace;
    ExpectCleanTaps(r);
    // Play, the 3D button, the intro's answer: the three hits in order.
    size_t play = r.Where("\"category\":\"PlayButtonPressed\"");
    size_t button = r.Where("\"category\":\"GrinderArrowButtonPressed\"");
    size_t intro = r.Where("\"name\":\"GameplayScreenActive\"");
    ASSERT_NE(play, std::string::npos);
    ASSERT_NE(button, std::string::npos);
    ASSERT_NE(intro, std::string::npos);
    EXPECT_LT(play, button);
    EXPECT_LT(button, intro);
    // Every category confirmed (the speed has no popup), the grinding loop heard, the success.
    for (int slot : {0, 1, 2, 3, 4, 6}) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(r.Has("\"text\":\"index" + std::to_string(slot) + "\""));
    }
    size_t loop = r.Where("\"event\":\"start\",\"source\":\"AudioManager/GrindingLoop\"");
    size_t success = r.Where("\"event\":\"start\",\"source\":\"AudioManager/Success\"");
    ASSERT_NE(loop, std::string::npos);
    ASSERT_NE(success, std::string::npos);
    EXPECT_LT(loop, success);
    EXPECT_FALSE(r.Has("AudioManager/Accident"));
    EXPECT_TRUE(r.Has("\"category\":\"GameplayActive\""));
    // The screens the player saw, in order.
    size_t last = 0;
    for (const char* screen : {"SplashScreen", "StartScreen", "IntroPopup", "LoadoutScreen",
                               "ModelView", "SimulationHUD", "AccidentScreen"}) {
        SCOPED_TRACE(screen);
        size_t at = r.Where(std::string("\"name\":\"") + screen + "\",\"type\":\"");
        ASSERT_NE(at, std::string::npos);
        EXPECT_GE(at, last);
        last = at;
    }
    EXPECT_FALSE(r.Has("\"name\":\"WarningPopup\""));
}

// The phone's path: every press, hold and release a touch instead of the mouse.
TEST(PlayThrough, ASafeLoadoutEndsInSuccessByTouch) {
    GameRun r = Play("success.txt", "--phone");
    ASSERT_EQ(r.code, 0) << r.trace;
    ExpectCleanTaps(r);
    size_t loop = r.Where("\"event\":\"start\",\"source\":\"AudioManager/GrindingLoop\"");
    size_t success = r.Where("\"event\":\"start\",\"source\":\"AudioManager/Success\"");
    ASSERT_NE(loop, std::string::npos);
    ASSERT_NE(success, std::string::npos);
    EXPECT_LT(loop, success);
    EXPECT_TRUE(r.Has("\"name\":\"AccidentScreen\",\"type\":\"screen\",\"shown\":true"));
}

TEST(PlayThrough, AOneHandedGripIsWarnedThenEndsInTheAccident) {
    GameRun r = Play("accident.txt");
    ASSERT_EQ(r.code, 0) << r.trace;
    ExpectCleanTaps(r);
    size_t accident = r.Where("\"event\":\"start\",\"source\":\"AudioManager/Accident\"");
    size_t timing = r.Where("\"category\":\"GameplayActive\"");
    size_t ad = r.Where("\"text\":\"Interstitial Shown\"");
    size_t menu = r.Where("\"category\":\"BackButtonPressed\"");
    ASSERT_NE(accident, std::string::npos);
    ASSERT_NE(timing, std::string::npos);
    ASSERT_NE(ad, std::string::npos);
    ASSERT_NE(menu, std::string::npos);
    EXPECT_LT(accident, timing);  // the outcome screen after the accident's animation
    EXPECT_LT(timing, ad);
    EXPECT_LT(ad, menu);
    EXPECT_FALSE(r.Has("AudioManager/Success"));
    // Warned once, then the flashes, the outcome, and back at the start screen.
    size_t warning = r.Where("\"name\":\"WarningPopup\",\"type\":\"dialog\",\"shown\":true");
    size_t hurt = r.Where("\"name\":\"HurtScreenEffect\",\"type\":\"overlay\",\"shown\":true");
    size_t outcome = r.Where("\"name\":\"AccidentScreen\",\"type\":\"screen\",\"shown\":true");
    ASSERT_NE(warning, std::string::npos);
    ASSERT_NE(hurt, std::string::npos);
    ASSERT_NE(outcome, std::string::npos);
    EXPECT_LT(warning, hurt);
    EXPECT_LT(hurt, outcome);
    EXPECT_NE(r.trace.find("\"name\":\"StartScreen\",\"type\":\"screen\",\"shown\":true", menu),
              std::string::npos);
}

}  // namespace
