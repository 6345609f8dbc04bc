#pragma once
// The device's language as an English language name ("English", "German", ...), the form the
// game's flags and localization tables are named in. One table maps ISO 639 codes to names.

#include <string>
#include <string_view>
#include <vector>

namespace eng {

namespace LanguageNames {
// The English name for a locale such as "de", "de_DE", "de-AT" or "pt_BR.UTF-8@euro";
// empty for an unknown code and for "C" / "POSIX".
std::string_view FromLocale(std::string_view locale);
// The first known language among `locales` (in order of preference), else "English".
std::string Pick(const std::vector<std::string>& locales);
// The system's preferred locales: SDL's list, then LC_ALL, LC_MESSAGES and LANG.
std::vector<std::string> SystemLocales();
// Pick(SystemLocales()).
std::string SystemLanguage();
}  // namespace LanguageNames

}  // namespace eng
