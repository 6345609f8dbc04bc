#include "engine/platform/LocalDateTime.h"
#include "engine/platform/TimeZone.h"

#include "WebSkip.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <random>
#include <string>

namespace {

using eng::LocalDateTime;

// Central European rules, written out so that no time-zone database is needed:
// summer time from the last Sunday of March 02:00 to the last Sunday of October 03:00.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

class LocalDateTimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GS_SKIP_ON_WEB("TZ does not reach the C library there (OwnTimeZoneTest covers the zone)");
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

// The zone a platform sets instead of TZ, here a made-up one with summer time from day 100
// to day 250 of each year of 365 days counted from 1970, so nothing of the C library is in it.
class OwnTimeZoneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::TimeZone::SetSource([](int64_t t) -> int32_t {
            const int64_t day = ((t / 86400) % 365 + 365) % 365;
            return day >= 100 && day < 250 ? 7200 : 3600;
        });
    }
    void TearDown() override { eng::TimeZone::SetSource(nullptr); }
};

TEST_F(OwnTimeZoneTest, DatesFollowTheSetZoneOverTheWholeRange) {
    struct Case {
        const char* text;
        int32_t offset;
    } cases[] = {
        {"0001-01-01T00:00:00", 3600}, {"1901-12-13T20:45:52", 3600}, {"1970-01-01T01:00:00", 3600},
        {"1970-05-01T12:00:00", 7200}, {"2038-01-19T04:14:08", 3600}, {"2100-02-28T23:59:59", 3600},
        {"9999-12-31T23:59:59", 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto t = LocalDateTime::Parse(c.text);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->utcOffset, eng::TimeZone::UtcOffsetAt(t->unixSeconds));
        EXPECT_EQ(LocalDateTime::FromUnix(t->unixSeconds).ToText().substr(0, 19), c.text);
        auto back = LocalDateTime::Parse(t->ToText());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->unixSeconds, t->unixSeconds);
    }
    // The first moment of 1970 in this zone.
    EXPECT_EQ(LocalDateTime::Parse("1970-01-01T01:00:00").value_or(LocalDateTime{}).unixSeconds, 0);
}

TEST_F(OwnTimeZoneTest, SkippedAndRepeatedHoursAreRefused) {
    // Day 100 of 1970 starts summer time at 00:00 UTC: 01:00..01:59 local is skipped.
    const int64_t start = 100 * 86400;
    LocalDateTime before = LocalDateTime::FromUnix(start - 1);
    EXPECT_EQ(before.hour, 0);
    EXPECT_EQ(before.minute, 59);
    std::string why;
    EXPECT_FALSE(LocalDateTime::FromLocal(1970, 4, 11, 1, 30, 0, &why));
    EXPECT_EQ(why, "local time skipped by a daylight-saving change");
    // Day 250 ends it at 00:00 UTC: 01:00..01:59 local comes twice.
    EXPECT_FALSE(LocalDateTime::FromLocal(1970, 9, 8, 1, 30, 0, &why));
    EXPECT_EQ(why, "local time repeated by a daylight-saving change; give an offset");
    EXPECT_TRUE(LocalDateTime::FromLocal(1970, 9, 8, 2, 30, 0, &why)) << why;
}

// The engine's calendar arithmetic against the C library's, on UTC, wherever time_t reaches.
TEST(TimeZone, CalendarMatchesTheCLibraryOnRandomMoments) {
    eng::TimeZone::SetSource([](int64_t) { return 0; });
    std::mt19937_64 rng(26);
    const int64_t lo = std::max<int64_t>(std::numeric_limits<std::time_t>::min(), -62135596800);
    const int64_t hi = std::min<int64_t>(std::numeric_limits<std::time_t>::max(), 253402300799);
    std::uniform_int_distribution<int64_t> pick(lo, hi);
    for (int i = 0; i < 20000; ++i) {
        const int64_t t = pick(rng);
        std::time_t tt = static_cast<std::time_t>(t);
        std::tm tm{};
        ASSERT_TRUE(gmtime_r(&tt, &tm));
        LocalDateTime d = LocalDateTime::FromUnix(t);
        ASSERT_EQ(d.year, tm.tm_year + 1900) << t;
        ASSERT_EQ(d.month, tm.tm_mon + 1) << t;
        ASSERT_EQ(d.day, tm.tm_mday) << t;
        ASSERT_EQ(d.hour * 3600 + d.minute * 60 + d.second,
                  tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec)
            << t;
    }
    eng::TimeZone::SetSource(nullptr);
}

TEST_F(LocalDateTimeTest, TheProcesssZoneAnswersByDefault) {
    // Winter and summer in Central Europe, from TZ.
    EXPECT_EQ(eng::TimeZone::UtcOffsetAt(At("2024-01-15T12:00:00").unixSeconds), 3600);
    EXPECT_EQ(eng::TimeZone::UtcOffsetAt(At("2024-07-15T12:00:00").unixSeconds), 7200);
    // Beyond a 32-bit time_t the offset of its nearest end, never garbage.
    const int32_t far = eng::TimeZone::SystemUtcOffsetAt(253402300799);
    EXPECT_TRUE(far == 3600 || far == 7200) << far;
}

}  // namespace
