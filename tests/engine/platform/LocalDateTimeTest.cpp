#include "engine/platform/LocalDateTime.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using eng::LocalDateTime;

// Central European rules, written out so that no time-zone database is needed:
// summer time from the last Sunday of March 02:00 to the last Sunday of October 03:00.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

class LocalDateTimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        had_ = std::getenv("TZ") != nullptr;
        ::setenv("TZ", kCentralEurope, 1);
        ::tzset();
    }
    void TearDown() override {
        if (had_)
            ::setenv("TZ", saved_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    static LocalDateTime At(const char* text) {
        auto t = LocalDateTime::Parse(text);
        EXPECT_TRUE(t) << text;
        return t.value_or(LocalDateTime{});
    }

  private:
    std::string saved_;
    bool had_ = false;
};

TEST_F(LocalDateTimeTest, TextReadsBackToTheSameSecond) {
    // Around both daylight-saving changes of 2024, leap days and the ends of the range.
    const char* texts[] = {
        "2024-03-31T01:59:59",       "2024-03-31T03:00:00",       "2024-10-27T01:59:59",
        "2024-10-27T02:30:00+02:00", "2024-10-27T02:30:00+01:00", "2024-10-27T03:00:00",
        "2024-02-29T23:59:59",       "2000-02-29T12:00:00",       "1969-12-31T23:59:59Z",
        "0001-01-01T12:00:00+00:00", "9999-12-31T12:00:00+00:00", "2024-07-01T12:00:00-09:30",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        LocalDateTime t = At(text);
        const std::string written = t.ToText();
        auto back = LocalDateTime::Parse(written);
        ASSERT_TRUE(back) << written;
        EXPECT_EQ(back->unixSeconds, t.unixSeconds);
        EXPECT_EQ(back->ToText(), written);
    }
    // The written form shows the local fields and the offset in force.
    EXPECT_EQ(At("2024-03-31T03:00:00").ToText(), "2024-03-31T03:00:00+02:00");
    EXPECT_EQ(At("2024-01-15T08:05:09").ToText(), "2024-01-15T08:05:09+01:00");
    EXPECT_EQ(At("2024-01-15T08:05:09").DateText(), "01/15/2024");
    EXPECT_EQ(At("2024-06-01T12:00:00Z").ToText(), "2024-06-01T14:00:00+02:00");
}

TEST_F(LocalDateTimeTest, ParserRefusesInsteadOfGuessing) {
    const char* bad[] = {
        "",
        "2024-03-30",
        "2024-03-30 10:00:00",
        "2024-03-30T10:00",
        "2024-3-30T10:00:00",
        " 2024-03-30T10:00:00",
        "2024-03-30T10:00:00 ",
        "2024-03-30T10:00:00+1:00",
        "2024-03-30T10:00:00+01",
        "2024-03-30T10:00:00+19:00",
        "2024-03-30T10:00:00+01:00x",
        "2024-03-30t10:00:00",
        "2024-13-01T10:00:00",
        "2024-00-01T10:00:00",
        "2023-02-29T10:00:00",
        "2024-04-31T10:00:00",
        "2024-03-30T24:00:00",
        "2024-03-30T10:60:00",
        "2024-03-30T10:00:60",
        "0000-01-01T00:00:00Z",
        "9999-12-31T23:00:00-02:00",  // lands in the year 10000
        "30/03/2024 10:00:00",
        "２０２４-03-30T10:00:00",
        "2024-03-31T02:30:00",  // skipped by the spring change
        "2024-10-27T02:30:00",  // happens twice in the autumn: which one?
    };
    for (const char* text : bad)
        EXPECT_FALSE(LocalDateTime::Parse(text)) << "'" << text << "'";
}

TEST_F(LocalDateTimeTest, WholeDaysCountElapsedTwentyFourHourPeriods) {
    struct Case {
        const char* from;
        const char* to;
        int64_t days;
    };
    const Case cases[] = {
        {"2024-01-10T12:00:00", "2024-01-11T11:00:00", 0},  // 23 hours
        {"2024-01-10T12:00:00", "2024-01-11T13:00:00", 1},  // 25 hours
        {"2024-01-10T12:00:00", "2024-01-11T12:00:00", 1},
        {"2024-01-10T12:00:00", "2024-01-11T11:59:59", 0},
        {"2024-01-10T12:00:00", "2024-02-11T11:00:00", 31},  // 32 days less an hour
        {"2024-01-10T12:00:00", "2024-02-12T12:00:00", 33},
        {"2024-01-11T12:00:00", "2024-01-10T12:00:00", -1},  // in the future
        {"2024-01-11T12:00:00", "2024-01-10T13:00:00", 0},
        // Spring: the clock skips an hour, so noon to noon is only 23 hours.
        {"2024-03-30T12:00:00", "2024-03-31T12:00:00", 0},
        {"2024-03-30T12:00:00", "2024-03-31T13:00:00", 1},
        // Autumn: the clock repeats an hour, so 24 hours end at 11:00.
        {"2024-10-26T12:00:00", "2024-10-27T11:00:00", 1},
        {"2024-10-26T12:00:00", "2024-10-27T10:59:59", 0},
        // Over a whole summer the two changes cancel out.
        {"2024-03-01T12:00:00", "2024-11-01T12:00:00", 245},
        {"2024-03-01T12:00:00", "2024-06-01T12:00:00", 91},  // 92 days less an hour
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::WholeDaysBetween(At(c.from), At(c.to)), c.days) << c.from << " .. " << c.to;
}

TEST_F(LocalDateTimeTest, TextWrittenInAnotherZoneMeansTheSameMoment) {
    LocalDateTime berlin = At("2024-05-01T10:00:00");
    const std::string text = berlin.ToText();
    ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    ::tzset();
    auto newYork = LocalDateTime::Parse(text);
    ASSERT_TRUE(newYork);
    EXPECT_EQ(newYork->unixSeconds, berlin.unixSeconds);
    EXPECT_EQ(newYork->hour, 4);
    EXPECT_EQ(newYork->utcOffset, -4 * 3600);
}

}  // namespace
