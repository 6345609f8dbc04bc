#pragma once
// The time zone as one question: the UTC offset in force at a moment. By default the
// process's zone answers (TZ, through the C library) for any moment its time_t holds; a
// platform whose C library cannot (the browser's 32-bit time_t, a zone only the browser
// knows) sets its own source. Dates are made from the offset by the engine's own calendar
// arithmetic, so every year from 1 to 9999 comes out right everywhere.

#include <cstdint>
#include <functional>

namespace eng {

class TimeZone {
  public:
    // Seconds east of UTC in force at `unixSeconds`.
    using Source = std::function<int32_t(int64_t unixSeconds)>;
    // Replaces the source (null: the process's zone again). Set at start-up, before any date
    // is made; reads are not guarded.
    static void SetSource(Source source);
    static int32_t UtcOffsetAt(int64_t unixSeconds);
    // The process's zone: localtime_r, for a moment outside time_t's range the offset at
    // its nearest end (0 when even that cannot be read).
    static int32_t SystemUtcOffsetAt(int64_t unixSeconds);
};

}  // namespace eng
