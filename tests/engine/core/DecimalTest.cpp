// Decimal text: the helper reads and writes as from_chars/to_chars do, and its fallback (the
// path of standard libraries without them) gives the same answers on every case.

#include "engine/core/Decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

// One text with the answer both parsers must give; value is compared only when ok is true.
struct ParseCase {
    const char* text;
    bool ok;
    double value;  // when ok
};

// The whole text must be a number: trailing characters, a leading plus or space, and an exponent
// without digits all fail. Overflow such as 1e999 fails instead of giving infinity, while infinity
// spelled out is accepted.
const ParseCase kCases[] = {
    {"0", true, 0},
    {"1", true, 1},
    {"-2.5", true, -2.5},
    {"0.125", true, 0.125},
    {".5", true, 0.5},
    {"5.", true, 5},
    {"1e3", true, 1000},
    {"1E-2", true, 0.01},
    {"2.5e+1", true, 25},
    {"007", true, 7},
    {"inf", true, std::numeric_limits<double>::infinity()},
    {"-Infinity", true, -std::numeric_limits<double>::infinity()},
    {"", false, 0},
    {"-", false, 0},
    {".", false, 0},
    {"+1", false, 0},
    {" 1", false, 0},
    {"1 ", false, 0},
    {"1,5", false, 0},
    {"0x10", false, 0},
    {"1e", false, 0},
    {"1e+", false, 0},
    {"e5", false, 0},
    {"1.2.3", false, 0},
    {"--1", false, 0},
    {"abc", false, 0},
    {"1e999", false, 0},
    {"-1e999", false, 0},
};

TEST(Decimal, ParsesAsFromCharsOnEveryCase) {
    for (const ParseCase& c : kCases) {
        SCOPED_TRACE(c.text);
        // No row has the value -7, so finding it afterwards proves that a failed parse wrote
        // nothing.
        double d = -7, fd = -7;
        float f = -7, ff = -7;
        EXPECT_EQ(eng::ParseDecimal(c.text, d), c.ok);
        EXPECT_EQ(eng::decimal_fallback::Parse(c.text, fd), c.ok);
        // These two rows are read only as double here; the float range has its own test with 1e39
        // and 1e-60.
        if (std::string_view(c.text) != "1e999" && std::string_view(c.text) != "-1e999") {
            EXPECT_EQ(eng::ParseDecimal(c.text, f), c.ok);
            EXPECT_EQ(eng::decimal_fallback::Parse(c.text, ff), c.ok);
        }
        if (c.ok) {
            EXPECT_EQ(d, c.value);
            EXPECT_EQ(fd, c.value);
            EXPECT_EQ(f, static_cast<float>(c.value));
            EXPECT_EQ(ff, static_cast<float>(c.value));
        } else {
            EXPECT_EQ(d, -7);  // left as it was
            EXPECT_EQ(fd, -7);
        }
    }
}

// Both texts fit a double but not a float: the largest float is about 3.4e38 and the smallest
// above zero about 1.4e-45. Reading as double and narrowing would give infinity or zero, so the
// range must be checked for the float itself.
TEST(Decimal, FloatOutOfRangeFailsOnBothPaths) {
    float f = 3, ff = 3;
    EXPECT_FALSE(eng::ParseDecimal("1e39", f));
    EXPECT_FALSE(eng::decimal_fallback::Parse("1e39", ff));
    EXPECT_FALSE(eng::ParseDecimal("1e-60", f));
    EXPECT_FALSE(eng::decimal_fallback::Parse("1e-60", ff));
    EXPECT_EQ(f, 3);
    EXPECT_EQ(ff, 3);
}

TEST(Decimal, NanReadsOnBothPaths) {
    for (const char* t : {"nan", "NaN", "-nan", "nan(123)"}) {
        SCOPED_TRACE(t);
        double d = 0, fd = 0;
        EXPECT_TRUE(eng::ParseDecimal(t, d));
        EXPECT_TRUE(eng::decimal_fallback::Parse(t, fd));
        // NaN is not equal to itself, so isnan is the only usable comparison.
        EXPECT_TRUE(std::isnan(d));
        EXPECT_TRUE(std::isnan(fd));
    }
}

TEST(Decimal, ShortestOnChosenValues) {
    struct Case {
        float v;
        const char* text;
    };
    // The shorter notation wins: 1e+05 has five characters against six for 100000. On a tie plain
    // notation stays, so 0.001 is not written 1e-03. Digits stop as soon as the text reads back to
    // the same float.
    const Case cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f, "1"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {100000.0f, "1e+05"},
        {123456.0f, "123456"},
        {0.0001f, "1e-04"},
        {0.001f, "0.001"},
        {1e20f, "1e+20"},
        {16.666666f, "16.666666"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(eng::ShortestDecimal(c.v), c.text);
        EXPECT_EQ(eng::decimal_fallback::Shortest(c.v), c.text);
    }
}

// Every finite float class (normal, subnormal, both signs, all exponents): the fallback
// writes what the library writes and the text reads back to the same bits.
TEST(Decimal, FallbackMatchesTheLibraryOnRandomFloats) {
    // The fixed seed gives the same floats on every run, so a failure can be repeated.
    std::mt19937 rng(26);
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        // Random bits, not random values, reach every exponent equally often, very small and very
        // large floats included.
        uint32_t bits = static_cast<uint32_t>(rng());
        float v;
        std::memcpy(&v, &bits, sizeof v);
        // Infinities and NaNs have all eight exponent bits set, about 1 pattern in 256, so roughly
        // 780 of the 200000 are skipped.
        if (!std::isfinite(v)) continue;
        std::string lib = eng::ShortestDecimal(v);
        std::string fb = eng::decimal_fallback::Shortest(v);
        ASSERT_EQ(lib, fb) << "bits " << bits;
        float back = 0, fbBack = 0;
        ASSERT_TRUE(eng::ParseDecimal(fb, back)) << fb;
        ASSERT_TRUE(eng::decimal_fallback::Parse(fb, fbBack)) << fb;
        // Compares bits because == would take -0 and 0 as equal and miss a lost sign.
        ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << fb;
        ASSERT_EQ(std::memcmp(&fbBack, &v, sizeof v), 0) << fb;
        ++checked;
    }
    // Keeps the test from passing on an almost empty run; about 199200 floats should get here.
    EXPECT_GT(checked, 190000);
}

}  // namespace
