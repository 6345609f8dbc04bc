#pragma once
// A moment as the device's clock shows it: local date and time to the second, with the UTC
// offset in force then. The text form is ISO 8601 with the offset
// ("2024-03-30T10:00:00+01:00"), so it reads back to the same moment even across a
// daylight-saving change or a change of time zone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct LocalDateTime {
    int64_t unixSeconds = 0;  // the moment
    int32_t utcOffset = 0;    // seconds east of UTC in force at that moment
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    // The moment in the run's time zone (TimeZone.h: the process's TZ unless a platform
    // sets its own).
    static LocalDateTime FromUnix(int64_t unixSeconds);
    // The moment as UTC shows it (offset 0), by the same calendar: right for every year,
    // whatever the C library's time_t holds.
    static LocalDateTime UtcFromUnix(int64_t unixSeconds);
    // A local wall-clock time. Fails (with a reason) for impossible fields and for times that
    // a daylight-saving change skips or repeats: it does not guess.
    static std::optional<LocalDateTime> FromLocal(int year, int month, int day, int hour,
                                                  int minute, int second,
                                                  std::string* why = nullptr);
    // Parses the text form. Without an offset ("2024-03-30T10:00:00") the time is local, as
    // for FromLocal. Anything else (spaces, missing fields, out-of-range values) fails.
    static std::optional<LocalDateTime> Parse(std::string_view text, std::string* why = nullptr);

    std::string ToText() const;    // "YYYY-MM-DDTHH:MM:SS+HH:MM"
    std::string DateText() const;  // "MM/dd/yyyy"
    LocalDateTime PlusSeconds(int64_t seconds) const { return FromUnix(unixSeconds + seconds); }

    bool operator==(const LocalDateTime& o) const { return unixSeconds == o.unixSeconds; }
};

// Whole 24-hour periods of elapsed time from `from` to `to`, truncated toward zero (23 hours
// give 0, 25 give 1, a `to` before `from` gives 0 or less). Counts real elapsed time, so a
// daylight-saving change in between does not add or lose an hour.
int64_t WholeDaysBetween(const LocalDateTime& from, const LocalDateTime& to);

}  // namespace eng
