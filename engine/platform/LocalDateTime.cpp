/*
 * Converts between Unix seconds, calendar fields and ISO 8601 text. Day counts and dates go
 * through one pair of integer calendar functions, and the time zone enters only through
 * TimeZone::UtcOffsetAt in FromUnix. FromLocal works backwards, trying offsets and converting each
 * guess with FromUnix, while Parse checks the fields and then uses either FromLocal or the offset
 * in the text. ToText writes the form that Parse reads.
 */
#include "engine/platform/LocalDateTime.h"

#include <vector>

#include "engine/platform/TimeZone.h"

namespace eng {

namespace {
// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so the leap day comes last and January and February belong to
    // the year before. For 2024-03-01, era is 5, yoe 24, doy 0 and doe 8766, giving 730485 + 8766
    // - 719468 = 19783.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The proleptic Gregorian date of a day count since 1970-01-01.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    // Division truncates toward zero, so negative day counts are shifted down first to keep doe
    // within 0 to 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. The last day of an era, 146096, becomes
    // 146096 - 100 + 4 - 1 = 145999 and so year 399; without the last term it would come out as
    // 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Rounds down where plain division rounds toward zero: second -1 falls on day -1, which leaves
// second 86399 of that day, 23:59:59 on 1969-12-31.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

int64_t FieldsAsUtc(int y, int mo, int d, int h, int mi, int s) {
    return DaysFromCivil(y, mo, d) * 86400 + int64_t{h} * 3600 + int64_t{mi} * 60 + s;
}

// The month is checked before the day because DaysInMonth indexes its table with it. A leap second
// (60) is refused.
bool ValidFields(int y, int mo, int d, int h, int mi, int s, std::string* why) {
    auto fail = [&](const char* what) {
        if (why) *why = what;
        return false;
    };
    if (y < 1 || y > 9999) return fail("year out of range");
    if (mo < 1 || mo > 12) return fail("month out of range");
    if (d < 1 || d > DaysInMonth(y, mo)) return fail("day out of range");
    if (h < 0 || h > 23) return fail("hour out of range");
    if (mi < 0 || mi > 59) return fail("minute out of range");
    if (s < 0 || s > 59) return fail("second out of range");
    return true;
}

// Reads exactly `n` digits.
bool Digits(std::string_view t, size_t& pos, size_t n, int& out) {
    if (pos + n > t.size()) return false;
    int v = 0;
    for (size_t i = 0; i < n; ++i) {
        char c = t[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    // Set only after all the digits have passed, so a failure leaves both pos and out as they
    // were.
    pos += n;
    out = v;
    return true;
}

bool Char(std::string_view t, size_t& pos, char c) {
    if (pos >= t.size() || t[pos] != c) return false;
    ++pos;
    return true;
}

// Writes the last two digits, zero-padded; v must not be negative.
void Append2(std::string& out, int v) {
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
}
}  // namespace

LocalDateTime LocalDateTime::FromUnix(int64_t unixSeconds) {
    const int32_t offset = TimeZone::UtcOffsetAt(unixSeconds);
    // Shifting by the offset and decoding as UTC gives the local fields; the true moment and
    // offset then replace the shifted ones.
    LocalDateTime r = UtcFromUnix(unixSeconds + offset);
    r.unixSeconds = unixSeconds;
    r.utcOffset = offset;
    return r;
}

LocalDateTime LocalDateTime::UtcFromUnix(int64_t unixSeconds) {
    LocalDateTime r;
    r.unixSeconds = unixSeconds;
    r.utcOffset = 0;
    const int64_t days = FloorDiv(unixSeconds, 86400);
    const int64_t secondOfDay = unixSeconds - days * 86400;
    CivilFromDays(days, r.year, r.month, r.day);
    r.hour = static_cast<int>(secondOfDay / 3600);
    r.minute = static_cast<int>(secondOfDay / 60 % 60);
    r.second = static_cast<int>(secondOfDay % 60);
    return r;
}

std::optional<LocalDateTime> LocalDateTime::FromLocal(int y, int mo, int d, int h, int mi, int s,
                                                      std::string* why) {
    if (!ValidFields(y, mo, d, h, mi, s, why)) return std::nullopt;
    const int64_t asUtc = FieldsAsUtc(y, mo, d, h, mi, s);
    // Every offset in force within two days either side is a candidate; a candidate that
    // shows the same wall-clock fields is a match.
    std::vector<int64_t> matches;
    constexpr int64_t kDay = 86400, kStep = 10800;  // three hours
    for (int64_t probe = asUtc - 2 * kDay; probe <= asUtc + 2 * kDay; probe += kStep) {
        // Local fields read as UTC are ahead of the real moment by the offset. When clocks go from
        // +01:00 to +02:00 at 02:00, the time 02:30 gives candidates that show 03:30 and 01:30, so
        // none match; when they go back at 03:00, both match.
        int64_t candidate = asUtc - FromUnix(probe).utcOffset;
        LocalDateTime c = FromUnix(candidate);
        if (c.year != y || c.month != mo || c.day != d || c.hour != h || c.minute != mi ||
            c.second != s)
            continue;
        // Many probes share an offset and give the same candidate; counted twice, an ordinary time
        // would look repeated.
        bool seen = false;
        for (int64_t m : matches)
            seen = seen || m == candidate;
        if (!seen) matches.push_back(candidate);
    }
    if (matches.empty()) {
        if (why) *why = "local time skipped by a daylight-saving change";
        return std::nullopt;
    }
    if (matches.size() > 1) {
        if (why) *why = "local time repeated by a daylight-saving change; give an offset";
        return std::nullopt;
    }
    return FromUnix(matches.front());
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view t, std::string* why) {
    auto fail = [&](const char* what) -> std::optional<LocalDateTime> {
        if (why) *why = what;
        return std::nullopt;
    };
    size_t p = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!Digits(t, p, 4, y) || !Char(t, p, '-') || !Digits(t, p, 2, mo) || !Char(t, p, '-') ||
        !Digits(t, p, 2, d) || !Char(t, p, 'T') || !Digits(t, p, 2, h) || !Char(t, p, ':') ||
        !Digits(t, p, 2, mi) || !Char(t, p, ':') || !Digits(t, p, 2, s))
        return fail("not YYYY-MM-DDTHH:MM:SS");
    if (!ValidFields(y, mo, d, h, mi, s, why)) return std::nullopt;
    if (p == t.size()) return FromLocal(y, mo, d, h, mi, s, why);

    int offset = 0;
    if (t[p] == 'Z') {
        ++p;
    } else if (t[p] == '+' || t[p] == '-') {
        const int sign = t[p] == '-' ? -1 : 1;
        ++p;
        int oh, om, os = 0;
        if (!Digits(t, p, 2, oh) || !Char(t, p, ':') || !Digits(t, p, 2, om))
            return fail("bad UTC offset");
        if (p < t.size() && t[p] == ':') {
            ++p;
            if (!Digits(t, p, 2, os)) return fail("bad UTC offset");
        }
        if (oh > 18 || om > 59 || os > 59) return fail("UTC offset out of range");
        offset = sign * (oh * 3600 + om * 60 + os);
    } else {
        return fail("unexpected text after the time");
    }
    if (p != t.size()) return fail("unexpected text after the offset");
    // Offsets count east of UTC, so 10:00+01:00 is 09:00 UTC. The result carries the offset of the
    // run's zone, not the one in the text.
    LocalDateTime r = FromUnix(FieldsAsUtc(y, mo, d, h, mi, s) - offset);
    // The zone shift can cross a year limit: 9999-12-31T23:59:59-01:00 is already year 10000 in
    // UTC.
    if (r.year < 1 || r.year > 9999) return fail("year out of range");
    return r;
}

std::string LocalDateTime::ToText() const {
    std::string out;
    out.reserve(32);
    out += std::to_string(year / 1000 % 10);
    out += std::to_string(year / 100 % 10);
    Append2(out, year % 100);
    out += '-';
    Append2(out, month);
    out += '-';
    Append2(out, day);
    out += 'T';
    Append2(out, hour);
    out += ':';
    Append2(out, minute);
    out += ':';
    Append2(out, second);
    int off = utcOffset;
    // The sign comes from the whole offset, because -1800 seconds has an hour part of 0 and must
    // still read -00:30.
    out += off < 0 ? '-' : '+';
    if (off < 0) off = -off;
    Append2(out, off / 3600);
    out += ':';
    Append2(out, off / 60 % 60);
    // Historical offsets can have seconds; keep them so the text reads back exactly.
    if (off % 60 != 0) {
        out += ':';
        Append2(out, off % 60);
    }
    return out;
}

std::string LocalDateTime::DateText() const {
    std::string out;
    Append2(out, month);
    out += '/';
    Append2(out, day);
    out += '/';
    out += std::to_string(year / 1000 % 10);
    out += std::to_string(year / 100 % 10);
    Append2(out, year % 100);
    return out;
}

int64_t WholeDaysBetween(const LocalDateTime& from, const LocalDateTime& to) {
    return (to.unixSeconds - from.unixSeconds) / 86400;
}

}  // namespace eng
