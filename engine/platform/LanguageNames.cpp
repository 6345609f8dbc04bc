/*
 * Turns locale strings into English language names by cutting each down to its lower-case language
 * code and looking that up in a fixed table. PickAll runs a preference list through FromLocale and
 * falls back to English, and Pick takes the first entry of that result. EnvironmentLocales
 * supplies such a list from the process environment; nothing is kept between calls.
 */
#include "engine/platform/LanguageNames.h"

#include <algorithm>
#include <cstdlib>

namespace eng {

namespace {
struct Entry {
    std::string_view code;
    std::string_view name;
};
// Sorted by code.
constexpr Entry kNames[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},     {"de", "German"},
    {"el", "Greek"},     {"en", "English"},    {"es", "Spanish"},    {"et", "Estonian"},
    {"eu", "Basque"},    {"fa", "Persian"},    {"fi", "Finnish"},    {"fo", "Faroese"},
    {"fr", "French"},    {"he", "Hebrew"},     {"hi", "Hindi"},      {"hr", "Croatian"},
    {"hu", "Hungarian"}, {"id", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},
    {"iw", "Hebrew"},    {"ja", "Japanese"},   {"ko", "Korean"},     {"lt", "Lithuanian"},
    {"lv", "Latvian"},   {"ms", "Malay"},      {"nb", "Norwegian"},  {"nl", "Dutch"},
    {"nn", "Norwegian"}, {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},
    {"ro", "Romanian"},  {"ru", "Russian"},    {"sk", "Slovak"},     {"sl", "Slovenian"},
    {"sr", "Serbian"},   {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"zh", "Chinese"},
};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

// The whole code must match: "DE_at" becomes "de" and gives German, while "C", an empty locale or
// a three-letter code gives an empty view. The view points into the constant table, so it stays
// valid.
std::string_view LanguageNames::FromLocale(std::string_view locale) {
    // The language part ends at the territory, codeset or modifier.
    size_t end = locale.find_first_of("_-.@");
    std::string code(locale.substr(0, end));
    for (char& c : code)
        c = Lower(c);
    for (const Entry& e : kNames)
        if (e.code == code) return e.name;
    return {};
}

std::string LanguageNames::Pick(const std::vector<std::string>& locales) {
    // front() is valid because PickAll returns at least one name.
    return PickAll(locales).front();
}

std::vector<std::string> LanguageNames::PickAll(const std::vector<std::string>& locales) {
    std::vector<std::string> out;
    for (const std::string& l : locales) {
        std::string name(FromLocale(l));
        // Compares names, not codes: "nb_NO", "nn", "de" gives Norwegian once, then German.
        if (!name.empty() && std::find(out.begin(), out.end(), name) == out.end())
            out.push_back(std::move(name));
    }
    if (out.empty()) out.emplace_back("English");
    return out;
}

std::vector<std::string> LanguageNames::EnvironmentLocales() {
    std::vector<std::string> out;
    // A variable set to an empty string counts as unset.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) out.emplace_back(v);
    return out;
}

}  // namespace eng
