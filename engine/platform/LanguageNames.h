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
// Every known language among `locales`, in order, each once; "English" when none is known.
std::vector<std::string> PickAll(const std::vector<std::string>& locales);
// The locales of the environment: LC_ALL, LC_MESSAGES and LANG, those that are set. (The
// platform's own list of preferences comes from its backend and goes before these.)
std::vector<std::string> EnvironmentLocales();
}  // namespace LanguageNames

}  // namespace eng
