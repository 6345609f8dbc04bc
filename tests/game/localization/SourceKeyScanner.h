#pragma once
// Finds the localization keys a C++ source uses, by the marks game/localization/LocalizationKey.h
// describes. Reads the source as the compiler would: comments and preprocessor lines are skipped,
// adjacent literals are joined (a key split over lines), escapes are decoded (\n, \x, \u) and
// raw literals and UTF-8 text (typographic quotes) are kept as they stand.

#include <string>
#include <string_view>
#include <vector>

namespace keyscan {

struct FoundKey {
    std::string key;
    int line = 0;
};

std::vector<FoundKey> ScanSource(std::string_view source);

// Shows line breaks and tabs visibly, for failure messages.
std::string Visible(std::string_view text);

}  // namespace keyscan
