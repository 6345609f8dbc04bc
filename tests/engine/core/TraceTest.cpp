#include <gtest/gtest.h>

#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

using namespace eng;

TEST(Trace, LinesCarryFrameTimeKindAndEscapedFieldsAndNothingIsBuiltWhileClosed) {
    TraceEvent closed("audio");
    closed.Add("source", "Canvas/Button").Add("n", 3);
    EXPECT_FALSE(closed.Active());
    EXPECT_TRUE(closed.Fields().empty());

    std::vector<std::string> lines;
    Trace::Open([&](std::string_view l) { lines.emplace_back(l); });
    Engine engine;  // the clock is the current engine's
    for (int i = 0; i < 12; ++i)
        engine.Frame(1.0f / 60.0f, {});
    TraceEvent("log").Add("text", "a \"quoted\"\nline\x01").Add("ok", true).Add("x", 0.5).Emit();
    Trace::Close();
    TraceEvent("log").Add("text", "after close").Emit();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(
        lines[0],
        R"({"frame":12,"time":0.2000,"kind":"log","text":"a \"quoted\"\nline\u0001","ok":true,"x":0.5})");
}

// Text that is not UTF-8 (from a log line, a script, a file name) still makes a line of valid
// JSON: each stray byte reads as U+FFFD and the well-formed text around it is kept.
TEST(Trace, EveryLineIsValidJsonWhateverBytesItCarries) {
    struct Case {
        const char* what;
        std::string text;
        std::string read;  // the value as a JSON reader gives it back
    };
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    // Broken sequences are replaced byte by byte, not as a unit: a three-byte character cut off
    // after two gives two marks. The NUL case passes its length, as the string would otherwise end
    // at the NUL.
    const Case cases[] = {
        {"valid", "na\xC3\xAFve \xE2\x9C\x93 \xF0\x9F\x94\xA7",
         "na\xC3\xAFve \xE2\x9C\x93 \xF0\x9F\x94\xA7"},
        {"stray continuation", "a\x80z", "a" + r + "z"},
        {"lone lead byte", "a\xC3", "a" + r},
        {"lead then ASCII", "\xC3(", r + "("},
        {"cut-off three bytes", "\xE2\x9C", r + r},
        {"overlong slash", "\xC0\xAF", r + r},
        {"overlong three bytes", "\xE0\x80\xAF", r + r + r},
        {"surrogate", "\xED\xA0\x80", r + r + r},
        {"past U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"invalid lead", "\xFF\xFE", r + r},
        {"latin-1", "caf\xE9!", "caf" + r + "!"},
        {"NUL and controls", std::string("a\0b\x1f", 4), std::string("a\0b\x1f", 4)},
    };
    std::vector<std::string> lines;
    Trace::Open([&](std::string_view l) { lines.emplace_back(l); });
    for (const Case& c : cases)
        TraceEvent("log").Add("text", c.text).Add(c.text, 1).Emit();
    // The sink refers to the local vector, so it is closed before that goes out of scope.
    Trace::Close();
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // With exceptions off, a parse error comes back as a discarded value, which the next check
        // can report with the line.
        nlohmann::json j = nlohmann::json::parse(lines[i], nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << lines[i];
        EXPECT_EQ(j["text"], cases[i].read);
        EXPECT_EQ(j[cases[i].read], 1);  // keys too
    }
}
