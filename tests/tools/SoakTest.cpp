// The random-sessions soak keeps working: a few short sessions run clean and report their
// figures (the long runs are for a developer's machine and the sanitizer build).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

TEST(Soak, AFewRandomSessionsRunCleanAndReport) {
    const std::string cmd =
        std::string(GS_BINARY_DIR) + "/tools/soak --sessions 6 --seconds 60 --jobs 3 --seed 5 2>&1";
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
         {"6 sessions of 60 s", "crashes: 0\n", "sessions with fault log lines: 0\n",
          "sessions with sequences left waiting after 20 s alone: 0\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

}  // namespace
