// Decimal parse and shortest format, with a fallback for standard libraries that lack the
// floating-point overloads of from_chars and to_chars.

#include "engine/core/Decimal.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace eng {

namespace decimal_fallback {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool EqualsNoCase(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

// The from_chars general grammar for the whole text; strtod alone would take blanks, '+',
// hex and a partial read.
bool WellFormed(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    std::string_view rest = s.substr(i);
    if (EqualsNoCase(rest, "inf") || EqualsNoCase(rest, "infinity") || EqualsNoCase(rest, "nan"))
        return true;
    if (rest.size() > 4 && EqualsNoCase(rest.substr(0, 4), "nan(") && rest.back() == ')') {
        for (char c : rest.substr(4, rest.size() - 5))
            if (!IsDigit(c) && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && c != '_')
                return false;
        return true;
    }
    size_t digits = 0;
    while (i < s.size() && IsDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

template <class T>
bool ParseWithC(std::string_view text, T& out) {
    if (text.empty() || text.size() > 4096 || !WellFormed(text)) return false;
    std::string copy(text);  // strto* wants a terminated string
    errno = 0;
    char* end = nullptr;
    T v;
    if constexpr (sizeof(T) == sizeof(float))
        v = std::strtof(copy.c_str(), &end);
    else
        v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    if (errno == ERANGE) {
        // from_chars says out of range for overflow and for an underflow to zero; a tiny
        // value that still has bits (a subnormal) reads.
        if (std::isinf(v) || v == 0) return false;
    }
    out = v;
    return true;
}

}  // namespace

bool Parse(std::string_view text, float& out) {
    return ParseWithC(text, out);
}
bool Parse(std::string_view text, double& out) {
    return ParseWithC(text, out);
}

std::string Shortest(float v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    // The fewest significant digits that read back to the same float; %e rounds to nearest,
    // which is the candidate to_chars picks among those of that length.
    char buf[48];
    int precision = 0;
    for (; precision < 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    std::snprintf(buf, sizeof buf, "%.*e", precision, static_cast<double>(v));
    std::string sci(buf);
    bool negative = sci[0] == '-';
    std::string body = negative ? sci.substr(1) : sci;
    size_t e = body.find('e');
    std::string digits;
    for (size_t i = 0; i < e; ++i)
        if (body[i] != '.') digits += body[i];
    int exponent = std::atoi(body.c_str() + e + 1);
    int n = static_cast<int>(digits.size());

    std::string fixed;
    if (exponent >= 0) {
        if (n <= exponent + 1) {
            // A whole number in fixed form is written with all its digits, as printf does.
            std::snprintf(buf, sizeof buf, "%.0f", std::fabs(static_cast<double>(v)));
            fixed = buf;
        } else {
            fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                    digits.substr(static_cast<size_t>(exponent + 1));
        }
    } else {
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    std::string out = fixed.size() <= body.size() ? fixed : body;
    return negative ? "-" + out : out;
}

}  // namespace decimal_fallback

namespace {

#if defined(__cpp_lib_to_chars)
template <class T>
bool ParseWithLibrary(std::string_view text, T& out) {
    T v{};
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return false;
    out = v;
    return true;
}
#endif

}  // namespace

bool ParseDecimal(std::string_view text, float& out) {
#if defined(__cpp_lib_to_chars)
    return ParseWithLibrary(text, out);
#else
    return decimal_fallback::Parse(text, out);
#endif
}

bool ParseDecimal(std::string_view text, double& out) {
#if defined(__cpp_lib_to_chars)
    return ParseWithLibrary(text, out);
#else
    return decimal_fallback::Parse(text, out);
#endif
}

std::string ShortestDecimal(float v) {
#if defined(__cpp_lib_to_chars)
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec == std::errc()) return std::string(buf, end);
#endif
    return decimal_fallback::Shortest(v);
}

}  // namespace eng
