// The random-sessions soak keeps working: a few short sessions run clean, report their figures
// and the screens they reached, and the ones that play with purpose get to the outcome (the
// long runs are for a developer's machine and the sanitizer build).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

TEST(Soak, AFewRandomSessionsRunCleanAndReport) {
    const std::string cmd =
        std::string(GS_BINARY_DIR) +
        "/tools/soak --sessions 8 --seconds 90 --jobs 4 --seed 5 --min-outcomes 0.34 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    for (const char* line :
         {"8 sessions of 90 s", "crashes: 0\n", "sessions with fault log lines: 0\n",
          "sessions with sequences left waiting after 20 s alone: 0\n",
          "sessions that reached each screen", "  LoadoutScreen ", "  SimulationHUD ",
          "  AccidentScreen "})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    // At least a third of the sessions see an outcome.
    const std::string said = "sessions that reached an outcome: ";
    const size_t at = out.find(said);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_GE(std::atoi(out.c_str() + at + said.size()) * 3, 8) << out;
}

}  // namespace
