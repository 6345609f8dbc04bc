// Numbers in running text, grouped as each language groups its digits.

#include "game/localization/LocalNumbers.h"

#include <cstdlib>

#include "game/localization/Localization.h"

namespace {
constexpr const char* kNoBreakSpace = "\u00a0";

// The separator is a string, not a char, because the no-break space takes more than one byte in
// UTF-8.
struct Grouping {
    const char* separator;
    size_t fromDigits;  // the shortest number that is grouped
};

Grouping GroupingOf(const std::string& language) {
    if (language == "German" || language == "Portuguese" || language == "Italian") return {".", 4};
    if (language == "French") return {kNoBreakSpace, 4};
    if (language == "Spanish" || language == "Russian") return {kNoBreakSpace, 5};
    return {",", 4};
}
}  // namespace

std::string LocalNumber(int32_t value, const std::string& language) {
    const Grouping g = GroupingOf(language);
    // Widened to 64 bits first: the absolute value of -2147483648 does not fit in an int32_t.
    const std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where a multiple of three digits remains: 12250 gets one at i = 2,
        // before "250". The i > 0 test keeps 123456 from starting with one.
        if (i > 0 && digits.size() >= g.fromDigits && (digits.size() - i) % 3 == 0)
            out += g.separator;
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

std::string LocalNumber(int32_t value) {
    return LocalNumber(value, Localization::currentLanguage());
}

std::string FillIn(std::string text, const std::string& name, const std::string& value) {
    const std::string mark = "{" + name + "}";
    // The search resumes after the inserted value, so a value that itself contains the mark is not
    // expanded again and the loop ends.
    for (size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}
