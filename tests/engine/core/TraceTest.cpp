#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Trace.h"

using namespace eng;

TEST(Trace, LinesCarryFrameTimeKindAndEscapedFieldsAndNothingIsBuiltWhileClosed) {
    TraceEvent closed("audio");
    closed.Add("source", "Canvas/Button").Add("n", 3);
    EXPECT_FALSE(closed.Active());
    EXPECT_TRUE(closed.Fields().empty());

    std::vector<std::string> lines;
    Trace::Open([&](std::string_view l) { lines.emplace_back(l); });
    Trace::SetClock(12, 0.2);
    TraceEvent("log").Add("text", "a \"quoted\"\nline\x01").Add("ok", true).Add("x", 0.5).Emit();
    Trace::Close();
    TraceEvent("log").Add("text", "after close").Emit();
    Trace::SetClock(0, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(
        lines[0],
        R"({"frame":12,"time":0.2000,"kind":"log","text":"a \"quoted\"\nline\u0001","ok":true,"x":0.5})");
}
