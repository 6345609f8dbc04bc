// The UTC offset source: the C library's local time unless a platform sets its own.

#include "engine/platform/TimeZone.h"

#include <ctime>
#include <limits>

namespace eng {

namespace {
TimeZone::Source& TheSource() {
    static TimeZone::Source source;
    return source;
}
}  // namespace

void TimeZone::SetSource(Source source) {
    TheSource() = std::move(source);
}

int32_t TimeZone::UtcOffsetAt(int64_t unixSeconds) {
    if (TheSource()) return TheSource()(unixSeconds);
    return SystemUtcOffsetAt(unixSeconds);
}

int32_t TimeZone::SystemUtcOffsetAt(int64_t unixSeconds) {
    // A 32-bit time_t cannot hold most of the years a date may have.
    constexpr auto kMin = static_cast<int64_t>(std::numeric_limits<std::time_t>::min());
    constexpr auto kMax = static_cast<int64_t>(std::numeric_limits<std::time_t>::max());
    if (unixSeconds < kMin) unixSeconds = kMin;
    if (unixSeconds > kMax) unixSeconds = kMax;
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return 0;
    return static_cast<int32_t>(tm.tm_gmtoff);
}

}  // namespace eng
